#pragma once
// Fixed-step frame pacing. Real time is accumulated and turned into whole steps of the animation
// interval, so the game always advances by exactly that interval whatever the display does. After a
// stall (a slow frame, a debugger, a dragged window) at most `maxSteps` steps are run at once and the
// rest of the backlog is dropped, so the game slows down instead of fast-forwarding.
namespace engine {

class FramePacer {
public:
    // interval: seconds per step (> 0); maxSteps: most steps per call (>= 1).
    explicit FramePacer(double interval = 1.0 / 60.0, int maxSteps = 4);

    // Adds `elapsed` real seconds (negative counts as 0) and returns how many steps are due now.
    int advance(double elapsed);
    // Real seconds until the next step is due (0 when one is due already).
    double untilNextStep() const;
    // Forgets the accumulated time (after a pause, so it does not turn into a burst of steps).
    void reset() { accumulated_ = 0; }
    double interval() const { return interval_; }

private:
    double interval_;
    int maxSteps_;
    double accumulated_ = 0;
};

} // namespace engine

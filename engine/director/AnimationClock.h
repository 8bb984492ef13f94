#pragma once
// The loop's clock where the display drives the frames (a browser page's animation callback).
//
// Callbacks come once per display refresh, but the time read at each one jitters by a millisecond
// or so. Fed to the frame pacer as measured, a 60 Hz display then gets now no step and now two
// (a repeated picture, then a jump). So a callback that comes within `tolerance` (a share of the
// interval) of a whole number of animation intervals after the last one counts as exactly that
// many intervals; other refresh rates and stalls pass as measured.
namespace engine {

class AnimationClock {
public:
    explicit AnimationClock(double tolerance = 0.1) : tolerance_(tolerance) {}

    // `now`: the real time of this callback (seconds, any steady clock); `interval`: the
    // animation interval (seconds, > 0). Returns the time to hand to the loop.
    double tick(double now, double interval);

private:
    double tolerance_;
    double lastReal_ = 0;
    double clock_ = 0;
    bool started_ = false;
};

} // namespace engine

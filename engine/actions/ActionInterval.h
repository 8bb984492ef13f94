#pragma once
// Base of the actions that run over a duration, and of the composites that drive other actions.
//
// Timing: step(dt) hands the part of dt an action did not use to whatever follows, so a sequence,
// spawn or repeat ends in the same state whatever the frame slicing, and a call-back inside one fires
// exactly once even when one big dt jumps over it. Instant actions and zero-length interval actions
// complete on their first step. Interval actions that start when the previous part ended exactly at
// the end of a frame are started (and shown at progress 0) in that same frame.
#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace engine {

// Runs over its duration; subclasses say what progress t (0 at the start, 1 at the end) looks like.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval() { done_ = true; }  // done until started
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    // Shows progress t in 0..1. Composites expect t never to go back (true for every easing here).
    virtual void update(float t) = 0;
    // Seconds run since the start, at most the duration.
    float getElapsed() const { return float(elapsed_); }

protected:
    void setDuration(float seconds);
    // Shows the state `seconds` after the start (`end`: the last step). Composites override it to
    // drive their parts in seconds, without the rounding of a float progress.
    virtual void showTime(double seconds, bool end);
    // True when the action was stopped or restarted since the start number `run` was taken: a
    // call-back inside a step may do either, and the step must then leave the action alone.
    bool interrupted(unsigned run) const { return target_ == nullptr || starts_ != run; }
    unsigned starts() const { return starts_; }

    // From a to b by progress t; exactly b from t = 1 on, so chained actions do not drift with the
    // frame slicing.
    static float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

    // For composites that run parts one after another: starts `part` unless `started`, hands it
    // `left` (leaving there the time it did not use). True once the part has ended and been stopped;
    // false while it runs on or when this action was interrupted (start number `run`).
    // Inline, like deltaFor: composites call them for every part, every frame.
    bool stepPart(FiniteTimeAction& part, bool& started, float& left, unsigned run)
    {
        if (!started) {
            started = true;
            part.startWithTarget(target_);
        }
        left = part.step(left);
        if (interrupted(run) || !part.isDone()) return false;
        started = false;
        part.stop();
        return true;
    }
    // For composites: seconds to hand on to reach `seconds` after the start, given what was handed
    // on so far (`driven`, brought up to date); at the end, more than any part can need, which ends
    // every part still running (and fires every call-back still ahead) in that step.
    static float deltaFor(double seconds, bool end, double& driven)
    {
        if (end) return kToTheEnd;
        const double delta = std::max(0.0, seconds - driven);
        driven = std::max(driven, seconds);
        return float(delta);
    }
    // The parts of a composite: the actions given, null entries skipped.
    static std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions);

private:
    // Time handed to the remaining parts of a composite at progress 1: more than any part can need.
    static constexpr float kToTheEnd = FLT_MAX;

    double elapsed_ = 0;
    unsigned starts_ = 0;
};

} // namespace engine

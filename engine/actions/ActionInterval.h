#pragma once
// The timed actions nodes run: moves, scales, fades, rotations, delays, call-backs and the composites
// that combine them (sequence, spawn, repeat, repeat forever, sine-in easing).
//
// Durations are in seconds (negative becomes 0); positions in the target's parent coordinates;
// angles in clockwise degrees; opacity 0..255. Every `create` returns an autoreleased action, or null
// when a required argument is missing. An action is started on one node at a time; once it has ended
// (or was stopped) it may be run again.
//
// Timing: step(dt) hands the part of dt an action did not use to whatever follows, so a sequence,
// spawn or repeat ends in the same state whatever the frame slicing, and a call-back inside one fires
// exactly once even when one big dt jumps over it. Instant actions and zero-length interval actions
// complete on their first step. Interval actions that start when the previous part ended exactly at
// the end of a frame are started (and shown at progress 0) in that same frame.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;  // seconds
};

// Does its work on its first step and hands the whole dt on.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    float step(float dt) override;

protected:
    virtual void execute() = 0;

private:
    bool done_ = true;
};

// Runs over its duration; subclasses say what progress t (0 at the start, 1 at the end) looks like.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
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
    // For composites that run parts one after another: starts `part` unless `started`, hands it
    // `left` (leaving there the time it did not use). True once the part has ended and been stopped;
    // false while it runs on or when this action was interrupted (start number `run`).
    bool stepPart(FiniteTimeAction& part, bool& started, float& left, unsigned run);

private:
    double elapsed_ = 0;
    bool done_ = true;
    unsigned starts_ = 0;
};

// --- instant actions ------------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

// Call-back that receives the node running it.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);

protected:
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;
};

// Removes the node from its parent (with cleanup by default, which also stops this action).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

// --- interval actions -----------------------------------------------------------------------

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

private:
    Vec2 delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float toX_ = 1, toY_ = 1;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
};

// Fades from the opacity the node has when the action starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

// Fades to transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

// Turns to an absolute angle the short way round (at most 180 degrees either way).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float by_ = 0, start_ = 0;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

// --- composites -----------------------------------------------------------------------------

// Runs its actions one after the other; null entries are skipped (so a trailing null is harmless).
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::size_t size() const { return actions_.size(); }

protected:
    void showTime(double seconds, bool end) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t index_ = 0;
    bool started_ = false;  // whether actions_[index_] has been started
    double driven_ = 0;     // seconds handed to the parts so far
};

// Runs its actions side by side; it lasts as long as the longest. Null entries are skipped.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest)
    {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    void showTime(double seconds, bool end) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> running_;
    double driven_ = 0;
};

// Runs an action `times` times in a row (0 ends at once); each pass starts from the state the last
// one left, so repeated moves-by add up.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    unsigned timesDone() const { return count_; }

protected:
    void showTime(double seconds, bool end) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;
    bool started_ = false;
    double driven_ = 0;
};

// Runs an action again and again until stopped; never done. An inner action shorter than a
// microsecond runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    float step(float dt) override;
    unsigned timesDone() const { return count_; }

private:
    RefPtr<ActionInterval> inner_;
    unsigned count_ = 0;
    unsigned starts_ = 0;
};

// Sine-in easing: starts slowly and ends at full speed (progress 1 - cos(t * pi / 2)).
class EaseSineIn : public ActionInterval {
public:
    static EaseSineIn* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<ActionInterval> inner_;
};

} // namespace engine

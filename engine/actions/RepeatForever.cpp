#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
// Inner actions shorter than this run once per frame, so a zero-length one cannot spin forever
// inside one step.
constexpr float kShortestLoop = 1e-6f;
} // namespace

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    auto* r = new RepeatForever;
    r->inner_ = action;
    return autoreleased(r, true);
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    count_ = 0;
    ++starts_;
    inner_->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (target_) inner_->stop();
    Action::stop();
}

float RepeatForever::step(float dt)
{
    if (!target_) return dt;
    const unsigned run = starts_;
    float left = dt;
    for (;;) {
        left = inner_->step(left);
        if (!target_ || starts_ != run) return 0;
        if (!inner_->isDone()) return 0;
        ++count_;
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() < kShortestLoop) return 0;
    }
}

} // namespace engine

/*
 * Runs one inner action several times by handing it seconds rather than progress. showTime() works
 * out the time not yet handed on, and stepPart() starts, steps and stops each pass.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    auto* r = new Repeat;
    r->inner_ = action;
    r->times_ = times;
    r->setDuration(action->getDuration() * float(times));
    return autoreleased(r, true);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    count_ = 0;
    started_ = false;
    driven_ = 0;
}

void Repeat::stop()
{
    // Ended passes were already stopped by stepPart(), so only one under way needs it.
    if (started_) inner_->stop();
    started_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) { showTime(double(t) * getDuration(), t >= 1); }

void Repeat::showTime(double seconds, bool end)
{
    const unsigned run = starts();
    // With a 0.5 s inner action, a first step to 1.2 s completes two passes and leaves 0.2 s for
    // the third.
    float left = deltaFor(seconds, end, driven_);
    while (count_ < times_ && stepPart(*inner_, started_, left, run)) ++count_;
}

} // namespace engine

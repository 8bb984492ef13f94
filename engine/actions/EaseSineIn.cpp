/*
 * Bends the progress of another interval action, which it starts, updates and stops along with
 * itself. The inner action's own step() is not used here.
 */
#include "engine/actions/EaseSineIn.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    if (!action) {
        log("EaseSineIn: no action to ease");
        return nullptr;
    }
    auto* a = new EaseSineIn;
    a->setDuration(action->getDuration());
    a->inner_ = action;
    return autoreleased(a, true);
}

void EaseSineIn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseSineIn::stop()
{
    inner_->stop();
    ActionInterval::stop();
}

void EaseSineIn::update(float t)
{
    constexpr float kHalfPi = 1.57079632679f;
    // Halfway, t = 0.5 gives about 0.29. The end is passed as exactly 1, free of cosine rounding.
    inner_->update(t >= 1 ? 1.0f : 1.0f - std::cos(t * kHalfPi));
}

} // namespace engine

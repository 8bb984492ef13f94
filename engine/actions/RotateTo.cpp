#include "engine/actions/RotateTo.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* a = new RotateTo;
    a->setDuration(duration);
    a->to_ = degrees;
    return autoreleased(a, true);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    float diff = std::fmod(to_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    diff_ = diff;
}

// Ends on the very angle asked for (which may differ from start + diff by whole turns).
void RotateTo::update(float t) { target_->setRotation(t >= 1 ? to_ : start_ + diff_ * t); }

} // namespace engine

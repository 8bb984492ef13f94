/*
 * Turns a node by a relative angle: the rotation is read at the start, and update() sets start
 * plus the elapsed share, capped at the full angle.
 */
#include "engine/actions/RotateBy.h"

#include "engine/nodes/Node.h"

#include <algorithm>

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* a = new RotateBy;
    a->setDuration(duration);
    a->by_ = degrees;
    return autoreleased(a, true);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + by_ * std::min(t, 1.0f)); }

} // namespace engine

#include "engine/actions/MoveTo.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* a = new MoveTo;
    a->setDuration(duration);
    a->end_ = position;
    return autoreleased(a, true);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    // Exact end point at t = 1, so chained moves do not drift with the frame slicing.
    target_->setPosition(Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

} // namespace engine

/*
 * Turns an offset into an end point at each start, so running it again moves on from the current
 * position.
 */
#include "engine/actions/MoveBy.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* a = new MoveBy;
    a->setDuration(duration);
    a->delta_ = delta;
    return autoreleased(a, true);
}

void MoveBy::startWithTarget(Node* target)
{
    MoveTo::startWithTarget(target);
    end_ = start_ + delta_;
}

} // namespace engine

/*
 * Takes a node's X and Y scale from the values read at the start to the ones given to create().
 */
#include "engine/actions/ScaleTo.h"

#include "engine/nodes/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* a = new ScaleTo;
    a->setDuration(duration);
    a->toX_ = scaleX;
    a->toY_ = scaleY;
    return autoreleased(a, true);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Copied so that a subclass can replace the end after this call while toX_ and toY_ stay
    // intact for a restart.
    endX_ = toX_;
    endY_ = toY_;
}

void ScaleTo::update(float t)
{
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

} // namespace engine

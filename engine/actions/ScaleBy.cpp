/*
 * Scales a node relative to its scale at the start, leaving the interpolation to ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    auto* a = new ScaleBy;
    a->setDuration(duration);
    a->toX_ = factorX;
    a->toY_ = factorY;
    return autoreleased(a, true);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which sets the end to the bare factors: scale 2 with factor 3
    // ends at 6.
    endX_ = startX_ * toX_;
    endY_ = startY_ * toY_;
}

} // namespace engine

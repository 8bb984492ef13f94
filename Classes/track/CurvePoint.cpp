/*
 * Creates points whose real position and angle the path builder fills in afterwards.
 */
#include "Classes/track/CurvePoint.h"

CurvePoint* CurvePoint::create()
{
    auto* point = new CurvePoint;
    return engine::autoreleased(point, point->init());
}

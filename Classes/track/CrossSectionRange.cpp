/*
 * Makes an auto-released index range; a caller that keeps it must retain it.
 */
#include "Classes/track/CrossSectionRange.h"

CrossSectionRange* CrossSectionRange::create(float first, float last)
{
    auto* r = new CrossSectionRange;
    r->range = engine::Vec2(first, last);
    r->autorelease();
    return r;
}

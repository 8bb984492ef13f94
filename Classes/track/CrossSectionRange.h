#pragma once
// One range of curve-point indices where a path passes under a crossing: range.x first, range.y
// last, both inclusive. The cross-section table holds arrays of these per level.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class CrossSectionRange : public engine::Ref {
public:
    static CrossSectionRange* create(float first, float last);
    engine::Vec2 range;
};

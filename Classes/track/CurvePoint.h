#pragma once
// One sampled point of a ball path: where it lies and which way the path runs there.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class CurvePoint : public engine::Ref {
public:
    // A new auto-released point, still unset: position (-1984, -1984), angle 0.
    static CurvePoint* create();
    bool init() { return true; }

    float angle = 0;                                    // degrees, counter-clockwise from +x
    engine::Vec2 position{-1984.0f, -1984.0f};          // design units; (-1984, -1984) = not set
};

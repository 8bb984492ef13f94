#pragma once
// Where the design area lands on a frame: stretched over all of it, or kept in shape.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

enum class ResolutionPolicy {
    ExactFit = 0,  // the design area is stretched over the whole frame in both axes
    ShowAll = 1,   // the design area keeps its shape: scaled to fit, centred, bars on two sides
};

// The design area's rectangle on a frame of `frame` units (any unit: window points, output
// pixels), origin at the frame's top-left corner. Both the renderer and the touch conversion use
// it, so drawing and touch agree whatever the frame's unit.
inline Rect designViewport(Size design, Size frame, ResolutionPolicy policy)
{
    if (policy == ResolutionPolicy::ExactFit || design.width <= 0 || design.height <= 0)
        return Rect(0, 0, frame.width, frame.height);
    const float scale = std::min(frame.width / design.width, frame.height / design.height);
    const float w = design.width * scale, h = design.height * scale;
    return Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
}

} // namespace engine

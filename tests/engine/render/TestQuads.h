#pragma once
// Quads for renderer tests: a flat rectangle of one colour, or a whole texture over a rectangle,
// in design units with no turn.
#include "engine/render/Renderer.h"

namespace testquads {

inline engine::QuadCommand solid(engine::Rect rect, engine::Color4B color,
                                 engine::BlendFunc blend = engine::BlendFunc::alpha())
{
    engine::QuadCommand q;
    q.local = engine::Rect(0, 0, rect.size.width, rect.size.height);
    q.transform.tx = rect.origin.x;
    q.transform.ty = rect.origin.y;
    q.color = color;
    q.blend = blend;
    return q;
}

inline engine::QuadCommand textured(const engine::Texture2D* t, engine::Rect rect,
                                    engine::Color4B tint = engine::Color4B(255, 255, 255, 255))
{
    engine::QuadCommand q = solid(rect, tint);
    q.texture = t;
    q.uv[0] = engine::Vec2(0, 1);
    q.uv[1] = engine::Vec2(1, 1);
    q.uv[2] = engine::Vec2(1, 0);
    q.uv[3] = engine::Vec2(0, 0);
    return q;
}

} // namespace testquads

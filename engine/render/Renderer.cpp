#include "engine/render/Renderer.h"

namespace engine {

void QuadCommand::corners(Vec2 out[4]) const
{
    out[0] = transform.apply(Vec2(local.minX(), local.minY()));
    out[1] = transform.apply(Vec2(local.maxX(), local.minY()));
    out[2] = transform.apply(Vec2(local.maxX(), local.maxY()));
    out[3] = transform.apply(Vec2(local.minX(), local.maxY()));
}

void Renderer::pushClip(const Rect& rect)
{
    // On one axis, 0..100 followed by 50..150 stores 50..100, so an inner clip cannot widen an
    // outer one.
    clips_.push_back(clips_.empty() ? rect : clips_.back().intersection(rect));
}

void Renderer::popClip()
{
    if (!clips_.empty()) clips_.pop_back();
}

void RecordingRenderer::beginFrame()
{
    quads.clear();
    strips.clear();
    order.clear();
    ++frames;
}

// The entry is filled where it lies: built on the stack, its two fields were written in two small
// stores and read back in one wide load, which stalls on every quad.
void RecordingRenderer::drawQuad(const QuadCommand& quad)
{
    Entry& e = order.emplace_back();
    e.kind = Entry::Quad;
    e.index = quads.size();
    quads.push_back(quad);
}

void RecordingRenderer::drawStrip(const StripCommand& strip)
{
    Entry& e = order.emplace_back();
    e.kind = Entry::Strip;
    e.index = strips.size();
    strips.push_back(strip);
}

} // namespace engine

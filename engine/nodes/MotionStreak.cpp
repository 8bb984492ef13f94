/*
 * Samples the streak's place once per update and draws the kept points as a ribbon. update() ages
 * the points, drops the expired ones and then may append one, so points_ stays ordered from oldest
 * to newest, which draw() relies on to lay the strip out along the path.
 */
#include "engine/nodes/MotionStreak.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>

namespace engine {

MotionStreak* MotionStreak::create(float fadeTime, float minSegment, float strokeWidth, const Color3B& color,
                                   const std::string& textureFile)
{
    return create(fadeTime, minSegment, strokeWidth, color, TextureCache::getInstance()->addImage(textureFile));
}

MotionStreak* MotionStreak::create(float fadeTime, float minSegment, float strokeWidth, const Color3B& color, Texture2D* texture)
{
    auto* s = new MotionStreak;
    return autoreleased(s, s->initWithFade(fadeTime, minSegment, strokeWidth, color, texture));
}

bool MotionStreak::initWithFade(float fadeTime, float minSegment, float strokeWidth, const Color3B& color, Texture2D* texture)
{
    if (fadeTime <= 0 || strokeWidth <= 0) {
        log("MotionStreak: fade time and stroke width must be positive");
        return false;
    }
    fade_ = fadeTime;
    minSeg_ = std::max(minSegment, 0.0f);
    stroke_ = strokeWidth;
    color_ = color;
    texture_ = texture;
    // The streak holds its own reference to the texture, given back in the destructor.
    if (texture_) texture_->retain();
    scheduleUpdate();
    return true;
}

MotionStreak::~MotionStreak()
{
    if (texture_) texture_->release();
}

void MotionStreak::onEnter()
{
    Node::onEnter();
    // Asked for again on each entry, because a removal with cleanup unschedules the node's ticks.
    scheduleUpdate();
}

void MotionStreak::update(float dt)
{
    for (Point& p : points_) p.age += dt;
    points_.erase(std::remove_if(points_.begin(), points_.end(), [this](const Point& p) { return p.age >= fade_; }),
                  points_.end());
    // Points are stored in world space, so the trail stays where it was laid when the parent
    // moves; draw() therefore ignores the transform it is given.
    const Vec2 here = getParent() ? getParent()->convertToWorldSpace(position_) : position_;
    if (points_.empty() || points_.back().world.distance(here) >= minSeg_) points_.push_back({here, 0});
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform&)
{
    // A strip needs two points, and this also keeps the division by n - 1 below from being by
    // zero.
    if (points_.size() < 2) return;
    StripCommand strip;
    strip.texture = texture_;
    strip.blend = blend_;
    strip.vertices.reserve(points_.size() * 2);
    const float half = stroke_ * 0.5f;
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The ribbon's side direction is perpendicular to the path through the neighbours.
        const Vec2 a = points_[i == 0 ? 0 : i - 1].world, b = points_[i + 1 < n ? i + 1 : n - 1].world;
        Vec2 d = b - a;
        const float len = d.length();
        // Coinciding neighbours give no direction, so the side points straight up. Otherwise d is
        // turned a quarter: d = (10, 0) with half = 5 gives (0, 5).
        Vec2 side = len > 0 ? Vec2(-d.y / len, d.x / len) * half : Vec2(0, half);
        // Halfway through its life at opacity 255 a point gets alpha 0.5, stored as 128 after
        // rounding.
        const float alpha = std::clamp(1.0f - points_[i].age / fade_, 0.0f, 1.0f) * (float(opacity_) / 255.0f);
        const Color4B c(color_.r, color_.g, color_.b, uint8_t(alpha * 255.0f + 0.5f));
        const float u = float(i) / float(n - 1);
        strip.vertices.push_back({points_[i].world + side, Vec2(u, 0), c});
        strip.vertices.push_back({points_[i].world - side, Vec2(u, 1), c});
    }
    renderer.applyClip(strip);
    renderer.drawStrip(strip);
}

} // namespace engine

#pragma once
// A fading ribbon behind a moving node: each frame the streak's position (in its parent) is sampled;
// a new point is kept when it lies at least minSegment units from the last one, every point fades out
// over fadeTime seconds, and the points are drawn as a textured triangle strip strokeWidth wide.
#include "engine/nodes/Node.h"
#include "engine/resources/Texture2D.h"

#include <string>
#include <vector>

namespace engine {

class MotionStreak : public Node {
public:
    static MotionStreak* create(float fadeTime, float minSegment, float strokeWidth, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fadeTime, float minSegment, float strokeWidth, const Color3B& color, Texture2D* texture);
    ~MotionStreak() override;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    // Forgets every point (a teleported streak would otherwise draw a long jump).
    void reset() { points_.clear(); }
    std::size_t pointCount() const { return points_.size(); }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    Texture2D* getTexture() const { return texture_; }

private:
    struct Point {
        Vec2 world;
        float age;
    };
    bool initWithFade(float fadeTime, float minSegment, float strokeWidth, const Color3B& color, Texture2D* texture);
    float fade_ = 0.1f, minSeg_ = 10, stroke_ = 10;
    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::alpha();
    std::vector<Point> points_;  // oldest first
};

} // namespace engine

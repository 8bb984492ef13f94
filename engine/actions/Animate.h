#pragma once
// Plays a frame animation on a sprite: frame k of a pass is shown from k * delayPerUnit seconds on,
// for every loop of the animation. Lasts Animation::totalDuration() seconds. The last frame stays
// shown unless the animation asks for the original frame back. A target that is not a sprite, or an
// animation without frames, only waits out the duration.
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null when animation is null.
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_; }

protected:
    void showTime(double seconds, bool end) override;

private:
    Animate() = default;
    void show(std::size_t frame);

    Animation* animation_ = nullptr;  // retained
    SpriteFrame* original_ = nullptr;  // retained while running, for restoreOriginalFrame
    Sprite* sprite_ = nullptr;
    std::size_t shown_ = std::size_t(-1);
};

} // namespace engine

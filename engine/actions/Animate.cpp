/*
 * Plays an Animation on a Sprite by turning elapsed seconds into a frame index. Starting saves the
 * sprite's current frame and shows frame 0, each time step goes through showTime() to show(), and
 * stop() puts the saved frame back if the animation asks for it. The animation and the saved frame
 * are retained here, the sprite is not.
 */
#include "engine/actions/Animate.h"

#include "engine/nodes/Sprite.h"

#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation) return nullptr;
    auto* a = new Animate;
    a->animation_ = animation;
    animation->retain();
    a->setDuration(animation->totalDuration());
    a->autorelease();
    return a;
}

Animate::~Animate()
{
    if (original_) original_->release();
    if (animation_) animation_->release();
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = std::size_t(-1);
    if (original_) original_->release();
    original_ = sprite_ ? sprite_->displayFrame() : nullptr;
    if (original_) original_->retain();
    if (sprite_ && animation_->frameCount() > 0) show(0);
}

void Animate::stop()
{
    if (sprite_ && animation_->restoreOriginalFrame() && original_) sprite_->setDisplayFrame(original_);
    if (original_) original_->release();
    original_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

// Frames follow seconds, not a float progress, so a frame boundary is never missed by rounding.
void Animate::showTime(double seconds, bool end)
{
    const std::size_t n = animation_->frameCount();
    if (!sprite_ || n == 0) return;
    // At the full duration the modulo below would wrap round to frame 0, so the end picks the last
    // frame directly.
    if (end) {
        show(n - 1);
        return;
    }
    const double delay = animation_->delayPerUnit();
    std::size_t k = n - 1;
    // With 3 frames of 0.25 s, second 1.0 gives 4 % 3, frame 1 of the second loop.
    if (delay > 0) k = std::size_t(std::floor(seconds / delay)) % n;
    show(k);
}

void Animate::update(float t)
{
    showTime(double(t) * double(getDuration()), t >= 1.0f);
}

void Animate::show(std::size_t frame)
{
    if (frame == shown_) return;
    shown_ = frame;
    sprite_->setDisplayFrame(animation_->frames()[frame]);
}

} // namespace engine

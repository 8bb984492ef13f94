#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times are sums of float 1/60 steps: an action this close to its end counts as ended, so it
// ends on the same frame whatever rounding the sum picked up.
constexpr double kEndSlack = 1e-6;

float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }
} // namespace

void ActionInterval::setDuration(float seconds) { duration_ = seconds > 0 ? seconds : 0; }

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
    ++starts_;
}

float ActionInterval::step(float dt)
{
    if (done_ || !target_) return dt;
    const double remaining = double(duration_) - elapsed_;
    if (double(dt) + kEndSlack >= remaining) {
        elapsed_ = duration_;
        done_ = true;
        showTime(elapsed_, true);
        return float(std::max(0.0, double(dt) - remaining));
    }
    elapsed_ += dt;
    showTime(elapsed_, false);
    return 0;
}

void ActionInterval::showTime(double seconds, bool end) { update(end ? 1.0f : float(seconds / double(duration_))); }

// --- move -------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* a = new MoveTo;
    a->setDuration(duration);
    a->end_ = position;
    return autoreleased(a, true);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    // Exact end point at t = 1, so chained moves do not drift with the frame slicing.
    target_->setPosition(Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* a = new MoveBy;
    a->setDuration(duration);
    a->delta_ = delta;
    return autoreleased(a, true);
}

void MoveBy::startWithTarget(Node* target)
{
    MoveTo::startWithTarget(target);
    end_ = start_ + delta_;
}

// --- scale ------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* a = new ScaleTo;
    a->setDuration(duration);
    a->toX_ = scaleX;
    a->toY_ = scaleY;
    return autoreleased(a, true);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = toX_;
    endY_ = toY_;
}

void ScaleTo::update(float t)
{
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    auto* a = new ScaleBy;
    a->setDuration(duration);
    a->toX_ = factorX;
    a->toY_ = factorY;
    return autoreleased(a, true);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * toX_;
    endY_ = startY_ * toY_;
}

// --- fade -------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* a = new FadeTo;
    a->setDuration(duration);
    a->to_ = opacity;
    return autoreleased(a, true);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    const float o = lerp(float(from_), float(to_), t);
    target_->setOpacity(uint8_t(std::clamp(std::lround(o), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration)
{
    auto* a = new FadeIn;
    a->setDuration(duration);
    a->to_ = 255;
    return autoreleased(a, true);
}

FadeOut* FadeOut::create(float duration)
{
    auto* a = new FadeOut;
    a->setDuration(duration);
    a->to_ = 0;
    return autoreleased(a, true);
}

// --- rotate -----------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* a = new RotateTo;
    a->setDuration(duration);
    a->to_ = degrees;
    return autoreleased(a, true);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    float diff = std::fmod(to_ - start_, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    diff_ = diff;
}

// Ends on the very angle asked for (which may differ from start + diff by whole turns).
void RotateTo::update(float t) { target_->setRotation(t >= 1 ? to_ : start_ + diff_ * t); }

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* a = new RotateBy;
    a->setDuration(duration);
    a->by_ = degrees;
    return autoreleased(a, true);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + by_ * std::min(t, 1.0f)); }

// --- delay and easing -------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration)
{
    auto* a = new DelayTime;
    a->setDuration(duration);
    return autoreleased(a, true);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    if (!action) {
        log("EaseSineIn: no action to ease");
        return nullptr;
    }
    auto* a = new EaseSineIn;
    a->setDuration(action->getDuration());
    a->inner_ = action;
    return autoreleased(a, true);
}

void EaseSineIn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseSineIn::stop()
{
    inner_->stop();
    ActionInterval::stop();
}

void EaseSineIn::update(float t)
{
    constexpr float kHalfPi = 1.57079632679f;
    inner_->update(t >= 1 ? 1.0f : 1.0f - std::cos(t * kHalfPi));
}

} // namespace engine

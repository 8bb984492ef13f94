/*
 * Turns finger moves, flings and timed offsets into positions of one container child. A claimed
 * touch first stops whatever is moving, its moves shift the container, and its end starts either a
 * per-frame fling or a slide back within bounds. Fling and animation run under separate scheduler
 * keys, each paired with a flag, and starting a timed move stops both. They and zooming pass
 * through moveContainer, which sets the position before telling the delegate, so a callback reads
 * the new offset and may start another motion.
 */
#include "engine/nodes/ScrollView.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
const SelectorKey kDecelerateKey = "ScrollView.decelerate";
const SelectorKey kAnimateKey = "ScrollView.animate";
} // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new ScrollView;
    return autoreleased(view, view->initWithViewSize(viewSize, container));
}

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init()) return false;
    // Checked before anything is built, since setContainer would only log and return, leaving a
    // view without a container.
    if (container && container->getParent()) {
        log("ScrollView: the container already has a parent");
        return false;
    }
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    setTouchTargeted(0, false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size)
{
    viewSize_ = size;
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container)
{
    if (!container || container == container_) return;
    if (container->getParent()) {
        log("ScrollView: the container already has a parent");
        return;
    }
    // A fling or animation meant for the old container must not carry on moving the new one from
    // its fresh (0, 0).
    stopScrolling();
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_);
}

void ScrollView::setContainerSize(const Size& size)
{
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size(); }

// --- offsets ----------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::getMinContainerOffset() const
{
    if (!container_) return Vec2();
    // The scaled size counts: a 500 wide container in a 200 wide view gives -300, or -800 at scale
    // 2. Content smaller than the view gives 0, which pins it to the bottom-left corner and keeps
    // lo <= hi, as std::clamp requires.
    const Size cs = container_->getContentSize();
    return Vec2(std::min(0.0f, viewSize_.width - cs.width * container_->getScaleX()),
                std::min(0.0f, viewSize_.height - cs.height * container_->getScaleY()));
}

Vec2 ScrollView::clamped(Vec2 offset) const
{
    const Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

Vec2 ScrollView::clampedToBounce(Vec2 offset) const
{
    const Vec2 lo = getMinContainerOffset(), hi = getMaxContainerOffset();
    // For a 200 wide view over 500 wide content the margin is 40, so x may range from -340 to 40.
    const float mx = viewSize_.width * kBounceFraction, my = viewSize_.height * kBounceFraction;
    return Vec2(std::clamp(offset.x, lo.x - mx, hi.x + mx), std::clamp(offset.y, lo.y - my, hi.y + my));
}

Vec2 ScrollView::masked(Vec2 v) const
{
    switch (direction_) {
    case Direction::Horizontal: return Vec2(v.x, 0);
    case Direction::Vertical: return Vec2(0, v.y);
    default: return v;
    }
}

void ScrollView::moveContainer(Vec2 offset)
{
    if (!container_) return;
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    // An offset set by hand wins over an animation on its way elsewhere; a fling keeps going from it.
    if (animating_) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
    moveContainer(bounceable_ ? offset : clamped(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration)
{
    // Also ends a fling, which would otherwise keep moving the container between the animation's
    // steps.
    stopScrolling();
    if (!bounceable_) offset = clamped(offset);
    // Returning here also keeps animateStep from dividing by zero.
    if (duration <= 0) {
        moveContainer(offset);
        return;
    }
    animating_ = true;
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animDuration_ = duration;
    animElapsed_ = 0;
    schedule(kAnimateKey, [this](float dt) { animateStep(dt); }, 0);
}

void ScrollView::animateStep(float dt)
{
    animElapsed_ += dt;
    // Sums of 1/60 steps fall a hair short of whole durations: allow for it so 0.15 s is 9 frames.
    const bool last = animElapsed_ >= animDuration_ - 1e-4f;
    const float t = last ? 1.0f : animElapsed_ / animDuration_;
    // Cleared before the move because the delegate may start a new animation from its callback,
    // which a later unschedule would cancel.
    if (last) {
        animating_ = false;
        unschedule(kAnimateKey);
    }
    moveContainer(animFrom_ + (animTo_ - animFrom_) * t);
}

void ScrollView::stopScrolling()
{
    if (decelerating_) unschedule(kDecelerateKey);
    if (animating_) unschedule(kAnimateKey);
    decelerating_ = animating_ = false;
}

void ScrollView::decelerateStep(float)
{
    // A release at 20 units per frame moves 20, then 19, then 18.05, and ends after 59 steps about
    // 380 units on if no limit is met.
    const Vec2 wanted = getContentOffset() + scrollDistance_;
    const Vec2 next = bounceable_ ? clampedToBounce(wanted) : clamped(wanted);
    // Hitting the limit ends the motion along that axis.
    if (next.x != wanted.x) scrollDistance_.x = 0;
    if (next.y != wanted.y) scrollDistance_.y = 0;
    scrollDistance_ = scrollDistance_ * kDecelerationRate;
    // An axis stopped at its limit has no distance left, so the other axis alone can keep the
    // fling going; with both at zero it ends in this step.
    const bool done = scrollDistance_.length() < kStopDistance;
    if (done) {
        decelerating_ = false;
        unschedule(kDecelerateKey);
    }
    moveContainer(next);
    // The delegate may have started something else meanwhile.
    if (done && !decelerating_ && !animating_ && !dragging_) relocateContainer();
}

void ScrollView::relocateContainer()
{
    // An offset of 25 with a largest of 0 slides back to 0; an offset already within bounds starts
    // no animation.
    const Vec2 offset = getContentOffset();
    const Vec2 inside = clamped(offset);
    if (inside != offset) setContentOffsetInDuration(inside, kAnimationDuration);
}

void ScrollView::setZoomScale(float scale)
{
    if (!container_ || scale <= 0) return;
    // Keep the point at the view's centre where it is.
    const Vec2 centre(viewSize_.width / 2, viewSize_.height / 2);
    const float old = container_->getScale();
    // With a 200 x 200 view at offset (0, 0), going from scale 1 to 2 keeps content point (100,
    // 100) at the centre by moving the offset to (-100, -100). A current scale of 0 divides by 1
    // instead.
    const Vec2 onContent = (centre - getContentOffset()) / (old != 0 ? old : 1);
    container_->setScale(scale);
    if (delegate_) delegate_->scrollViewDidZoom(this);
    moveContainer(centre - onContent * scale);
}

float ScrollView::getZoomScale() const { return container_ ? container_->getScale() : 1; }

// --- touch ------------------------------------------------------------------------------------

bool ScrollView::isShownOnStage() const
{
    if (!running_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool ScrollView::containsWorldPoint(Vec2 worldPoint) const
{
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollView::touchBegan(Touch* touch)
{
    if (!isShownOnStage() || !container_ || !containsWorldPoint(touch->getLocation())) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    // A new finger takes over from one whose end we never saw.
    stopScrolling();
    touch_ = touch;
    touchPoint_ = local;
    dragging_ = true;
    touchMoved_ = false;
    scrollDistance_ = Vec2();
    return true;
}

void ScrollView::touchMoved(Touch* touch)
{
    if (touch != touch_ || !dragging_) return;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Vec2 delta = masked(local - touchPoint_);
    // Follows the finger even where the container is held at a limit, so moving back 10 units
    // moves the content 10 at once, without first retracing the overshoot.
    touchPoint_ = local;
    if (delta == Vec2()) return;
    touchMoved_ = true;
    scrollDistance_ = delta;
    const Vec2 wanted = getContentOffset() + delta;
    moveContainer(bounceable_ ? clampedToBounce(wanted) : clamped(wanted));
}

void ScrollView::touchEnded(Touch* touch)
{
    if (touch != touch_) return;
    touch_ = nullptr;
    dragging_ = false;
    if (touchMoved_ && scrollDistance_ != Vec2()) {
        decelerating_ = true;
        schedule(kDecelerateKey, [this](float dt) { decelerateStep(dt); }, 0);
    } else {
        // Covers a finger that caught the container beyond its bounds and lifted without moving
        // it.
        relocateContainer();
    }
}

void ScrollView::touchCancelled(Touch* touch)
{
    if (touch != touch_) return;
    touch_ = nullptr;
    dragging_ = false;
    relocateContainer();
}

void ScrollView::onExit()
{
    // The dispatcher forgets our touch when we leave.
    touch_ = nullptr;
    dragging_ = false;
    Layer::onExit();
}

// --- drawing ----------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parent)
{
    if (!visible_) return;
    if (!clipping_) {
        Layer::visit(renderer, parent);
        return;
    }
    // Must be popped once the children are drawn, or the clip would also cut nodes drawn after
    // this view.
    renderer.pushClip(nodeToParentTransform().then(parent).bounds(viewSize_));
    Layer::visit(renderer, parent);
    renderer.popClip();
}

} // namespace engine

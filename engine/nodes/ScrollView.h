#pragma once
// A window of `viewSize` design units onto a larger container node that the finger drags around.
//
// The content offset is the container's position in the view's coordinates (bottom-left corners):
// (0, 0) shows the container's bottom-left part, (0, view.h - content.h) its top. Offsets between
// getMinContainerOffset() and getMaxContainerOffset() (= (0, 0)) keep the view filled.
//
// The scroll view's own content size is its view size; the scrolled content's size is the
// container's content size (setContainerSize is a shortcut). Children of the container are clipped
// to the view while clipping is on (default): the view's rectangle is pushed on the renderer's clip
// stack while the scroll view draws.
//
// Touch: while on stage and touch is enabled (default on) the view is a targeted handler at its touch
// priority (default 0) that does not swallow, so items inside it still see the touch. It claims one
// touch at a time that begins inside the view while it and its ancestors are visible. Moves drag the
// container along the allowed direction; the last move is the scroll distance, which keeps moving
// the container after release, shrinking by kDecelerationRate each frame until it is below
// kStopDistance. A bounceable view (default) may be dragged or flung up to a fifth of the view past
// its ends and slides back in kAnimationDuration; a view that is not bounceable never leaves its
// bounds. Every change of the offset calls the delegate's scrollViewDidScroll.
#include "engine/nodes/Layer.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static constexpr float kDecelerationRate = 0.95f;  // scroll distance kept per frame after release
    static constexpr float kStopDistance = 1.0f;       // design units per frame below which it stops
    static constexpr float kBounceFraction = 0.2f;     // of the view size, how far past an end it may go
    static constexpr float kAnimationDuration = 0.15f; // seconds, animated offsets and slide-backs

    // A view of `viewSize` over `container` (a new empty node when null).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();  // 200 x 200 view, empty container
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    // Replaces the container (the old one is removed); the offset becomes (0, 0).
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    void setContainerSize(const Size& size);
    Size getContainerSize() const;

    // Moves the container at once (animated = false) or over kAnimationDuration. A view that is not
    // bounceable clamps the offset to its bounds; a bounceable one takes it as given.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves the container linearly to `offset` in `duration` seconds, calling the delegate each frame.
    void setContentOffsetInDuration(Vec2 offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const { return Vec2(0, 0); }
    bool isAnimating() const { return animating_; }
    bool isDecelerating() const { return decelerating_; }

    // Scales the container (1 = natural size), keeping the content point at the view's centre in
    // place; tells the delegate (zoom, then scroll).
    void setZoomScale(float scale);
    float getZoomScale() const;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }  // not owned
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    // Keeps the swallow setting (off by default); re-registers at once when on stage.
    void setTouchPriority(int priority) { setTouchTargeted(priority, isSwallowsTouches()); }

    // A finger is on the view (between a claimed began and its end).
    bool isDragging() const { return dragging_; }
    // The current (or last) touch has moved the container.
    bool isTouchMoved() const { return touchMoved_; }
    // The last move, in the view's units; what keeps the container going after release.
    Vec2 getScrollDistance() const { return scrollDistance_; }
    void setScrollDistance(Vec2 distance) { scrollDistance_ = distance; }
    // Whether a point in design units lies on the view's window (edges included).
    bool containsWorldPoint(Vec2 worldPoint) const;
    // Stops deceleration and any animated offset where they are.
    void stopScrolling();

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parent) override;

private:
    bool isShownOnStage() const;
    Vec2 masked(Vec2 v) const;
    Vec2 clamped(Vec2 offset) const;
    // The offset clamped to the bounds widened by the bounce margin.
    Vec2 clampedToBounce(Vec2 offset) const;
    void moveContainer(Vec2 offset);
    void decelerateStep(float dt);
    void animateStep(float dt);
    // Slides back within bounds when the container was left outside them.
    void relocateContainer();

    Size viewSize_;
    Node* container_ = nullptr;  // a child, held through the child list
    ScrollViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    Touch* touch_ = nullptr;  // the tracked finger, identity only
    Vec2 touchPoint_;         // its last position in the view's units
    Vec2 scrollDistance_;
    bool decelerating_ = false;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animDuration_ = 0, animElapsed_ = 0;
};

} // namespace engine

#pragma once
// Scene-graph node.
//
// Position is in the parent's coordinates, origin at the parent's bottom-left content corner.
// Anchor point is a fraction of the content size (default (0, 0) for a plain node). Rotation in
// clockwise degrees, scale as factors (default 1), opacity 0..255 (default 255) and colour
// (default white) apply to this node only, never cascaded to children. Children are drawn by local
// z order (negative first, before the node itself); equal z orders keep the order they were added.
// A node's ticks and actions run only while it is on the running scene (between onEnter and onExit).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/stage/Scheduler.h"

#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- geometry -----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& p) { position_ = p; transformDirty_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; transformDirty_ = true; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return Vec2(anchor_.x * size_.width, anchor_.y * size_.height); }
    virtual void setContentSize(const Size& s) { size_ = s; transformDirty_ = true; }
    const Size& getContentSize() const { return size_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; transformDirty_ = true; }
    float getRotation() const { return rotation_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; transformDirty_ = true; }
    void setScaleX(float s) { scaleX_ = s; transformDirty_ = true; }
    void setScaleY(float s) { scaleY_ = s; transformDirty_ = true; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // When set (layers, scenes), the position places the bottom-left corner; rotation and scale
    // still pivot about the anchor point.
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; transformDirty_ = true; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // --- appearance -------------------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // A node other than a menu item that the keyboard focus may stop on (a card a tap opens);
    // pressing it taps its centre. Menu items with a callback are focusable anyway.
    void setFocusable(bool focusable) { focusable_ = focusable; }
    bool isFocusable() const { return focusable_; }
    // Where the keyboard focus starts on its screen (the button a player most likely wants, or the
    // safe one of a dialog). Off by default.
    void setFocusStart(bool start) { focusStart_ = start; }
    bool isFocusStart() const { return focusStart_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    // --- hierarchy ----------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // cleanup: also stop the child's actions and ticks (default true).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* object);

    // --- life on stage ------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // The scene this node entered with is drawn alone from this frame on: the one it replaces is no
    // longer drawn (a fade: from its halfway point; without a transition: as it enters, before
    // onEnterTransitionDidFinish). What only the old scene needed can go now.
    virtual void onOutgoingSceneGone();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and ticks of this node and all its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling ---------------------------------------------------------------------------
    // Per-frame update(dt) at priority 0.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float /*dt seconds*/) {}
    void schedule(const SelectorKey& key, TickFn fn, float interval = 0, unsigned repeat = kRepeatForever, float delay = 0);
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0)
    {
        T* self = static_cast<T*>(this);
        schedule(selectorKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay)
    {
        schedule(fn, 0, 0, delay);
    }
    void unschedule(const SelectorKey& key);
    template <class T>
    void unschedule(void (T::*fn)(float)) { unschedule(selectorKey(fn)); }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const { return isScheduled(selectorKey(fn)); }
    bool isScheduled(const SelectorKey& key) const;
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- actions ------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // --- transforms ---------------------------------------------------------------------------
    // Kept between frames; made again only after the geometry changed.
    const AffineTransform& nodeToParentTransform() const
    {
        if (transformDirty_) updateTransform();
        return transform_;
    }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Node-space point relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const { return convertToNodeSpace(worldPoint) - getAnchorPointInPoints(); }
    // The content rectangle in the parent's coordinates (axis-aligned bounds of the transformed box).
    Rect boundingBox() const;

    // --- drawing ------------------------------------------------------------------------------
    // Emits this node's and its children's draw commands; `parent` maps the parent's space to design
    // units.
    virtual void visit(Renderer& renderer, const AffineTransform& parent);
    // Draws this node alone; `world` maps its space to design units.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*world*/) {}

protected:
    void sortChildrenIfNeeded()
    {
        if (childrenDirty_) sortChildren();
    }
    void detachChild(Node* child, std::size_t index, bool cleanup);

private:
    void updateTransform() const;
    void sortChildren();
    void visitWithChildren(Renderer& renderer, const AffineTransform& world);
    void visitChild(std::size_t index, Renderer& renderer, const AffineTransform& world);

    // Declared in the order a frame reads them: what drawing a node at rest reads first, beside the
    // object's header, so a frame walking thousands of nodes fetches few cache lines of each.
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

protected:
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int zOrder_ = 0;

private:
    std::vector<Node*> children_;
    bool childrenDirty_ = false;

protected:
    bool ignoreAnchor_ = false;
    bool running_ = false;
    bool focusable_ = false;
    bool focusStart_ = false;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    int tag_ = kInvalidTag;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

private:
    Node* parent_ = nullptr;
    uint64_t arrival_ = 0;
};

} // namespace engine

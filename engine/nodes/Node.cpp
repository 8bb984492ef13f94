/*
 * Keeps a tree of nodes, brings its branches on and off stage, and draws them. A parent holds one
 * reference to each child, taken in addChild() and given back on detaching or in the destructor,
 * while parent_ is a bare back pointer. Entering and leaving the stage pass down the tree and set
 * running_, which decides whether new ticks and actions start paused; these live in the Stage's
 * scheduler and action manager, registered under the node. Adding and reordering only mark the
 * child order dirty, and drawing sorts before it walks. Each node caches its matrix to its parent,
 * and world positions chain those matrices up to the root.
 */
#include "engine/nodes/Node.h"
#include "engine/stage/Action.h"
#include "engine/stage/ActionManager.h"
#include "engine/stage/Stage.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// One rising counter for all parents; only the order of the numbers among siblings matters, where
// it settles equal z orders.
uint64_t g_arrival = 0;

// Runs fn over a retained snapshot of the children, so a callback may add or remove children.
template <class Fn>
void forEachChild(const std::vector<Node*>& children, Fn fn)
{
    std::vector<Node*> copy = children;
    // All are retained before the first call, since the call for one child may remove a later one
    // and drop its last reference.
    for (Node* c : copy) c->retain();
    for (Node* c : copy) fn(c);
    for (Node* c : copy) c->release();
}
} // namespace

Node* Node::create()
{
    auto* n = new Node;
    return autoreleased(n, n->init());
}

Node::Node() = default;

Node::~Node()
{
    Stage* stage = Stage::get();
    // Ticks and actions must go before the memory does: the update tick, for one, captures a bare
    // `this`.
    stage->getActionManager()->removeAllActionsFromTarget(this);
    stage->getScheduler()->forgetTarget(this);
    for (Node* c : children_) {
        // A child someone else still holds outlives this node, so its back pointer is cleared
        // before the reference is given back.
        c->parent_ = nullptr;
        c->release();
    }
    if (userObject_) userObject_->release();
}

void Node::setUserObject(Ref* object)
{
    // Retaining first matters when the same object is set again: releasing first could destroy it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- hierarchy --------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (ENGINE_FAIL_IF(!child, "addChild: child should not be null")) return;
    if (ENGINE_FAIL_IF(child->parent_, "addChild: child already has a parent")) return;
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    // A fresh number places the child after the siblings that share its z order.
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // Off stage nothing is called now; the child enters later, when this node's onEnter() walks
    // its children.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// `index` must be the child's place in children_. The exit calls and the cleanup run while parent_
// is still set, and the release comes last because it may destroy the child.
void Node::detachChild(Node* child, std::size_t index, bool cleanup)
{
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its ticks and actions, paused by onExit(), and they go on
    // when it is added to a running parent again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + std::ptrdiff_t(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, std::size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
    else log("removeChildByTag: child with tag %d not found", tag);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // The parent's reference may be the last one, so a caller that goes on using the node must
    // hold its own.
    if (parent_) parent_->removeChild(this, cleanup);
}

// Takes children from the back, so erasing shifts no others, and looks at the list anew each
// round.
void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // The new number counts even when zOrder is unchanged: with A, B and C all at 0, reordering A
    // to 0 draws them as B, C, A.
    child->arrival_ = ++g_arrival;
    childrenDirty_ = true;
}

// With a parent this also moves the node in front of siblings of equal z order. Without one the
// value just waits, and addChild(child) takes it up.
void Node::setZOrder(int z)
{
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

Node* Node::getChildByTag(int tag) const
{
    // When siblings share a tag, the first in the current list order is found, and sorting can
    // change which one that is.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::sortChildren()
{
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // Lower z order first, then earlier arrival: (z 1, arrival 2), (z 0, arrival 7), (z 0,
        // arrival 3) become arrivals 3, 7, 2.
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// --- life on stage ----------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the walk, so a child added by another child's onEnter() is entered by addChild();
    // the walk's snapshot does not include it.
    running_ = true;
    forEachChild(children_, [](Node* c) { c->onEnter(); });
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish()
{
    forEachChild(children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onOutgoingSceneGone()
{
    forEachChild(children_, [](Node* c) { c->onOutgoingSceneGone(); });
}

void Node::onExitTransitionDidStart()
{
    forEachChild(children_, [](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    // Cleared before the children leave, so a child added during their exit is not entered.
    running_ = false;
    forEachChild(children_, [](Node* c) { c->onExit(); });
}

void Node::cleanup()
{
    // Drops ticks and actions for good in the whole subtree, where onExit() merely pauses them.
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(children_, [](Node* c) { c->cleanup(); });
}

// --- scheduling -------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority)
{
    // The last argument makes a tick scheduled off stage start paused; onEnter() resumes it.
    Stage::get()->getScheduler()->scheduleUpdate(this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { Stage::get()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const SelectorKey& key, TickFn fn, float interval, unsigned repeat, float delay)
{
    Stage::get()->getScheduler()->schedule(this, key, std::move(fn), interval, repeat, delay, !running_);
}

void Node::unschedule(const SelectorKey& key) { Stage::get()->getScheduler()->unschedule(this, key); }

bool Node::isScheduled(const SelectorKey& key) const { return Stage::get()->getScheduler()->isScheduled(this, key); }

void Node::unscheduleAllSelectors() { Stage::get()->getScheduler()->unscheduleAll(this); }

void Node::pauseSchedulerAndActions()
{
    Stage::get()->getScheduler()->pauseTarget(this);
    Stage::get()->getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    Stage::get()->getScheduler()->resumeTarget(this);
    Stage::get()->getActionManager()->resumeTarget(this);
}

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (ENGINE_FAIL_IF(!action, "runAction: action should not be null")) return nullptr;
    // A node paused on stage (a game pause) keeps new actions waiting too, as the scheduler does
    // with new ticks.
    Stage* stage = Stage::get();
    stage->getActionManager()->addAction(action, this, this, !running_ || stage->getScheduler()->isTargetPaused(this));
    return action;
}

void Node::stopAllActions() { Stage::get()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Stage::get()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Stage::get()->getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const
{
    return Stage::get()->getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

unsigned Node::numberOfRunningActions() const
{
    return Stage::get()->getActionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- transforms -------------------------------------------------------------------------------

void Node::updateTransform() const
{
    const Vec2 ap = getAnchorPointInPoints();
    // When the anchor is ignored, position_ names the bottom-left corner of the unscaled,
    // unrotated node: position (10, 20) with ap (50, 25) gives pos (60, 45), and the translation
    // comes back to (10, 20). Scaling and rotation still turn about the anchor.
    const Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
    const float rad = rotation_ * kDegToRad;
    const float c = std::cos(rad), s = std::sin(rad);
    AffineTransform t;
    // Clockwise rotation with y up: x' = x cos + y sin, y' = -x sin + y cos.
    t.a = c * scaleX_;
    // At 90 degrees and scale 1, b is -1 and the local point (1, 0) goes to (0, -1), a clockwise
    // turn.
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // The translation is chosen so that the anchor lands on pos. With ap (50, 25), pos (200, 100),
    // scale 2 and no rotation, tx = 200 - 100 = 100 and ty = 100 - 50 = 50, so ap maps to (200,
    // 100).
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    // The node's own matrix applies first, then each ancestor's outwards, so the cost grows with
    // depth.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::boundingBox() const { return nodeToParentTransform().bounds(size_); }

// --- drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parent)
{
    // Hides the whole subtree, as the children are reached only from here.
    if (!visible_) return;
    const AffineTransform world = nodeToParentTransform().then(parent);
    // Most nodes are leaves: nothing to order or walk (and, the walk being apart, little to save).
    if (children_.empty()) {
        draw(renderer, world);
        return;
    }
    visitWithChildren(renderer, world);
}

__attribute__((noinline)) void Node::visitWithChildren(Renderer& renderer, const AffineTransform& world)
{
    sortChildrenIfNeeded();
    // The children's moved transforms are made first, in a pass of their own: made one by one as
    // each child is drawn, every sine and cosine waits for the one before; here they overlap.
    for (Node* c : children_)
        if (c->transformDirty_) c->updateTransform();
    // One index runs through both loops and relies on the sort above: children at z -1, 0 and 2
    // draw as -1, this node itself, 0, 2.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) visitChild(i, renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) visitChild(i, renderer, world);
}

void Node::visitChild(std::size_t index, Renderer& renderer, const AffineTransform& world)
{
    // Children lie in z order, not in the order they were made in memory, which the processor
    // cannot guess: the ones a few places ahead are asked for now, so they are there when drawn
    // (their first four cache lines: all a sprite's drawing reads, its fields being laid out so).
    constexpr std::size_t kAhead = 6;
    // With 10 children, indices 0 to 3 ask for 6 to 9 and the rest ask for nothing; six or fewer
    // children never ask.
    if (index + kAhead < children_.size()) {
        const char* ahead = reinterpret_cast<const char*>(children_[index + kAhead]);
        // Covers 256 bytes in steps of 64. A prefetch is only a hint and does not fault, even past
        // the end of a smaller object.
        for (int line = 0; line < 4; ++line) __builtin_prefetch(ahead + 64 * line);
    }
    children_[index]->visit(renderer, world);
}

} // namespace engine

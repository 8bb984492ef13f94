#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/director/Transition.h"

namespace engine {

Director* Director::getInstance()
{
    // Never destroyed: nodes released during process exit still reach the scheduler.
    static Director* director = new Director;
    return director;
}

Director::Director()
{
    keypad_->setUnclaimedControlHandler([this](Control c) { return focusControl(c); });
}

bool Director::focusControl(Control control)
{
    if (!running_ || isInTransition()) return false;
    switch (control) {
    case Control::Left: return focus_.move(MenuFocus::Direction::Left, running_, *touch_, designRect());
    case Control::Right: return focus_.move(MenuFocus::Direction::Right, running_, *touch_, designRect());
    case Control::Up: return focus_.move(MenuFocus::Direction::Up, running_, *touch_, designRect());
    case Control::Down: return focus_.move(MenuFocus::Direction::Down, running_, *touch_, designRect());
    case Control::Accept:
    case Control::Fire:
        if (std::optional<Vec2> at = focus_.pressPoint(running_, *touch_, designRect())) {
            input_.touchBegan(kFocusTouchId, *at);
            input_.touchEnded(kFocusTouchId, *at);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Director::runWithScene(Scene* scene)
{
    if (ENGINE_FAIL_IF(!scene, "runWithScene: scene should not be null")) return;
    if (running_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (ENGINE_FAIL_IF(!scene, "replaceScene: scene should not be null")) return;
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    next_ = scene;
    nextIsPush_ = false;
}

void Director::pushScene(Scene* scene)
{
    if (ENGINE_FAIL_IF(!scene, "pushScene: scene should not be null")) return;
    scene->retain();
    stack_.push_back(scene);
    next_ = scene;
    nextIsPush_ = true;
}

void Director::popScene()
{
    if (stack_.empty()) return;
    stack_.back()->release();
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    next_ = stack_.back();
    nextIsPush_ = false;
}

void Director::end() { pendingEnd_ = true; }

bool Director::isInTransition() const { return running_ && running_->isTransition(); }

void Director::applyNextScene()
{
    Scene* incoming = next_;
    next_ = nullptr;
    Scene* old = running_;
    if (incoming == old) return;
    // A transition takes the outgoing scene over and lets it leave at its end.
    if (old && !incoming->isTransition()) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (!nextIsPush_) old->cleanup();
    }
    incoming->retain();
    if (incoming->isTransition()) {
        // A transition takes the outgoing scene from getRunningScene() as it enters, so the stage
        // changes hands after that.
        if (!incoming->isRunning()) incoming->onEnter();
        running_ = incoming;
    } else {
        running_ = incoming;
        if (!incoming->isRunning()) {
            incoming->onEnter();
            incoming->onOutgoingSceneGone();
            incoming->onEnterTransitionDidFinish();
        }
    }
    // The transition keeps its own reference to the outgoing scene.
    if (old) old->release();
}

void Director::finishTransition(Scene* transition, Scene* incoming, Scene* outgoing)
{
    if (running_ != transition) return;
    if (outgoing && outgoing->isRunning()) {
        outgoing->onExit();
        // A pushed transition leaves the scene below it intact on the stack.
        bool outgoingStillStacked = false;
        for (Scene* s : stack_) outgoingStillStacked |= (s == outgoing);
        if (!outgoingStillStacked) outgoing->cleanup();
    }
    for (Scene*& s : stack_)
        if (s == transition) {
            incoming->retain();
            s->release();
            s = incoming;
        }
    // Hand the stage to the incoming scene, which already entered. A scene change asked for in the
    // meantime applies after this, with the incoming scene as the one that leaves (so it does not stay
    // running off stage).
    incoming->retain();
    running_ = incoming;
    transition->onExit();
    transition->cleanup();
    incoming->onEnterTransitionDidFinish();
    // This runs inside the transition's own tick: free it after the frame, not here.
    transition->autorelease();
}

void Director::step(float dt)
{
    // Whether this frame runs is settled before it starts: a tick that stops the animation or ends
    // the director still gets its frame drawn, as the change applies from the next one.
    const bool runs = animating_ && !pendingEnd_;
    update(dt);
    if (runs) draw();
}

void Director::update(float dt)
{
    if (pendingEnd_) {
        reset();
        ended_ = true;
        return;
    }
    if (!animating_) {
        AutoreleasePool::instance().drain();
        return;
    }
    ++frames_;
    for (const InputEvent& e : input_.pending())
        if (e.kind == InputEvent::Kind::TouchBegan && e.touchId != kFocusTouchId) focus_.hide();
    updating_ = true;
    input_.dispatch(frames_, *touch_, *keypad_);
    const float scaled = dt * timeScale_;
    actions_.update(scaled);
    scheduler_.update(scaled);
    if (next_) applyNextScene();
    updating_ = false;
    touch_->setDispatchEvents(!isInTransition());
    AutoreleasePool::instance().drain();
}

void Director::draw()
{
    if (!renderer_) return;
    renderer_->beginFrame();
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    if (running_ && focus_.isShown() && !isInTransition()) focus_.draw(*renderer_, running_, *touch_, designRect());
    renderer_->endFrame();
}

void Director::reloadDeviceObjects()
{
    if (renderer_) renderer_->reloadDeviceObjects();
}

void Director::setFrameSize(float width, float height)
{
    if (width <= 0 || height <= 0) {
        log("Director: invalid frame size %.0f x %.0f ignored", width, height);
        return;
    }
    frame_ = Size(width, height);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) {
        log("Director: invalid design size %.0f x %.0f ignored", width, height);
        return;
    }
    design_ = Size(width, height);
    stage_.setWinSize(design_);
    policy_ = policy;
}

Vec2 Director::convertToGL(const Vec2& p) const
{
    const Rect v = getViewport();
    return Vec2((p.x - v.minX()) * design_.width / v.size.width, (v.maxY() - p.y) * design_.height / v.size.height);
}

Vec2 Director::convertToUI(const Vec2& p) const
{
    const Rect v = getViewport();
    return Vec2(v.minX() + p.x * v.size.width / design_.width, v.maxY() - p.y * v.size.height / design_.height);
}

void Director::reset()
{
    next_ = nullptr;
    input_.clear();
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
    for (Scene* s : stack_) {
        s->cleanup();
        s->release();
    }
    stack_.clear();
    actions_.removeAllActions();
    scheduler_.unscheduleEverything();
    touch_->removeAllDelegates();
    touch_->cancelAllTouches();  // fingers still down must not reach the next scene's handlers
    touch_->setDispatchEvents(true);
    keypad_->removeAllDelegates();
    focus_.clear();
    // Releasing pending objects can autorelease more; drain until quiet.
    for (int i = 0; i < 8 && AutoreleasePool::instance().pending(); ++i) AutoreleasePool::instance().drain();
    pendingEnd_ = false;
    ended_ = false;
    view_ = nullptr;
    animating_ = true;
    frames_ = 0;
    updating_ = false;
    timeScale_ = 1;
}

Node* Director::focusedTarget()
{
    if (!running_ || !focus_.isShown()) return nullptr;
    return focus_.current(running_, *touch_, designRect());
}

} // namespace engine

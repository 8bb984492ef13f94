/*
 * Runs the fade as a scene of its own: onEnter takes the running scene as the outgoing one, tick
 * advances the clock, and visit draws the scene the clock selects with a quad of the fade colour
 * over it. finished_ decides who closes the two scenes: until tick hands them to the Director,
 * onExit and cleanup pass their calls on to them, and afterwards they leave them alone.
 */
#include "engine/director/Transition.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color)
{
    if (!incoming) {
        log("TransitionFade: incoming scene is null");
        return nullptr;
    }
    auto* t = new TransitionFade;
    if (!t->init()) {
        delete t;
        return nullptr;
    }
    // A negative duration becomes 0, which tick and visit treat as complete without dividing by
    // it.
    t->duration_ = std::max(duration, 0.0f);
    t->in_ = incoming;
    incoming->retain();
    t->fadeColor_ = color;
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade()
{
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    out_ = Director::getInstance()->getRunningScene();
    // Holding itself as the outgoing scene would make it retain itself and visit itself without
    // end.
    if (out_ == this) out_ = nullptr;
    if (out_) {
        out_->retain();
        out_->onExitTransitionDidStart();
    }
    in_->onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    // The callback captures a bare this, so onExit has to unschedule it.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, [this](float dt) { tick(dt); });
}

void TransitionFade::tick(float dt)
{
    if (finished_) return;
    elapsed_ += dt;
    // From the frame the incoming scene is drawn alone (visit shows it from halfway).
    if (!incomingShown_ && (duration_ <= 0 || elapsed_ / duration_ >= 0.5f)) {
        incomingShown_ = true;
        in_->onOutgoingSceneGone();
    }
    if (elapsed_ + 1e-6f < duration_) return;
    // Set before the call, so an onExit or cleanup reached from it already leaves both scenes
    // alone.
    finished_ = true;
    Director::getInstance()->finishTransition(this, in_, out_);
}

void TransitionFade::onExit()
{
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    if (!finished_) {
        // Cut short by another scene change: neither scene survives it.
        if (in_ && in_->isRunning()) in_->onExit();
        if (out_ && out_->isRunning()) out_->onExit();
    }
    Scene::onExit();
}

void TransitionFade::cleanup()
{
    if (!finished_) {
        if (in_) in_->cleanup();
        if (out_) out_->cleanup();
    }
    Scene::cleanup();
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parent)
{
    const float p = duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
    Scene* shown = p < 0.5f ? out_ : in_;
    if (shown) shown->visit(renderer, parent);
    // Rises to 1 at the halfway switch, then falls: p = 0.25 gives 0.5 (alpha 128), p = 0.5 gives
    // 1 (alpha 255), p = 0.75 gives 0.5 again.
    const float darkness = p < 0.5f ? p * 2 : (1 - p) * 2;
    QuadCommand q;
    q.local = Rect(0, 0, size_.width, size_.height);
    q.transform = parent;
    q.color = Color4B(fadeColor_.r, fadeColor_.g, fadeColor_.b, uint8_t(std::clamp(darkness, 0.0f, 1.0f) * 255.0f + 0.5f));
    renderer.applyClip(q);
    renderer.drawQuad(q);
}

} // namespace engine

/*
 * Keeps layers registered with the stage's touch and keypad dispatchers while they are running,
 * and draws a layer of one colour as a single quad. The enabled flags record what a layer wants;
 * running_ decides whether a setter registers it at once or leaves that to onEnter. onExit takes
 * the registrations back but keeps the flags, so a layer that enters again gets the same input as
 * before.
 */
#include "engine/nodes/Layer.h"
#include "engine/stage/Stage.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create()
{
    auto* l = new Layer;
    return autoreleased(l, l->init());
}

// The dispatchers hold bare pointers to the layer, so any registration still left must go before
// it is freed. For a layer that is not registered, both calls change nothing.
Layer::~Layer()
{
    Stage* stage = Stage::get();
    stage->getTouchDispatcher()->removeDelegate(this);
    stage->getKeypadDispatcher()->removeDelegate(this);
}

bool Layer::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Stage::get()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher* td = Stage::get()->getTouchDispatcher();
    if (targeted_) td->addTargetedDelegate(this, touchPriority_, swallows_);
    else td->addStandardDelegate(this, touchPriority_);
}

void Layer::setTouchTargeted(int priority, bool swallows)
{
    targeted_ = true;
    touchPriority_ = priority;
    swallows_ = swallows;
    // The old registration has to go first, because the dispatcher ignores a delegate it already
    // has. The new handler starts without claims, so a touch the layer had claimed sends it no
    // more targeted calls.
    if (touchEnabled_ && running_) {
        Stage::get()->getTouchDispatcher()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!running_) return;
    if (enabled) registerWithTouchDispatcher();
    else Stage::get()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled) Stage::get()->getKeypadDispatcher()->addDelegate(this);
    else Stage::get()->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::onEnter()
{
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Stage::get()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    if (touchEnabled_) Stage::get()->getTouchDispatcher()->removeDelegate(this);
    if (keypadEnabled_) Stage::get()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size win = Stage::get()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* l = new LayerColor;
    return autoreleased(l, l->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    // Must follow Layer::init, which sets the content size to the whole window.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world)
{
    QuadCommand q;
    q.local = Rect(0, 0, size_.width, size_.height);
    q.transform = world;
    q.color = Color4B(color_.r, color_.g, color_.b, opacity_);
    renderer.applyClip(q);
    renderer.drawQuad(q);
}

} // namespace engine

/*
 * Layer keeps its touch and keypad settings apart from the registrations they lead to: the setters
 * store the setting and touch the dispatchers only while running_ is set, onEnter registers what
 * is enabled, and onExit withdraws it. LayerColor adds a size and a colour, which draw turns into
 * one quad.
 */
#include "engine/nodes/Layer.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create()
{
    auto* l = new Layer;
    return autoreleased(l, l->init());
}

Layer::~Layer()
{
    // The dispatchers hold plain pointers, so none may outlive the layer. Removing a delegate that
    // is not registered does nothing.
    Director* d = Director::getInstance();
    d->getTouchDispatcher()->removeDelegate(this);
    d->getKeypadDispatcher()->removeDelegate(this);
}

bool Layer::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    if (targeted_) td->addTargetedDelegate(this, touchPriority_, swallows_);
    else td->addStandardDelegate(this, touchPriority_);
}

void Layer::setTouchTargeted(int priority, bool swallows)
{
    targeted_ = true;
    touchPriority_ = priority;
    swallows_ = swallows;
    // The dispatcher ignores a delegate it already has, so the old registration must go first. The
    // new one starts without claims on fingers already down and counts as the latest among equal
    // priorities.
    if (touchEnabled_ && running_) {
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!running_) return;
    if (enabled) registerWithTouchDispatcher();
    else Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled)
{
    // Repeating a setting keeps the layer's place in the keypad order, while turning it off and on
    // again on stage makes it the newest delegate.
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    else Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::onEnter()
{
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    if (touchEnabled_) Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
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
    // Has to follow Layer::init, which sets the size to the window's.
    setContentSize(Size(width, height));
    // The colour is stored in two parts: (255, 0, 0, 128) becomes colour (255, 0, 0) and opacity
    // 128, which draw joins again.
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

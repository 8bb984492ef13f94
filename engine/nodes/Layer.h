#pragma once
// A full-screen node that can take touches and the back key. Its handlers are registered only while
// it is on stage. By default touches arrive in the standard (batch) form; a layer that wants single
// targeted touches calls setTouchTargeted(priority, swallows) or overrides registerWithTouchDispatcher.
#include "engine/nodes/Node.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Targeted registration (lower priority is asked first; default is standard at priority 0).
    void setTouchTargeted(int priority, bool swallows);
    bool isTouchTargeted() const { return targeted_; }
    int getTouchPriority() const { return touchPriority_; }
    bool isSwallowsTouches() const { return swallows_; }
    virtual void registerWithTouchDispatcher();

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool targeted_ = false;
    int touchPriority_ = 0;
    bool swallows_ = false;
};

// A layer filled with one colour (dimming overlays, fades).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& world) override;
};

} // namespace engine

#pragma once
// Fade transition: the outgoing scene fades to black over the first half, the incoming one fades in
// from black over the second. The incoming scene enters when the transition starts, the outgoing one
// leaves when it ends; both run meanwhile and touch input is off.
#include "engine/nodes/Scene.h"

namespace engine {

class TransitionFade : public Scene {
public:
    // duration in seconds; color of the fade (default black).
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B(0, 0, 0));
    ~TransitionFade() override;
    bool isTransition() const override { return true; }

    Scene* incoming() const { return in_; }
    Scene* outgoing() const { return out_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parent) override;

private:
    void tick(float dt);
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    bool incomingShown_ = false;
    Color3B fadeColor_;
};

} // namespace engine

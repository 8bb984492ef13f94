#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Sine-in easing: starts slowly and ends at full speed (progress 1 - cos(t * pi / 2)).
class EaseSineIn : public ActionInterval {
public:
    static EaseSineIn* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<ActionInterval> inner_;
};

} // namespace engine

#pragma once
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Does its work on its first step and hands the whole dt on.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() { done_ = true; }  // done until started
    void startWithTarget(Node* target) override;
    float step(float dt) override;

protected:
    virtual void execute() = 0;
};

} // namespace engine

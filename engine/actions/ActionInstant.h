#pragma once
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Does its work on its first step and hands the whole dt on.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    float step(float dt) override;

protected:
    virtual void execute() = 0;

private:
    bool done_ = true;
};

} // namespace engine

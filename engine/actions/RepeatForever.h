#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action again and again until stopped; never done. An inner action shorter than a
// microsecond runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    unsigned timesDone() const { return count_; }

private:
    RefPtr<ActionInterval> inner_;
    unsigned count_ = 0;
    unsigned starts_ = 0;
};

} // namespace engine

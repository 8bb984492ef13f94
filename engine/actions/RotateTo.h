#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns to an absolute angle the short way round (at most 180 degrees either way).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_ = 0, start_ = 0, diff_ = 0;
};

} // namespace engine

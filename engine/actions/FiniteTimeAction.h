#pragma once
#include "engine/stage/Action.h"

namespace engine {

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;  // seconds
};

} // namespace engine

#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt)
{
    if (done_ || !target_) return dt;
    // Done before the work: a call-back may stop or restart this very action.
    done_ = true;
    execute();
    return dt;
}

} // namespace engine

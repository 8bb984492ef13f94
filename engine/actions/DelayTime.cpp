/*
 * Builds a timed action from a duration and nothing else.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration)
{
    auto* a = new DelayTime;
    a->setDuration(duration);
    return autoreleased(a, true);
}

} // namespace engine

/*
 * Fades a node between the opacity read at the start and a fixed end value.
 */
#include "engine/actions/FadeTo.h"

#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* a = new FadeTo;
    a->setDuration(duration);
    a->to_ = opacity;
    return autoreleased(a, true);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    const float o = lerp(float(from_), float(to_), t);
    // Rounds to nearest instead of cutting off: 255 to 0 at t = 0.5 is 127.5, set as 128.
    target_->setOpacity(uint8_t(std::clamp(std::lround(o), 0L, 255L)));
}

} // namespace engine

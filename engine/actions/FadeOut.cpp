/*
 * Builds a fade whose end opacity is fixed at 0.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    auto* a = new FadeOut;
    a->setDuration(duration);
    a->to_ = 0;
    return autoreleased(a, true);
}

} // namespace engine

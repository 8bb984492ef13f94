/*
 * Builds a fade whose end opacity is fixed at 255.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    auto* a = new FadeIn;
    a->setDuration(duration);
    a->to_ = 255;
    return autoreleased(a, true);
}

} // namespace engine

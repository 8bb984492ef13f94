#pragma once
#include "engine/actions/FadeTo.h"

namespace engine {

// Fades to transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

} // namespace engine

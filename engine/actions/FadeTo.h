#pragma once
#include "engine/actions/ActionInterval.h"

#include <cstdint>

namespace engine {

// Fades from the opacity the node has when the action starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

} // namespace engine

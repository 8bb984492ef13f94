/*
 * Lets its duration pass without changing the node, since update does nothing.
 */
#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

} // namespace engine

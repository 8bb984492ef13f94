/*
 * Instant action: create() makes it, execute() holds its effect.
 */
#pragma once
#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;
};

} // namespace engine

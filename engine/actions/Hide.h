/*
 * Declares an instant action that takes no settings; its effect is in execute().
 */
#pragma once
#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;
};

} // namespace engine

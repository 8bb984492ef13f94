/*
 * Wraps a function without arguments as an instant action; an empty function does nothing when
 * executed.
 */
#pragma once
#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

} // namespace engine

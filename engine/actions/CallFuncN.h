#pragma once
#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Call-back that receives the node running it.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);

protected:
    void execute() override;

private:
    std::function<void(Node*)> fn_;
};

} // namespace engine

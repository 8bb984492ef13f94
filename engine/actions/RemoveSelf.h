#pragma once
#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the node from its parent (with cleanup by default, which also stops this action).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

} // namespace engine

/*
 * Action that turns a node by an angle relative to its rotation at the start.
 */
#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float by_ = 0, start_ = 0;
};

} // namespace engine

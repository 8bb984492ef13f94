/*
 * Moves a node in a straight line from its position at the start to end_, which subclasses may set
 * at start.
 */
#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

} // namespace engine

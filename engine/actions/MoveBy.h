/*
 * A MoveTo that keeps an offset and derives its end point when started.
 */
#pragma once
#include "engine/actions/MoveTo.h"

namespace engine {

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

private:
    Vec2 delta_;
};

} // namespace engine

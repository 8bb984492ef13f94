/*
 * Action that changes a node's X and Y scale over its duration.
 */
#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Set by create(); ScaleBy keeps its factors here.
    float toX_ = 1, toY_ = 1;
    // Set at every start.
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

} // namespace engine

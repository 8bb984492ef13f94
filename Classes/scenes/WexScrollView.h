#pragma once
// The scroll view of the more-games list: a released fling carries the list four times as far as a
// plain scroll view would, so a short flick moves it through several entries.
#include "engine/nodes/ScrollView.h"

class WexScrollView : public engine::ScrollView {
public:
    static constexpr float kFlingFactor = 4.0f;

    // A view of `size` design units over `container`, auto-released; null when it cannot be made.
    static WexScrollView* create(const engine::Size& size, engine::Node* container);

    void touchEnded(engine::Touch* touch) override;
};

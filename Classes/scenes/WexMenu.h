#pragma once
// A menu inside a scrolling list: its item fires only on a tap. When the finger has moved more than
// the drag tolerance between touching and lifting, the touch was a scroll of the list and the menu
// lets go of its item without activating it.
//
// It listens at the menu priority without swallowing, so the list underneath sees the same touch.
#include "engine/nodes/Menu.h"

class WexMenu : public engine::Menu {
public:
    static constexpr float kDragTolerance = 25.0f;  // design units of finger travel that still count as a tap

    // An empty menu; items are added afterwards.
    static WexMenu* create();
    bool init() override;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    engine::Vec2 getTouchBeginPoint() const { return touchBeginPoint; }
    engine::Vec2 getTouchCurrentPoint() const { return touchCurrentPoint; }

private:
    engine::Vec2 touchBeginPoint;
    engine::Vec2 touchCurrentPoint;
};

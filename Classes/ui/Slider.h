#pragma once
// A horizontal slider of 0..100: a groove, a green fill up to the value and a knob. A touch on the
// groove sets the value where it lands and drags it; keys step it by kKeyStep through step() (the
// screen that owns it passes its Left and Right while the focus ring is on it). It is a focusable
// node, so the focus ring reaches it like a button.
//
// The slider's position is the groove's centre, in its parent's design units.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

#include <functional>

class Slider : public engine::Layer {
public:
    static constexpr int kMax = 100;
    static constexpr int kKeyStep = 10;
    static constexpr float kWidth = 400, kHeight = 56;  // the touch area round the groove
    static constexpr float kTravel = 380;               // knob travel, pixels from 0 to 100

    // finished: the touch that moved it has ended, or a key step (a changed value plays its sample
    // then, not on every move).
    using Changed = std::function<void(int value, bool finished)>;
    static Slider* create(int value, Changed changed);
    bool initWithValue(int value, Changed changed);

    int value() const { return value_; }
    void setValue(int value);  // shows it; no callback
    void step(int delta);      // by delta, clamped, with a finished callback when it changed

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override { touchEnded(touch); }

private:
    int valueAt(engine::Vec2 location) const;
    void show();

    int value_ = 0;
    bool dragging_ = false;
    Changed changed_;
    engine::Sprite* fill_ = nullptr;
    engine::Sprite* knob_ = nullptr;
};

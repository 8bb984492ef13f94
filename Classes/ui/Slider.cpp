/*
 * Keeps one whole number and converts it to and from a knob position. Touches and key steps both
 * go through setValue(), which clamps and redraws without a callback; the callers then report the
 * change themselves. A drag runs from touchBegan() through touchMoved() to touchEnded(), with
 * dragging_ set in between.
 */
#include "Classes/ui/Slider.h"

#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

Slider* Slider::create(int value, Changed changed)
{
    auto* s = new Slider;
    return autoreleased(s, s->initWithValue(value, std::move(changed)));
}

bool Slider::initWithValue(int value, Changed changed)
{
    if (!Layer::init()) return false;
    changed_ = std::move(changed);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(kWidth, kHeight));
    setFocusable(true);
    Sprite* track = Sprite::createWithSpriteFrameName("opttrack.png");
    track->setPosition(kWidth / 2, kHeight / 2);
    addChild(track, 0);
    fill_ = Sprite::createWithSpriteFrameName("optfill.png");
    fill_->setAnchorPoint(Vec2(0, 0.5f));
    fill_->setPosition((kWidth - kTravel) / 2, kHeight / 2 - 2);
    addChild(fill_, 1);
    knob_ = Sprite::createWithSpriteFrameName("optknob1.png");
    addChild(knob_, 2);
    // Before the menus (-128): a touch on the groove is the slider's, not a button's behind it.
    setTouchTargeted(-129, true);
    setTouchEnabled(true);
    // Comes after fill_ and knob_ are made, because show() uses both without a check.
    setValue(value);
    return true;
}

void Slider::setValue(int value)
{
    value_ = std::clamp(value, 0, kMax);
    show();
}

void Slider::show()
{
    // Value 25 gives a share of 0.25 and puts the knob at x = 10 + 380 * 0.25 = 105.
    const float share = float(value_) / float(kMax);
    fill_->setScaleX(share);
    fill_->setVisible(value_ > 0);
    knob_->setPosition((kWidth - kTravel) / 2 + kTravel * share, kHeight / 2);
}

void Slider::step(int delta)
{
    // The value is compared after clamping: from 95 a step of 10 reports 100, and another step
    // reports nothing.
    const int before = value_;
    setValue(value_ + delta);
    if (value_ != before && changed_) changed_(value_, true);
}

int Slider::valueAt(Vec2 location) const
{
    // The inverse of show(): local x 105 gives 25. The 10 units at either end, outside the knob's
    // travel, clamp to 0 or 100.
    const Vec2 local = convertToNodeSpace(location);
    const float share = (local.x - (kWidth - kTravel) / 2) / kTravel;
    return int(std::lround(std::clamp(share, 0.0f, 1.0f) * float(kMax)));
}

bool Slider::touchBegan(Touch* touch)
{
    if (!isVisible()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (local.x < 0 || local.y < 0 || local.x > kWidth || local.y > kHeight) return false;
    // Set before touchMoved(), which otherwise ignores the touch; that call moves the knob to
    // where the finger landed.
    dragging_ = true;
    knob_->setDisplayFrameWithName("optknob2.png");
    touchMoved(touch);
    return true;
}

void Slider::touchMoved(Touch* touch)
{
    if (!dragging_) return;
    const int v = valueAt(touch->getLocation());
    if (v == value_) return;
    setValue(v);
    if (changed_) changed_(value_, false);
}

void Slider::touchEnded(Touch* touch)
{
    if (!dragging_) return;
    // Takes in the last position while dragging_ is still true. The finished callback below
    // follows even when the value never changed.
    touchMoved(touch);
    dragging_ = false;
    knob_->setDisplayFrameWithName("optknob1.png");
    if (changed_) changed_(value_, true);
}

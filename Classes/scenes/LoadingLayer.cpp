/*
 * Puts a dimming sheet and a progress bar over the screen and calls the poll function every frame
 * until the layer is taken away.
 */
#include "Classes/scenes/LoadingLayer.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr float kBarWidth = 348;   // the bar picture's width, pixels (jklprossbg2.png)
constexpr float kTroughPad = 10;   // around the bar
}

LoadingLayer* LoadingLayer::create(Poll poll)
{
    auto* l = new LoadingLayer;
    l->poll_ = poll;
    return autoreleased(l, l->init());
}

bool LoadingLayer::init()
{
    if (!Layer::init()) return false;
    addChild(LayerColor::create(Color4B(0, 0, 0, 150)));
    LayerColor* trough = LayerColor::create(Color4B(58, 34, 16, 230), kBarWidth + 2 * kTroughPad, 22 + 2 * kTroughPad);
    // Placed by its lower left corner: 640 - 174 - 10 = 456 and 360 - 11 - 10 = 339, which centres
    // the 368 x 42 trough on the bar.
    trough->setPosition(640 - kBarWidth / 2 - kTroughPad, 360 - 11 - kTroughPad);
    addChild(trough);
    bar_ = ProgressView::create();
    bar_->setPosition(640, 360);
    bar_->setForegroundTexture("jklprossbg2.png");
    bar_->setTotalProgress(1);
    bar_->setCurrentProgress(0);
    addChild(bar_);
    // Before the menus (-128) and the game (-1): nothing beneath takes a touch while it loads.
    setTouchTargeted(-1000, true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

void LoadingLayer::setShare(float share)
{
    share_ = std::clamp(share, 0.0f, 1.0f);
    if (bar_) bar_->setCurrentProgress(share_);
}

void LoadingLayer::update(float)
{
    // Stays the last statement: the poll may remove this layer, so no member should be used after
    // it.
    if (poll_) poll_();
}

#pragma once
// The pause and result screens show the banner and, 81 times in 100, ask the host for its offer
// wall: r is drawn from 1 to 100 and the wall shown when r > 19.
#include "Classes/base/Random.h"
#include "Classes/host/KivBridge.h"

inline void showBannerAndDrawOfferWall()
{
    KivBridge::showBanner();
    const int r = int(random01() * 100 + 1);
    if (r > 19) KivBridge::showOfferWall();
}

#pragma once
// The pause and result screens show the banner and, 81 times in 100, ask the host for its offer
// wall: r is drawn from 1 to 100 and the wall shown when r > 19.
#include "Classes/host/KivBridge.h"

#include <cstdlib>

inline void showBannerAndDrawOfferWall()
{
    KivBridge::showBanner();
    const int r = int(double(lrand48()) * (1.0 / 2147483648.0) * 100 + 1);
    if (r > 19) KivBridge::showOfferWall();
}

#pragma once
// The game's host bridge on the desktop. There is no host activity here, so no banner, offer wall
// or store page: each call only writes one debug line (shown with MARBLE_DEBUG_LOG=1).
#include "Classes/host/HostBridge.h"

namespace desktop {

class DesktopHostBridge final : public HostBridge {
public:
    // canQuit false: a host whose program cannot end itself (a page).
    explicit DesktopHostBridge(bool canQuit = true) : canQuit_(canQuit) {}
    void startBanner() override;
    void showBanner() override;
    void hideBanner() override;
    void showOfferWall() override;
    void showMoreGames(const char* id) override;
    void showMore() override;
    void showInterstitial() override;
    void exit() override;
    void gotoMarket() override;
    void openUrl() override;
    void resetBannerPosition(int position) override;
    bool canQuit() const override { return canQuit_; }

private:
    bool canQuit_;
};

} // namespace desktop

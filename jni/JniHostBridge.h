#pragma once
// The game's host bridge on Android: each call is the host activity's static method
// "CPP_<call name>", made through JavaCalls. Installed by the library-load hook.
#include "Classes/host/HostBridge.h"

class JniHostBridge final : public HostBridge {
public:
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
    // The host's share sheet gets the level file; the phone chooses no files of its own to import.
    void shareLevelFile(const char* path, const char* name) override;
    void importLevelFile() override;
};

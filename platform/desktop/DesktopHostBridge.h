#pragma once
// The game's host bridge on the desktop. There is no host activity here, so no banner, offer wall
// or store page: each call only writes one debug line (shown with MARBLE_DEBUG_LOG=1).
#include "Classes/host/HostBridge.h"

#include <functional>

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
    Controls controls() const override;
    bool hasStore() const override;

    // The window's fullscreen switch, once there is a window (the browser build attaches none).
    void attachFullscreen(std::function<bool()> isOn, std::function<void()> toggle);
    bool hasFullscreen() const override { return bool(isOn_); }
    bool isFullscreen() const override { return isOn_ && isOn_(); }
    void setFullscreen(bool on) override;

    // Level files: the desktop has the command line and dropped files instead, so only the debug
    // line unless the program attaches a way (the browser's download and file chooser).
    void attachLevelFiles(std::function<void(const char* path, const char* name)> share, std::function<void()> import);
    void shareLevelFile(const char* path, const char* name) override;
    void importLevelFile() override;
    bool canImportLevelFiles() const override { return bool(import_); }

private:
    bool canQuit_;
    std::function<bool()> isOn_;
    std::function<void()> toggle_;
    std::function<void(const char*, const char*)> share_;
    std::function<void()> import_;
};

} // namespace desktop

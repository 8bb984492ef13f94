#pragma once
// A host bridge that writes down every call the game makes, in order ("showBanner",
// "showMoreGames:<id>", "resetBannerPosition:<n>"). Installed while it lives; the bridge that was
// installed before comes back when it goes.
#include "Classes/host/HostBridge.h"
#include "Classes/host/KivBridge.h"

#include <string>
#include <vector>

class RecordingHostBridge final : public HostBridge {
public:
    RecordingHostBridge() : previous_(KivBridge::hostBridge()) { KivBridge::setHostBridge(this); }
    ~RecordingHostBridge() override { KivBridge::setHostBridge(previous_); }
    RecordingHostBridge(const RecordingHostBridge&) = delete;
    RecordingHostBridge& operator=(const RecordingHostBridge&) = delete;

    void startBanner() override { calls.push_back("startBanner"); }
    void showBanner() override { calls.push_back("showBanner"); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void showOfferWall() override { calls.push_back("showOfferWall"); }
    void showMoreGames(const char* id) override { calls.push_back(std::string("showMoreGames:") + (id ? id : "(null)")); }
    void showMore() override { calls.push_back("showMore"); }
    void showInterstitial() override { calls.push_back("showInterstitial"); }
    void exit() override { calls.push_back("exit"); }
    void gotoMarket() override { calls.push_back("gotoMarket"); }
    void openUrl() override { calls.push_back("openUrl"); }
    void resetBannerPosition(int position) override
    {
        calls.push_back("resetBannerPosition:" + std::to_string(position));
    }

    int count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;

private:
    HostBridge* previous_;
};

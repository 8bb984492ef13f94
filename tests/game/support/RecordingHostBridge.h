#pragma once
// A host bridge that writes down every call the game makes, in order ("showBanner",
// "showMoreGames:<id>", "resetBannerPosition:<n>"). Installed while it lives; the bridge that was
// installed before comes back when it goes. Given a list of lines, each call is also written there
// as "host call <call>", among the log lines a test reads.
#include "Classes/host/HostBridge.h"
#include "Classes/host/KivBridge.h"

#include <string>
#include <vector>

class RecordingHostBridge final : public HostBridge {
public:
    explicit RecordingHostBridge(std::vector<std::string>* lines = nullptr)
        : previous_(KivBridge::hostBridge()), lines_(lines)
    {
        KivBridge::setHostBridge(this);
    }
    ~RecordingHostBridge() override { KivBridge::setHostBridge(previous_); }
    RecordingHostBridge(const RecordingHostBridge&) = delete;
    RecordingHostBridge& operator=(const RecordingHostBridge&) = delete;

    void startBanner() override { record("startBanner"); }
    void showBanner() override { record("showBanner"); }
    void hideBanner() override { record("hideBanner"); }
    void showOfferWall() override { record("showOfferWall"); }
    void showMoreGames(const char* id) override { record(std::string("showMoreGames:") + (id ? id : "(null)")); }
    void showMore() override { record("showMore"); }
    void showInterstitial() override { record("showInterstitial"); }
    void exit() override { record("exit"); }
    void gotoMarket() override { record("gotoMarket"); }
    void openUrl() override { record("openUrl"); }
    void resetBannerPosition(int position) override
    {
        record("resetBannerPosition:" + std::to_string(position));
    }
    void shareLevelFile(const char* path, const char* name) override
    {
        record(std::string("shareLevelFile:") + (path ? path : "(null)") + ":" + (name ? name : "(null)"));
    }
    void importLevelFile() override { record("importLevelFile"); }
    bool canImportLevelFiles() const override { return imports; }
    bool imports = false;  // true: a host with a file chooser

    bool canQuit() const override { return quits; }
    bool quits = true;  // false: a host whose program cannot end itself
    bool hasStore() const override { return stores; }
    bool stores = true;  // false: a host with no store pages (a browser page)
    Controls controls() const override { return controlsInUse; }

    int count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    Controls controlsInUse = Controls::Touch;  // what controls() reports

private:
    void record(const std::string& call)
    {
        calls.push_back(call);
        if (lines_) lines_->push_back("host call " + call);
    }

    HostBridge* previous_;
    std::vector<std::string>* lines_;
};

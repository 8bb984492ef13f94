#pragma once
// Every host call KivBridge offers, with how a recording bridge writes it down and how a logging
// bridge names it in its line.
#include "Classes/host/KivBridge.h"

#include <functional>
#include <vector>

struct HostCallCase {
    std::function<void()> call;
    const char* recorded;  // as RecordingHostBridge writes it
    const char* named;     // call and argument as a log line names them
};

inline const std::vector<HostCallCase>& hostCallCases()
{
    static const std::vector<HostCallCase> cases = {
        {[] { KivBridge::startBanner(); }, "startBanner", "startBanner()"},
        {[] { KivBridge::showBanner(); }, "showBanner", "showBanner()"},
        {[] { KivBridge::hideBanner(); }, "hideBanner", "hideBanner()"},
        {[] { KivBridge::showOfferWall(); }, "showOfferWall", "showOfferWall()"},
        {[] { KivBridge::showMoreGames("com.dorvika.tilecascade"); }, "showMoreGames:com.dorvika.tilecascade",
         "showMoreGames(com.dorvika.tilecascade)"},
        {[] { KivBridge::showMoreGames(nullptr); }, "showMoreGames:(null)", "showMoreGames((null))"},
        {[] { KivBridge::showMore(); }, "showMore", "showMore()"},
        {[] { KivBridge::showInterstitial(); }, "showInterstitial", "showInterstitial()"},
        {[] { KivBridge::exit(); }, "exit", "exit()"},
        {[] { KivBridge::gotoMarket(); }, "gotoMarket", "gotoMarket()"},
        {[] { KivBridge::openUrl(); }, "openUrl", "openUrl()"},
        {[] { KivBridge::resetBannerPosition(-2); }, "resetBannerPosition:-2", "resetBannerPosition(-2)"},
        {[] { KivBridge::shareLevelFile("/data/levels/dunes.level", "Dunes"); }, "shareLevelFile:/data/levels/dunes.level:Dunes",
         "shareLevelFile(/data/levels/dunes.level)"},
        {[] { KivBridge::importLevelFile(); }, "importLevelFile", "importLevelFile()"},
    };
    return cases;
}

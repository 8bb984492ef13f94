// On the desktop there is no host activity: every bridge call does nothing but write one line.
#include "Classes/host/KivBridge.h"
#include "engine/base/Log.h"
#include "jni/JniHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each void host call is run with no Java VM present, while a log sink gathers what it writes, and
// must leave exactly one line containing the name paired with it in the table. Sink and quiet mode
// are process-wide settings, so they are switched on and off again around each call. Identifier
// lookup is checked apart, because it returns a value instead of reaching for the host.
TEST(KivBridgeDesktop, CallsWithoutJavaVmWriteOneLineEach)
{
    ASSERT_EQ(JniHelper::getJavaVM(), nullptr) << "this program never starts a JVM";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"CPP_startBanner", [] { KivBridge::startBanner(); }},
        {"CPP_showBanner", [] { KivBridge::showBanner(); }},
        {"CPP_hideBanner", [] { KivBridge::hideBanner(); }},
        {"CPP_showOfferWall", [] { KivBridge::showOfferWall(); }},
        {"CPP_showMoreGames", [] { KivBridge::showMoreGames("com.dorvika.tilecascade"); }},
        {"CPP_showMore", [] { KivBridge::showMore(); }},
        {"CPP_showInterstitial", [] { KivBridge::showInterstitial(); }},
        {"CPP_exit", [] { KivBridge::exit(); }},
        {"CPP_gotoMarket", [] { KivBridge::gotoMarket(); }},
        {"CPP_openUrl", [] { KivBridge::openUrl(); }},
        {"CPP_resetBannerPosition", [] { KivBridge::resetBannerPosition(1); }},
    };
    for (const auto& [method, call] : cases) {
        std::vector<std::string> lines;
        engine::setLogQuiet(true);
        engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        call();
        // The sink holds a reference to this round's `lines`, so it must go before the vector
        // does, and before the ASSERT below, which leaves the test at once on failure.
        engine::setLogSink({});
        engine::setLogQuiet(false);
        ASSERT_EQ(lines.size(), 1u) << method;
        EXPECT_NE(lines[0].find(method), std::string::npos) << lines[0];
    }
}

TEST(KivBridgeDesktop, IdentifiersNeedNoHost)
{
    EXPECT_EQ(KivBridge::getID(65561), "play");
    EXPECT_EQ(KivBridge::getID(65573), "pub-5318270946");
    EXPECT_EQ(KivBridge::getID(12), "ERROR:OOPS!empty");
}

} // namespace

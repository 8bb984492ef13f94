// On the desktop the host calls show nothing: each writes one debug line, off the console unless
// debug output is on.
#include "platform/desktop/DesktopHostBridge.h"

#include "Classes/host/KivBridge.h"
#include "game/support/HostCallCases.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DesktopHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // KivBridge is given the address of a member of this fixture, so TearDown has to take it
        // back before the fixture is destroyed.
        KivBridge::setHostBridge(&bridge);
        debugWas = engine::isDebugLogEnabled();
        engine::setDebugLogEnabled(false);
        // The sink captures this fixture too, and TearDown clears it for the same reason.
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override
    {
        engine::setLogSink({});
        engine::setDebugLogEnabled(debugWas);
        KivBridge::setHostBridge(nullptr);
    }
    desktop::DesktopHostBridge bridge;
    bool debugWas = false;
    std::vector<std::string> lines;
};

TEST_F(DesktopHostBridgeTest, everyCallWritesOneDebugLineNamingItAndNothingOnTheConsole)
{
    for (const HostCallCase& c : hostCallCases()) {
        // Emptied for each case, so the count of one below belongs to this call alone.
        lines.clear();
        testing::internal::CaptureStderr();
        c.call();
        // The capture is closed before the first ASSERT, which would otherwise leave stderr
        // redirected when it returns early.
        const std::string console = testing::internal::GetCapturedStderr();
        ASSERT_EQ(lines.size(), 1u) << c.named;
        EXPECT_NE(lines[0].find(std::string("desktop: host call ") + c.named), std::string::npos) << lines[0];
        EXPECT_EQ(console, "") << c.named;
    }
}

TEST_F(DesktopHostBridgeTest, withDebugOutputOnTheLineReachesTheConsole)
{
    // Overrides the false from SetUp; TearDown restores the value found before the test, not this
    // one.
    engine::setDebugLogEnabled(true);
    testing::internal::CaptureStderr();
    KivBridge::showMoreGames("com.dorvika.tilecascade");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("desktop: host call showMoreGames(com.dorvika.tilecascade)"), std::string::npos) << console;
}

} // namespace

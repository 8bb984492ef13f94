// KivBridge hands every host call to the installed bridge; with none installed a call only writes
// one debug line.
#include "Classes/host/KivBridge.h"
#include "game/support/HostCallCases.h"
#include "game/support/RecordingHostBridge.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Host calls are checked on both routes: to an installed RecordingHostBridge, which stores them in
// its `calls`, or to the log when none is installed. The fixture gathers log lines in `lines` for
// the length of a test and puts the log settings back afterwards. A recording bridge installs
// itself for its own lifetime, so the scope of the local variable decides where a call goes. The
// shared case table pairs each call with the text a bridge records and the name its log line must
// contain.
class KivBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(KivBridge::hostBridge(), nullptr) << "the game tests install no bridge of their own";
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override
    {
        // The sink captured `this`; left in place, it would write into a destroyed fixture on the
        // next log line.
        engine::setLogSink({});
        engine::setLogQuiet(false);
    }
    std::vector<std::string> lines;
};

TEST_F(KivBridgeTest, installedBridgeReceivesEveryCallInOrderAndNothingIsLogged)
{
    RecordingHostBridge host;
    ASSERT_EQ(KivBridge::hostBridge(), &host);
    std::vector<std::string> expected;
    for (const HostCallCase& c : hostCallCases()) {
        c.call();
        expected.push_back(c.recorded);
    }
    // Twice round, so that order is not confused with a set.
    for (auto it = hostCallCases().rbegin(); it != hostCallCases().rend(); ++it) {
        // The second round runs backwards: cases A, B, C must be recorded as A B C C B A, which a
        // bridge that sorted or dropped repeats would not give.
        it->call();
        expected.push_back(it->recorded);
    }
    EXPECT_EQ(host.calls, expected);
    // The message is built on failure alone, so `front()` is not reached while the list is empty.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(KivBridgeTest, withoutABridgeEachCallWritesOneDebugLineNamingIt)
{
    for (const HostCallCase& c : hostCallCases()) {
        lines.clear();
        c.call();
        // This has to be an ASSERT, since the checks below read `lines[0]`.
        ASSERT_EQ(lines.size(), 1u) << c.recorded;
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("no host bridge"), std::string::npos) << lines[0];
    }
}

// Debug lines stay off the console unless debug output is on: a run without a host stays quiet.
TEST_F(KivBridgeTest, withoutABridgeNothingReachesTheConsole)
{
    // The debug switch outlives this test, so its earlier value is kept and put back after the
    // calls.
    const bool debugWas = engine::isDebugLogEnabled();
    engine::setDebugLogEnabled(false);
    // SetUp turned quiet mode on; it is lifted here so that an empty console is owed to the debug
    // switch and not to quiet mode.
    engine::setLogQuiet(false);
    testing::internal::CaptureStderr();
    for (const HostCallCase& c : hostCallCases()) c.call();
    const std::string console = testing::internal::GetCapturedStderr();
    engine::setDebugLogEnabled(debugWas);
    EXPECT_EQ(console, "");
    EXPECT_EQ(lines.size(), hostCallCases().size()) << "the lines still reach the log sink";
}

// Bridges nest: destroying the inner one brings back the outer, and destroying the outer leaves
// none. They must therefore be destroyed in the reverse order of their creation, as scopes do.
// That `outer.calls` holds just "hideBanner" also shows that the inner bridge did not pass its
// call on.
TEST_F(KivBridgeTest, removingTheBridgeGoesBackToTheDefault)
{
    {
        RecordingHostBridge outer;
        {
            RecordingHostBridge inner;
            KivBridge::showBanner();
            EXPECT_EQ(inner.calls, std::vector<std::string>{"showBanner"});
        }
        EXPECT_EQ(KivBridge::hostBridge(), &outer);
        KivBridge::hideBanner();
        EXPECT_EQ(outer.calls, std::vector<std::string>{"hideBanner"});
    }
    EXPECT_EQ(KivBridge::hostBridge(), nullptr);
    lines.clear();
    KivBridge::showOfferWall();
    EXPECT_EQ(lines.size(), 1u);
}

TEST(KivBridgeIdentifiers, needNoHost)
{
    EXPECT_EQ(KivBridge::getID(65561), "play");
    EXPECT_EQ(KivBridge::getID(65573), "pub-5318270946");
    EXPECT_EQ(KivBridge::getID(12), "ERROR:OOPS!empty");
}

} // namespace

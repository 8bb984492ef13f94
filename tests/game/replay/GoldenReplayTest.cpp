// The golden plays (tests/golden) come to their recorded end in this build: result, score, frame
// and the game's state. The browser and phone builds check the same list the same way.
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/GoldenPlays.h"
#include "support/TempResourceRoot.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/resources/UserDefault.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace {

const std::string kGoldenDir = std::string(MARBLE_SOURCE_DIR) + "/tests/golden";

class GoldenReplayTest : public TempResourceRoot {
protected:
    void SetUp() override
    {
        TempResourceRoot::SetUp();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(dir + "/UserDefault.xml");
        engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    }
    void TearDown() override
    {
        LevelManager::purgeLevelManager();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::Audio::destroyInstance();
        TempResourceRoot::TearDown();
    }
};

TEST_F(GoldenReplayTest, EveryGoldenPlayComesToItsRecordedEnd)
{
    std::ifstream in(kGoldenDir + "/plays.txt");
    ASSERT_TRUE(in) << kGoldenDir << "/plays.txt is missing";
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<GoldenPlay> plays;
    std::string error;
    ASSERT_TRUE(readGoldenPlays(text.str(), plays, error)) << error;
    ASSERT_GE(plays.size(), 5u);
    bool won = false, lost = false;
    for (const GoldenPlay& play : plays) {
        ReplayEnd actual;
        const bool same = checkGoldenPlay(play, kGoldenDir, actual, error);
        ASSERT_TRUE(error.empty()) << play.name << ": " << error;
        EXPECT_TRUE(same) << "golden play " << play.name << " came to\n    " << actual.toText() << "\nrecorded as\n    "
                          << (play.recorded ? play.end.toText() : "(nothing)")
                          << "\nIf a rule of the game changed on purpose, record the plays again with "
                             "tools/golden/record.sh, look at git diff tests/golden and commit it.";
        won |= actual.result == Replay::Result::Won;
        lost |= actual.result == Replay::Result::Lost;
    }
    EXPECT_TRUE(won && lost) << "the set should hold a won and a lost play";
}

TEST(GoldenPlayList, LinesReadBackAsWrittenAndBadOnesAreNamed)
{
    GoldenPlay p;
    p.name = "l05-expert";
    p.level = 5;
    p.skill = "expert";
    p.seed = 12;
    p.limit = 600;
    std::vector<GoldenPlay> read;
    std::string error;
    ASSERT_TRUE(readGoldenPlays("# comment\n\n" + p.toLine() + "\n", read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].recorded);
    p.recorded = true;
    p.end = {Replay::Result::Lost, 550, 4890, 0xc9be7383ec5007f1ull};
    read.clear();
    ASSERT_TRUE(readGoldenPlays(p.toLine(), read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].toLine(), p.toLine());
    EXPECT_EQ(read[0].end, p.end);

    for (const char* bad : {"l01 1 expert 1 21600", "l01 1 expert one 21600 :", "l01 1 expert 1 21600 : drawn 1 2 3",
                            "l01 1 expert 1 21600 : won 1 2", "l01 1 expert 1 21600 7 : won 1 2 3"}) {
        SCOPED_TRACE(bad);
        read.clear();
        error.clear();
        EXPECT_FALSE(readGoldenPlays(std::string("# ok\n") + bad + "\n", read, error));
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

} // namespace

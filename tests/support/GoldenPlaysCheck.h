#pragma once
// The golden plays (tests/golden) played in this process, for every build that can run them here:
// a stage with no pictures or sounds and the profile in a folder of its own, and the check of the
// whole list, its failure saying what came out and how to record the plays again.
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/GoldenPlays.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline std::string goldenPlaysDir() { return std::string(MARBLE_SOURCE_DIR) + "/tests/golden"; }

class GoldenPlayStage {
public:
    GoldenPlayStage()
    {
        char tmpl[] = "/tmp/golden_plays_XXXXXX";
        if (mkdtemp(tmpl)) dir_ = tmpl;
        previousRoot_ = engine::FileUtils::getInstance()->resourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(dir_);
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(dir_ + "/UserDefault.xml");
        engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
        engine::setLogQuiet(true);
    }
    ~GoldenPlayStage()
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::Audio::destroyInstance();
        engine::setLogQuiet(false);
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    GoldenPlayStage(const GoldenPlayStage&) = delete;
    GoldenPlayStage& operator=(const GoldenPlayStage&) = delete;
    bool ready() const { return !dir_.empty(); }

private:
    std::string dir_, previousRoot_;
};

// Plays every golden play and expects its recorded end; `build` names the build in the messages.
inline void expectGoldenPlays(const std::string& build)
{
    GoldenPlayStage stage;
    ASSERT_TRUE(stage.ready());
    const std::string dir = goldenPlaysDir();
    std::ifstream in(dir + "/plays.txt");
    ASSERT_TRUE(in) << dir << "/plays.txt is missing";
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<GoldenPlay> plays;
    std::string error;
    ASSERT_TRUE(readGoldenPlays(text.str(), plays, error)) << error;
    ASSERT_GE(plays.size(), 5u);
    bool won = false, lost = false;
    for (const GoldenPlay& play : plays) {
        ReplayEnd actual;
        const bool same = checkGoldenPlay(play, dir, actual, error);
        ASSERT_TRUE(error.empty()) << play.name << ": " << error;
        EXPECT_TRUE(same) << "golden play " << play.name << " (" << build << " build) came to\n    " << actual.toText()
                          << "\nrecorded as\n    " << (play.recorded ? play.end.toText() : "(nothing)")
                          << "\nIf a rule of the game changed on purpose, record the plays again with "
                             "tools/golden/record.sh, look at git diff tests/golden and commit it.";
        won |= actual.result == Replay::Result::Won;
        lost |= actual.result == Replay::Result::Lost;
    }
    EXPECT_TRUE(won && lost) << "the set should hold a won and a lost play";
}

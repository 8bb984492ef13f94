// A level played in the paced window loop, with stalls that make it catch up, and its replay played
// headless come to the same game state at the same frame: a frame is a frame whether it was shown,
// caught up or run without a window.
#include "Classes/autoplay/AutoplayDriver.h"
#include "Classes/base/Random.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/HeadlessReplay.h"
#include "Classes/replay/ReplayRecorder.h"
#include "Classes/scenes/GameLayer.h"
#include "platform/desktop/DesktopApp.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class PacedReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::setLogQuiet(true);  // the level's missing pictures, a line each
        char tmpl[] = "/tmp/paced_replay_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::Director::getInstance()->reset();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(dir_ + "/UserDefault.xml");
        engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
        KivUserDefaultManager::purgeKivUserDefaultManager();
    }
    void TearDown() override
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::Audio::destroyInstance();
        std::filesystem::remove_all(dir_);
        engine::setLogQuiet(false);
    }

    std::string dir_;
};

TEST_F(PacedReplayTest, AWindowedPlayWithCatchUpStepsEndsWhereItsReplayEndsHeadless)
{
    constexpr int kFrames = 1200;
    desktop::Options options;
    options.frames = kFrames;
    desktop::DesktopApp app(options);
    ASSERT_TRUE(app.init());
    engine::Director* d = engine::Director::getInstance();
    sharedKivUserDefaultManager()->soundEffectOn = false;

    ReplayRecorder recorder("expert");
    recorder.attach(*d);
    AutoplayDriver autoplay(*skillByName("expert"), 5);
    autoplay.start(*d);
    setNextLevelSeed(2024);
    engine::Scene* scene = GameLayer::sceneForLevel(1);
    engine::RefPtr<GameLayer> layer(static_cast<GameLayer*>(scene->getChildren()[0]));
    d->runWithScene(scene);

    // A pass per interval, and every 50th one late by a few frames, so the loop catches up.
    const double dt = d->getAnimationInterval();
    double now = 100;
    desktop::DesktopApp::Pass pass = desktop::DesktopApp::Pass::Drawn;
    for (int k = 0; k < 4 * kFrames && pass != desktop::DesktopApp::Pass::Ended; ++k) {
        now += k % 50 == 49 ? 3.5 * dt : dt;
        pass = app.runPass(now);
    }
    ASSERT_EQ(pass, desktop::DesktopApp::Pass::Ended);
    EXPECT_EQ(app.steppedFrames(), unsigned(kFrames));
    EXPECT_LT(app.presentedFrames(), unsigned(kFrames)) << "no pass caught up: the test shows nothing";
    ASSERT_FALSE(layer->isLevelOver()) << "the level should still be on at the limit";
    const Replay recorded = recorder.current();
    const std::uint64_t windowed = gameStateHash(*layer);
    const int score = layer->currentScore;
    autoplay.stop();
    recorder.detach();
    ASSERT_GT(recorded.events.size(), 4u) << "the computer player should have shot";
    ASSERT_GT(score, 0);
    layer = nullptr;

    const ReplayEnd headless = playReplayHeadless(recorded, recorded.frames);
    EXPECT_EQ(headless.result, Replay::Result::Unfinished);
    EXPECT_EQ(headless.frames, recorded.frames);
    EXPECT_EQ(headless.score, score);
    EXPECT_EQ(headless.state, windowed);
}

} // namespace

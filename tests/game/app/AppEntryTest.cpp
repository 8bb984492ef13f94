/*
 * Drives the application's entry functions the way a platform shell would and checks what they
 * leave in the engine's shared objects. Each test creates a surface, which starts the application,
 * and some then step the director once so that the first scene becomes the running one. Settings
 * that the start reads, such as the start level or stored volumes, must be in place before that
 * call. Since director, audio, profile and settings store are shared by the whole process, the
 * fixture gives each test a fresh settings file and a recording audio backend, and takes
 * everything down afterwards.
 */
#include "Classes/app/AppEntry.h"

#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LevelSelectLayer.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace engine;

namespace {

class AppEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogQuiet(true);
        // The process id in the name keeps test programs running at the same time off each other's
        // file, and removing a leftover file makes the profile start fresh.
        store = std::filesystem::temp_directory_path() / ("appentry-" + std::to_string(::getpid()) + ".xml");
        std::filesystem::remove(store);
        UserDefault::getInstance()->setFilePath(store.string());
        auto backend = std::make_unique<NullAudioBackend>();
        // Keep the plain pointer before the move: Audio owns the backend from then on, so this
        // pointer is good only until Audio is destroyed in TearDown.
        audio = backend.get();
        Audio::getInstance()->setBackend(std::move(backend));
    }
    void TearDown() override
    {
        // The application ends first, while the director, profile and audio it was started with
        // still exist.
        appentry::shutdown();
        Director::getInstance()->reset();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        UserDefault::destroyInstance();
        Audio::destroyInstance();
        // The tests register their observers with the fixture as target, so this one call drops
        // them along with their references to the test's local counters.
        NotificationCenter::getInstance()->removeAllObservers(this);
        std::filesystem::remove(store);
        setLogQuiet(false);
    }
    std::filesystem::path store;
    NullAudioBackend* audio = nullptr;
};

TEST_F(AppEntryTest, firstSurfaceStartsTheAppLaterOnesOnlyRestoreTheDevice)
{
    int foregroundNotes = 0;
    NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground", [&](Ref*) { ++foregroundNotes; });
    appentry::surfaceCreated(1920, 1080);
    Director* d = Director::getInstance();
    ASSERT_NE(d->getOpenGLView(), nullptr);
    EXPECT_EQ(d->getFrameSize(), Size(1920, 1080));
    EXPECT_EQ(d->getWinSize(), Size(1280, 720));
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(d->isDisplayStats());
    d->step(1.0f / 60);
    Scene* first = d->getRunningScene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(foregroundNotes, 0);

    // A second surface without a shutdown in between stands for a lost and recreated one: the same
    // scene must survive, and the foreground note comes once, from this call and not from the
    // first.
    appentry::surfaceCreated(1920, 1080);
    d->step(1.0f / 60);
    EXPECT_EQ(d->getRunningScene(), first);  // the start hook did not run again
    EXPECT_EQ(foregroundNotes, 1);
}

TEST_F(AppEntryTest, backgroundAndForegroundPauseAndResumeMusicOnlyWhenMusicIsOn)
{
    appentry::surfaceCreated(1280, 720);
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        sharedKivUserDefaultManager()->musicOn = musicOn;
        // Played directly through Audio, so music runs even in the round with the switch off;
        // there the backend must still say Playing after enterBackground, which shows that no
        // pause was sent.
        Audio::getInstance()->playBackgroundMusic("sound/bgsnd.mp3", true);
        appentry::enterBackground();
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        EXPECT_EQ(audio->musicState(), musicOn ? NullAudioBackend::MusicState::Paused : NullAudioBackend::MusicState::Playing);
        appentry::enterForeground();
        EXPECT_TRUE(Director::getInstance()->isAnimating());
        EXPECT_EQ(audio->musicState(), NullAudioBackend::MusicState::Playing);
    }
}

TEST_F(AppEntryTest, aStartLevelFromOutsideOpensOnlyWhenTheProfileHasItOpenElseItsThemesLevelGrid)
{
    struct Row {
        int level;
        bool onlyOpen;
        bool game;  // else the level grid
        int theme;
    };
    // A fresh profile has level 1 open.
    const Row rows[] = {{1, true, true, 1}, {15, true, false, 2}, {44, true, false, 5}, {15, false, true, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        appentry::setStartLevel(row.level, row.onlyOpen);
        appentry::surfaceCreated(1280, 720);
        Director::getInstance()->step(1.0f / 60);
        Scene* first = Director::getInstance()->getRunningScene();
        ASSERT_NE(first, nullptr);
        ASSERT_FALSE(first->getChildren().empty());
        Node* layer = first->getChildren().front();
        EXPECT_EQ(dynamic_cast<GameLayer*>(layer) != nullptr, row.game);
        EXPECT_EQ(dynamic_cast<LevelSelectLayer*>(layer) != nullptr, !row.game);
        EXPECT_EQ(sharedKivUserDefaultManager()->currentTheme, row.theme);
        // Ends this row's application so that the next surfaceCreated is a first start again and
        // reads the new start level.
        appentry::shutdown();
        Director::getInstance()->reset();
        KivUserDefaultManager::purgeKivUserDefaultManager();
    }
    // TearDown leaves the start level alone, so it is cleared here for the tests that follow.
    appentry::setStartLevel(0);
}

TEST_F(AppEntryTest, backgroundStopsEveryEffectAndTellsTheScenes)
{
    appentry::surfaceCreated(1280, 720);
    int notes = 0;
    NotificationCenter::getInstance()->addObserver(this, kEnterBackgroundNotification, [&](Ref*) { ++notes; });
    Audio::getInstance()->playEffect("sound/btnsnd.mp3");
    appentry::enterBackground();
    EXPECT_EQ(notes, 1);
    const auto& calls = audio->calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const NullAudioBackend::Call& c) { return c.kind == NullAudioBackend::Call::Kind::StopAllEffects; }),
              1);
    appentry::enterForeground();
}

// The stored volumes reach the mixer when the game starts (a switch that is off as volume 0).
TEST_F(AppEntryTest, theStartHandsTheStoredVolumesToTheMixer)
{
    // Volumes are stored as percentages, so 40 is expected as 0.4, while the effects' 70 gives way
    // to the switch and becomes 0.
    UserDefault::getInstance()->setIntegerForKey("music_volume", 40);
    UserDefault::getInstance()->setIntegerForKey("effects_volume", 70);
    UserDefault::getInstance()->setBoolForKey("eweqq", false);  // effects switched off
    UserDefault::getInstance()->flush();
    appentry::surfaceCreated(1280, 720);
    EXPECT_FLOAT_EQ(Audio::getInstance()->getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Audio::getInstance()->getEffectsVolume(), 0);
}

} // namespace

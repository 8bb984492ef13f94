// The desktop program's start level: the application opens that level's game scene at once, and a
// level still in play when the application ends is torn down with it.
#include "Classes/app/AppEntry.h"

#include "Classes/scenes/GameLayer.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

class StartLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogQuiet(true);
        setLogSink([this](const std::string& line) { lines.push_back(line); });
        store = std::filesystem::temp_directory_path() / ("startlevel-" + std::to_string(::getpid()) + ".xml");
        std::filesystem::remove(store);
        UserDefault::destroyInstance();
        UserDefault::getInstance()->setFilePath(store.string());
    }
    void TearDown() override
    {
        appentry::shutdown();
        appentry::setStartLevel(0);
        LevelManager::purgeLevelManager();
        Director::getInstance()->reset();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        UserDefault::destroyInstance();
        Audio::destroyInstance();
        std::filesystem::remove(store);
        setLogSink({});
        setLogQuiet(false);
    }
    int linesNaming(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::filesystem::path store;
    std::vector<std::string> lines;
};

TEST_F(StartLevelTest, theStartLevelOpensItsGameSceneAndEndsWithTheApplication)
{
    appentry::setStartLevel(23);
    appentry::surfaceCreated(1280, 720);
    Director* d = Director::getInstance();
    for (int i = 0; i < 120; ++i) d->step(1.0f / 60);
    Scene* s = d->getRunningScene();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getChildrenCount(), 1u);
    auto* game = dynamic_cast<GameLayer*>(s->getChildren()[0]);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 23);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentTheme, 3);
    EXPECT_EQ(LevelManager::sharedLevelManager()->gameLayer, game);

    // The level is still in play (its ticks are scheduled) when the application goes.
    appentry::shutdown();
    EXPECT_EQ(linesNaming("~LevelManager called"), 1);
    d->reset();  // once crashed on the level manager's leftover per-frame step
}

} // namespace

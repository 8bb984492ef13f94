// --level N reaches the application through the entry path: the start hook puts the level and the
// theme that holds it into the profile, where the game scene will read them.
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/app/AppEntry.h"

#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

TEST(StartLevel, SetsTheLevelAndItsThemeInTheProfile)
{
    setLogQuiet(true);
    const auto store = std::filesystem::temp_directory_path() / ("start-level-" + std::to_string(getpid()) + ".xml");
    const struct {
        int level;
        int currentLevel, currentTheme;
    } cases[] = {
        {0, 1, 1},  // not given: the profile's own start (the highest unlocked level, here 1)
        {1, 1, 1},   {10, 10, 1}, {11, 11, 2}, {13, 13, 2}, {31, 31, 4},
        {40, 40, 4}, {41, 41, 4}, {48, 48, 4},  // past the selection screens: still theme 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        std::filesystem::remove(store);
        UserDefault::getInstance()->setFilePath(store.string());
        appentry::setStartLevel(c.level);
        appentry::surfaceCreated(1280, 720);
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        EXPECT_EQ(profile->currentLevel, c.currentLevel);
        EXPECT_EQ(profile->currentTheme, c.currentTheme);
        EXPECT_EQ(profile->getSmallLevel(), 1);  // choosing where to start unlocks nothing
        appentry::shutdown();
        appentry::setStartLevel(0);
        Director::getInstance()->reset();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        UserDefault::destroyInstance();
    }
    std::filesystem::remove(store);
    setLogQuiet(false);
}

} // namespace

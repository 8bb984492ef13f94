// A level file opened from outside the game (dropped on the desktop window): kept among the
// player's own levels and played at once in the file level's slot; a file that cannot be played
// changes nothing and says why.
#include "Classes/app/AppEntry.h"
#include "Classes/level/MyLevels.h"
#include "game/scenes/MenuScreensFixture.h"

#include <fstream>

namespace {

class OpenLevelFileTest : public MenuScreensFixture {};

TEST_F(OpenLevelFileTest, APlayableFileIsKeptAndPlayedABadOneChangesNothing)
{
    const std::string bad = dir + "/bad.level", good = dir + "/good.level";
    std::ofstream(bad) << "<level format=\"3\"/>";
    std::string error;
    ASSERT_TRUE(saveLevelFile(good, builtInLevelFile(9), error)) << error;
    show(Screen::Welcome);

    EXPECT_FALSE(appentry::openLevelFile(bad, error));
    EXPECT_NE(error.find("line 1: level format: format 3"), std::string::npos) << error;
    EXPECT_FALSE(SceneFlow::isChanging());
    EXPECT_TRUE(MyLevels(MyLevels::defaultFolder()).list().empty());

    ASSERT_TRUE(appentry::openLevelFile(good, error)) << error;
    EXPECT_TRUE(SceneFlow::isChanging());
    stepSeconds(1.0f);
    EXPECT_NE(layerOnStage<GameLayer>(), nullptr);
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    EXPECT_EQ(profile->currentLevel, kFileLevel);
    EXPECT_EQ(profile->currentTheme, 1);
    EXPECT_EQ(levelRow(kFileLevel).controlPointCount, levelRow(9).controlPointCount);
    const std::vector<MyLevel> kept = MyLevels(MyLevels::defaultFolder()).list();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].file, "level-9.level");
}

} // namespace

// The computer player driving the program: it plays level 1, and on the won screen taps Next, which
// brings the game scene of level 2, as a person watching would see it.
#include "Classes/autoplay/AutoplayDriver.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/LevelSelectLayer.h"
#include "game/scenes/MenuScreensFixture.h"

#include <string>
#include <vector>

namespace {

class AutoplayDriverTest : public ScreensFixture {};

template <class T>
bool showing()
{
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    if (!s) return false;
    for (engine::Node* c : s->getChildren())
        if (dynamic_cast<T*>(c)) return true;
    return false;
}

TEST_F(AutoplayDriverTest, playsLevelOneThenTapsNextIntoLevelTwo)
{
    sharedKivUserDefaultManager()->soundEffectOn = false;
    startGame(1, 1);
    AutoplayDriver driver(*skillByName("expert"), 3);
    driver.start(*engine::Director::getInstance());
    bool sawWonScreen = false;
    int frame = 0;
    for (; frame < 60 * 60 * 5 && driver.levelsPlayed() < 2; ++frame) {
        step();
        sawWonScreen |= showing<LayerLevelWin>();
    }
    EXPECT_TRUE(sawWonScreen) << "after " << frame << " frames";
    EXPECT_EQ(driver.levelsPlayed(), 2);
    EXPECT_TRUE(showing<GameLayer>());
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 2);
    EXPECT_GT(driver.player().shots(), 30);
    driver.stop();
}

} // namespace

namespace {

class AutoplayThroughTheMenusTest : public MenuScreensFixture {};

// After the tenth level Next opens the theme selection: the computer player taps the new theme's
// card, then level 11 on the grid, and plays it to its won screen.
TEST_F(AutoplayThroughTheMenusTest, reachesTheWonScreenOfLevelElevenThroughTheThemeSelection)
{
    sharedKivUserDefaultManager()->soundEffectOn = false;
    sharedKivUserDefaultManager()->saveSmallLevel(10);
    startGame(10, 1);
    AutoplayDriver driver(*skillByName("expert"), 5);
    driver.start(*engine::Director::getInstance());
    std::vector<std::string> seen;
    auto note = [&seen](const char* name) {
        if (seen.empty() || seen.back() != name) seen.push_back(name);
    };
    for (int frame = 0; frame < 60 * 60 * 10 && !(driver.levelsPlayed() == 2 && showing<LayerLevelWin>()); ++frame) {
        step();
        if (showing<GameLayer>()) note("game");
        else if (showing<LayerLevelWin>()) note("won");
        else if (showing<LayerLevelFailed>()) note("failed");
        else if (showing<LayerThemeSelect>()) note("themes");
        else if (showing<LevelSelectLayer>()) note("levels");
    }
    ASSERT_TRUE(showing<LayerLevelWin>());
    EXPECT_EQ(driver.levelsPlayed(), 2);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 12);
    // Failed tries of a level come back to it through Retry; the way on is always the same.
    std::vector<std::string> way;
    for (const std::string& s : seen)
        if (s != "failed" && (way.empty() || way.back() != s)) way.push_back(s);
    EXPECT_EQ(way, (std::vector<std::string>{"game", "won", "themes", "levels", "game", "won"}));
    EXPECT_FALSE(driver.done());
    driver.stop();
}

// The won screen of the last level ends the computer player's game: it says so once and taps
// nothing more.
TEST_F(AutoplayThroughTheMenusTest, theLastLevelsWonScreenIsTheEndOfTheGame)
{
    sharedKivUserDefaultManager()->soundEffectOn = false;
    sharedKivUserDefaultManager()->saveSmallLevel(48);
    startGame(48, 4);
    AutoplayDriver driver(*skillByName("expert"), 5);
    int doneCalls = 0;
    driver.onDone = [&doneCalls](const AutoplayDriver&) { ++doneCalls; };
    driver.start(*engine::Director::getInstance());
    int frame = 0;
    for (; frame < 60 * 60 * 20 && !driver.done(); ++frame) step();
    ASSERT_TRUE(driver.done()) << "after " << frame << " frames";
    for (int i = 0; i < 600; ++i) step();
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(showing<LayerLevelWin>());
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 1);
    driver.stop();
}

} // namespace

namespace {

// A level paused from outside (the window left the front) does not stop the computer player: it
// presses Resume on the pause panel and plays the level on.
TEST_F(AutoplayDriverTest, resumesALevelPausedFromOutside)
{
    sharedKivUserDefaultManager()->soundEffectOn = false;
    startGame(1, 1);
    AutoplayDriver driver(*skillByName("expert"), 3);
    driver.start(*engine::Director::getInstance());
    step(120);
    engine::Director::getInstance()->getInputQueue()->controlPressed(engine::Control::Interrupt);
    step();
    ASSERT_EQ(manager()->gameStatus, LevelManager::Paused);
    ASSERT_TRUE(game->pauseLayer);
    const int shotsBefore = driver.player().shots();
    step(int(AutoplayDriver::kScreenWait * 60) + 5);
    EXPECT_NE(manager()->gameStatus, LevelManager::Paused);
    EXPECT_FALSE(game->pauseLayer);
    step(600);
    EXPECT_GT(driver.player().shots(), shotsBefore);
    driver.stop();
}

} // namespace

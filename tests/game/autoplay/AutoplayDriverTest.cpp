// The computer player driving the program: it plays level 1, and on the won screen taps Next, which
// brings the game scene of level 2, as a person watching would see it.
#include "Classes/autoplay/AutoplayDriver.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "game/scenes/ScreensFixture.h"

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

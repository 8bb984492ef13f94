// The menus with the keyboard alone, through the director's input queue as the platform delivers
// keys: the focus comes up on the welcome menu's Play, walks to the theme card and the level grid,
// and each press leads where a tap on that button leads. Over a dialog only its buttons count.
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerExitGame.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/LayerWelcome.h"
#include "Classes/scenes/LevelSelectLayer.h"
#include "Classes/level/MyLevels.h"
#include "game/scenes/MenuScreensFixture.h"

#include "engine/nodes/MenuFocus.h"

using namespace engine;

namespace {

class KeyboardFlowTest : public MenuScreensFixture {
protected:
    static void key(Control c)
    {
        InputQueue* input = Director::getInstance()->getInputQueue();
        input->controlPressed(c);
        input->controlReleased(c);
        step();
    }
    static Vec2 focusedCentre()
    {
        Director* d = Director::getInstance();
        Node* n = d->getMenuFocus()->current(d->getRunningScene(), *d->getTouchDispatcher(), Rect(0, 0, 1280, 720));
        return n ? MenuFocus::centreOf(n) : Vec2(-1, -1);
    }
    template <class T>
    static bool onStage()
    {
        Scene* s = Director::getInstance()->getRunningScene();
        return s && s->getChildrenCount() == 1 && dynamic_cast<T*>(s->getChildren()[0]);
    }
};

TEST_F(KeyboardFlowTest, FromTheWelcomeMenuToALevelWithArrowsAndEnter)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->saveSmallLevel(3);
    profile->currentTheme = 1;
    show(Screen::Welcome);
    key(Control::Down);  // shows the focus on Play, nearest the middle
    EXPECT_EQ(focusedCentre(), Vec2(640, 270));
    key(Control::Accept);
    stepSeconds(1.2f);
    ASSERT_TRUE(onStage<LayerThemeSelect>());

    // The theme screen: the shown card is a target too; Down from the card reaches Back, Up the card.
    key(Control::Up);
    EXPECT_NEAR(focusedCentre().x, 640, 2);
    EXPECT_NEAR(focusedCentre().y, 340, 2);
    key(Control::Fire);  // Space presses like Enter off the board
    stepSeconds(1.2f);
    ASSERT_TRUE(onStage<LevelSelectLayer>());

    // The level grid: from level 3 (nearest the middle) left to level 2, then press.
    key(Control::Right);
    EXPECT_EQ(focusedCentre(), Vec2(640, 425));
    key(Control::Left);
    EXPECT_EQ(focusedCentre(), Vec2(430, 425));
    key(Control::Accept);
    stepSeconds(1.2f);
    ASSERT_TRUE(onStage<GameLayer>());
    EXPECT_EQ(profile->currentLevel, 2);
}

// The player's own levels: the focus stops on each tile of their page, and a press plays that level.
TEST_F(KeyboardFlowTest, TheFocusWalksThePlayersOwnLevelsAndAPressPlaysOne)
{
    const MyLevels folder(MyLevels::defaultFolder());
    std::string file, error;
    for (int level : {7, 8}) ASSERT_TRUE(folder.add(builtInLevelFile(level), file, error)) << error;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->currentTheme = 5;  // the page after the four themes
    show(Screen::ThemeSelect);
    ASSERT_TRUE(onStage<LayerThemeSelect>());
    key(Control::Up);  // from Back up to the tile above it, the second
    EXPECT_NEAR(focusedCentre().x, 640, 2);
    EXPECT_GT(focusedCentre().y, 340) << "the card's top row";
    key(Control::Left);
    EXPECT_NEAR(focusedCentre().x, 640 - 250, 2) << "the first tile";
    key(Control::Accept);
    stepSeconds(1.2f);
    ASSERT_TRUE(onStage<GameLayer>());
    EXPECT_EQ(profile->currentLevel, kFileLevel);
    EXPECT_EQ(levelRow(kFileLevel).controlPointCount, levelRow(7).controlPointCount);
}

// The exit dialog's blocker covers the menu: only the dialog's buttons take the focus.
TEST_F(KeyboardFlowTest, OverTheExitDialogOnlyItsButtonsAreTargets)
{
    show(Screen::Welcome);
    backKey();
    stepSeconds(0.8f);
    Director* d = Director::getInstance();
    const std::vector<Node*> targets = MenuFocus::targets(d->getRunningScene(), *d->getTouchDispatcher(), Rect(0, 0, 1280, 720));
    ASSERT_FALSE(targets.empty());
    for (Node* t : targets) {
        bool inDialog = false;
        for (Node* n = t; n; n = n->getParent()) inDialog |= dynamic_cast<LayerExitGame*>(n) != nullptr;
        EXPECT_TRUE(inDialog) << "a target outside the dialog at " << MenuFocus::centreOf(t).x << ", "
                              << MenuFocus::centreOf(t).y;
    }
}

// The more-games list scrolls under the focus: the last entry, out of view at first, is reached
// with Down and opens its store page.
TEST_F(KeyboardFlowTest, TheFocusScrollsTheMoreGamesListToItsLastEntry)
{
    show(Screen::Welcome);
    tap(Vec2(1225, 170));  // More
    stepSeconds(0.8f);
    ASSERT_TRUE(onStage<LayerWelcome>());
    auto* welcome = static_cast<LayerWelcome*>(Director::getInstance()->getRunningScene()->getChildren()[0]);
    ASSERT_NE(welcome->getMoreGamesLayer(), nullptr);
    key(Control::Down);
    for (int i = 0; i < 12; ++i) key(Control::Down);  // past the last entry: it stays there
    lines.clear();
    key(Control::Accept);
    step();
    EXPECT_EQ(linesNaming(std::string("store page of ") + LayerMoreGames::storeIdentifier(LayerMoreGames::kEntryCount)), 1)
        << allLines();
}

} // namespace

// The menus with the keyboard alone, through the director's input queue as the platform delivers
// keys: the focus comes up on the welcome menu's Play, walks to the theme card and the level grid,
// and each press leads where a tap on that button leads. Over a dialog only its buttons count.
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerExitGame.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/LayerWelcome.h"
#include "Classes/scenes/LevelSelectLayer.h"
#include "Classes/scenes/WexScrollView.h"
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
    key(Control::Down);  // shows the focus on Play, where the menu starts it
    EXPECT_EQ(focusedCentre(), Vec2(640, 270));
    key(Control::Accept);
    stepSeconds(1.2f);
    ASSERT_TRUE(onStage<LayerThemeSelect>());

    // The theme screen: the ring is up at once, on the shown card (nearest the middle).
    EXPECT_TRUE(Director::getInstance()->getMenuFocus()->isShown());
    key(Control::Up);
    EXPECT_NEAR(focusedCentre().x, 640, 2);
    EXPECT_NEAR(focusedCentre().y, 340, 2);
    key(Control::Fire);  // Space presses like Enter off the board
    stepSeconds(1.2f);
    ASSERT_TRUE(onStage<LevelSelectLayer>());

    // The level grid comes up with the ring already on its first level (the press was made with
    // keys); right twice to level 3, back to level 2, then press.
    EXPECT_TRUE(Director::getInstance()->getMenuFocus()->isShown());
    EXPECT_EQ(focusedCentre(), Vec2(220, 425));
    key(Control::Right);
    key(Control::Right);
    EXPECT_EQ(focusedCentre(), Vec2(640, 425));
    key(Control::Left);
    EXPECT_EQ(focusedCentre(), Vec2(430, 425));
    key(Control::Accept);
    stepSeconds(1.2f);
    ASSERT_TRUE(onStage<GameLayer>());
    EXPECT_EQ(profile->currentLevel, 2);
    // In play the ring does not come up by itself on the pause button.
    step();
    EXPECT_EQ(focusedCentre(), Vec2(-1, -1));
    EXPECT_FALSE(Director::getInstance()->getMenuFocus()->isShown());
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
    key(Control::Up);  // from Back up to the buttons under the second tile: its middle one, Edit
    EXPECT_NEAR(focusedCentre().x, 640, 2);
    EXPECT_LT(focusedCentre().y, 400) << "under the card's top row";
    key(Control::Up);  // the second tile itself
    EXPECT_NEAR(focusedCentre().x, 640, 2);
    EXPECT_GT(focusedCentre().y, 400) << "the card's top row";
    // Along the buttons under the tiles, the second tile's three on the left, to the first's Delete.
    key(Control::Down);
    for (float x : {598.0f, 556.0f, 390.0f + 84}) {
        key(Control::Left);
        EXPECT_NEAR(focusedCentre().x, x, 2);
    }
    key(Control::Up);
    EXPECT_NEAR(focusedCentre().x, 640 - 250, 2) << "the first tile";
    EXPECT_GT(focusedCentre().y, 400);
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

// Where the host has no store the list has nothing to focus: Down and Up scroll it an entry at a
// time, within its ends.
TEST_F(KeyboardFlowTest, WithoutAStoreTheArrowsScrollTheMoreGamesList)
{
    host.stores = false;
    show(Screen::Welcome);
    tap(Vec2(1225, 170));  // More
    stepSeconds(0.8f);
    ASSERT_TRUE(onStage<LayerWelcome>());
    auto* welcome = static_cast<LayerWelcome*>(Director::getInstance()->getRunningScene()->getChildren()[0]);
    ASSERT_NE(welcome->getMoreGamesLayer(), nullptr);
    WexScrollView* list = welcome->getMoreGamesLayer()->getList();
    ASSERT_EQ(list->getContentOffset().y, LayerMoreGames::kLowestOffsetY);
    key(Control::Down);
    EXPECT_EQ(list->getContentOffset().y, LayerMoreGames::kLowestOffsetY + LayerMoreGames::kWheelStep);
    for (int i = 0; i < 12; ++i) key(Control::Down);
    EXPECT_EQ(list->getContentOffset().y, LayerMoreGames::kHighestOffsetY);
    for (int i = 0; i < 12; ++i) key(Control::Up);
    EXPECT_EQ(list->getContentOffset().y, LayerMoreGames::kLowestOffsetY);
    lines.clear();
    key(Control::Accept);
    step();
    EXPECT_EQ(linesNaming("showMoreGames"), 0) << allLines();
}

// A toggle pressed with Enter shows its other state in its place: the ring stays on it, and a
// second Enter toggles back (before, the ring vanished and the next arrow jumped to Play).
TEST_F(KeyboardFlowTest, TheRingStaysOnAToggleAcrossItsPresses)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->saveSoundSetting(true, true);
    show(Screen::Welcome);
    key(Control::Down);
    key(Control::Right);
    for (int i = 0; i < 6 && focusedCentre() != Vec2(1225, 660); ++i) key(Control::Up);  // up the right column
    ASSERT_EQ(focusedCentre(), Vec2(1225, 660)) << "the music switch, top right";
    for (bool musicAfter : {false, true, false}) {
        key(Control::Accept);
        step();
        EXPECT_EQ(profile->musicOn, musicAfter);
        EXPECT_TRUE(Director::getInstance()->getMenuFocus()->isShown());
        EXPECT_EQ(focusedCentre(), Vec2(1225, 660));
    }
    key(Control::Left);
    EXPECT_NE(focusedCentre(), Vec2(640, 270)) << "Left from the switch goes left, not back to Play";
}

// Where the focus starts: the first open level of the grid (never a lock), Cancel in the exit
// dialog (never its advert), Next on the won screen, Retry on the failed one, Resume on the pause
// panel.
TEST_F(KeyboardFlowTest, TheFocusStartsOnTheFirstOpenButton)
{
    sharedKivUserDefaultManager()->saveSmallLevel(2);
    sharedKivUserDefaultManager()->currentTheme = 1;
    const struct {
        Screen screen;
        Vec2 start;
    } cases[] = {{Screen::LevelSelect, Vec2(220, 425)}, {Screen::LevelWon, Vec2(795, 105)}, {Screen::LevelFailed, Vec2(795, 105)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.screen));
        Director::getInstance()->getMenuFocus()->clear();
        sharedKivUserDefaultManager()->currentLevel = 2;
        show(c.screen, {100, 1, 0});
        key(Control::Down);
        EXPECT_EQ(focusedCentre(), c.start);
    }
    startGame(1, 1);
    key(Control::Pause);
    key(Control::Down);
    EXPECT_EQ(focusedCentre(), Vec2(795, 286));
    clearStage();
    show(Screen::Welcome);
    backKey();
    stepSeconds(0.8f);
    key(Control::Down);
    Director* d = Director::getInstance();
    Node* focused = d->getMenuFocus()->current(d->getRunningScene(), *d->getTouchDispatcher(), Rect(0, 0, 1280, 720));
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->isFocusStart()) << "Cancel, at " << focusedCentre().x << ", " << focusedCentre().y;
    key(Control::Accept);
    stepSeconds(0.8f);
    EXPECT_TRUE(onStage<LayerWelcome>());
}

} // namespace

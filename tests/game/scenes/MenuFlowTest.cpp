// The flow between the menu screens, row by row: from a screen, a tap on a button where the player
// sees it (through the real touch dispatcher) or the back key; the fade it starts, the screen on
// stage when the fade is over, and what the profile carries over. A second press and a back key in
// the middle of the fade do nothing: no click, no change of course (a back key reaching the incoming
// game scene is that scene's pause toggle and is left out).
#include "Classes/level/LevelManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerHelp.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/LayerWelcome.h"
#include "Classes/scenes/LevelSelectLayer.h"
#include "game/scenes/MenuScreensFixture.h"

#include <functional>

using namespace engine;

namespace {

class MenuFlowTest : public MenuScreensFixture {};

// The running scene's only layer is a T.
template <class T>
bool arrivedAt()
{
    Scene* s = Director::getInstance()->getRunningScene();
    return s && s->getChildrenCount() == 1 && dynamic_cast<T*>(s->getChildren()[0]);
}

struct Row {
    const char* what;
    std::function<void(KivUserDefaultManager&)> prepare;  // the profile before the first screen is built
    Screen from;
    std::function<void()> trigger;
    float fade;
    bool (*arrived)();
    int currentTheme, currentLevel;  // afterwards; 0: not looked at
};

const Vec2 kBack(640, 60);  // the Back button of both selection screens

TEST_F(MenuFlowTest, eachRowFadesForItsTimeToItsScreenCarryingItsProfileChanges)
{
    auto tapAt = [](Vec2 p) { return [p] { tap(p); }; };
    auto none = [](KivUserDefaultManager&) {};
    auto onPage = [](int page, int theme, int smallLevel) {
        return [=](KivUserDefaultManager& p) {
            p.saveTheme(theme);
            p.saveSmallLevel(smallLevel);
            p.currentTheme = page;
        };
    };
    const Row rows[] = {
        {"2 welcome, Play", none, Screen::Welcome, tapAt({640, 270}), 0.5f, arrivedAt<LayerThemeSelect>, 0, 0},
        {"3 welcome, Help", none, Screen::Welcome, tapAt({1225, 55}), 0.5f, arrivedAt<LayerHelp>, 0, 0},
        {"4 help, Back", none, Screen::Help, tapAt({640, 50}), 0.5f, arrivedAt<LayerWelcome>, 0, 0},
        {"4 help, back key", none, Screen::Help, backKey, 0.5f, arrivedAt<LayerWelcome>, 0, 0},
        {"5 theme page 3, Back", onPage(3, 3, 25), Screen::ThemeSelect, tapAt(kBack), 0.8f, arrivedAt<LayerWelcome>, 3, 0},
        {"5 theme page 2, back key", onPage(2, 2, 15), Screen::ThemeSelect, backKey, 0.8f, arrivedAt<LayerWelcome>, 2, 0},
        {"5 theme page 1, right arrow", onPage(1, 1, 1), Screen::ThemeSelect, tapAt({1060, 340}), 0.8f,
         arrivedAt<LayerWelcome>, 1, 0},
        {"6 theme page 2 unlocked, card", onPage(2, 2, 12), Screen::ThemeSelect, tapAt({640, 340}), 0.8f,
         arrivedAt<LevelSelectLayer>, 2, 0},
        {"6 bonus page, card", onPage(5, 4, 41), Screen::ThemeSelect, tapAt({640, 340}), 0.8f,
         arrivedAt<LevelSelectLayer>, 5, 0},
        {"7 level grid, Back", onPage(2, 2, 12), Screen::LevelSelect, tapAt(kBack), 1.0f, arrivedAt<LayerThemeSelect>, 2, 0},
        {"7 level grid, back key", onPage(1, 1, 1), Screen::LevelSelect, backKey, 1.0f, arrivedAt<LayerThemeSelect>, 1, 0},
        {"8 level 3 of theme 1", onPage(1, 1, 3), Screen::LevelSelect, tapAt({640, 425}), 0.8f, arrivedAt<GameLayer>, 1, 3},
        {"8 level 17 of theme 2", onPage(2, 2, 20), Screen::LevelSelect, tapAt({430, 225}), 0.8f, arrivedAt<GameLayer>, 2, 17},
        {"8 bonus level 42, played in theme 4", onPage(5, 4, 44), Screen::LevelSelect, tapAt({430, 425}), 0.8f,
         arrivedAt<GameLayer>, 4, 42},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        row.prepare(*profile);
        show(row.from);
        ASSERT_FALSE(SceneFlow::isChanging());
        audio->clearCalls();

        row.trigger();
        step();
        ASSERT_NE(fade(), nullptr) << "no fade started";
        EXPECT_FLOAT_EQ(fade()->duration(), row.fade);
        step(int(row.fade * 30));
        row.trigger();  // touches are off during the fade; the back key reaches both screens
        // (the incoming game takes it as its pause toggle, which is its own business)
        if (row.arrived != arrivedAt<GameLayer>) backKey();
        EXPECT_EQ(clicks(), 1) << "only the first press clicks";
        step(int(row.fade * 30) + 2);
        EXPECT_FALSE(SceneFlow::isChanging());
        EXPECT_TRUE(row.arrived()) << "not on the screen the row leads to";
        EXPECT_EQ(Director::getInstance()->sceneStackSize(), 1u) << "every way on replaces the screen";
        if (row.currentTheme) {
            EXPECT_EQ(profile->currentTheme, row.currentTheme);
        }
        if (row.currentLevel) {
            EXPECT_EQ(profile->currentLevel, row.currentLevel);
        }
        step(60);
        EXPECT_TRUE(row.arrived()) << "a second change followed";
        clearStage();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        UserDefault::getInstance()->setIntegerForKey("smallnum", 1);
        UserDefault::getInstance()->setIntegerForKey("theme", 1);
    }
}

// Row 11: the pause overlay's Menu leaves the level for the theme selection, on the page of the
// level's theme, with the level manager purged.
TEST_F(MenuFlowTest, pauseMenuLeadsToTheThemeSelectionOnTheLevelsPage)
{
    startGame(23, 3);
    backKey();
    ASSERT_TRUE(game->pauseLayer);
    tap(Vec2(485, 286));
    step();
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->duration(), 0.8f);
    stepSeconds(0.9f);
    auto* themes = layerOnStage<LayerThemeSelect>();
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(themes->getCurrentTheme(), 3);
    EXPECT_EQ(LevelManager::sharedLevelManager()->gameLayer, nullptr) << "a fresh level manager";
}

// Row 1: the first scene is the welcome menu, at once; with a start level the game of that level.
TEST_F(MenuFlowTest, theStartHookOpensTheWelcomeMenuWithoutAFadeOrTheStartLevel)
{
    for (int startLevel : {0, 12}) {
        SCOPED_TRACE(startLevel);
        AppDelegate app;
        app.setStartLevel(startLevel);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        step();
        EXPECT_EQ(fade(), nullptr);
        if (startLevel) {
            EXPECT_TRUE(arrivedAt<GameLayer>());
            EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 12);
            EXPECT_EQ(sharedKivUserDefaultManager()->currentTheme, 2);
        } else {
            EXPECT_TRUE(arrivedAt<LayerWelcome>());
        }
        clearStage();
    }
}

// The help picture names the controls of the device in use: the sheet's touch picture on a phone,
// a picture of its own on the desktop and in a browser (the touch one when that file is missing).
TEST_F(MenuFlowTest, helpShowsTheControlsOfTheDeviceInUse)
{
    writePNG("help/desktop.png", 1200, 690);
    const struct {
        HostBridge::Controls controls;
        const char* picture;
    } cases[] = {{HostBridge::Controls::Touch, ""},
                 {HostBridge::Controls::Desktop, "help/desktop.png"},
                 {HostBridge::Controls::Browser, ""}};  // no browser picture in this folder
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.controls));
        host.controlsInUse = c.controls;
        show(Screen::Help);
        auto* help = layerOnStage<LayerHelp>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->pictureFile(), c.picture);
    }
    host.controlsInUse = HostBridge::Controls::Touch;
}

} // namespace

// Pictures of the menu screens with the generated assets: the welcome menu (plain, with its
// switches off, with the exit dialog and with the more-games panel), help, the theme selection
// (locked and open cards, the bonus page) and the level grid (progress, a locked theme, the bonus
// levels), written to <build>/screens/ to be looked at. The checks are coarse: something is drawn,
// and what should differ does.
#include "Classes/app/AppDelegate.h"
#include "Classes/level/MyLevels.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/MyLevelsCard.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerWelcome.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenSheets.h"
#include "screens/ScreenshotFixture.h"

#include "engine/director/Transition.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"

#include <filesystem>
#include <fstream>
#include <vector>

using namespace engine;

namespace {

class MenuScreensTest : public ScreenshotFixture {
protected:
    void SetUp() override
    {
        ScreenshotFixture::SetUp();
        if (IsSkipped()) return;
        AppDelegate::registerScreens();
        // Built once, as the first screen loads the sheets every screen draws from.
        show(Screen::Welcome);
    }
    void TearDown() override
    {
        ScreenshotFixture::TearDown();
        SceneFlow::clearFactories();
    }
    static void show(Screen screen, int frames = 2)
    {
        Director::getInstance()->reset();
        ASSERT_TRUE(SceneFlow::go(screen, 0));
        step(frames);
    }
    // Progress as the store would hold it after some play.
    static void progress(int smallLevel, int theme)
    {
        KivUserDefaultManager* p = sharedKivUserDefaultManager();
        p->saveSmallLevel(smallLevel);
        p->saveTheme(theme);
    }
};

TEST_F(MenuScreensTest, welcomeMenuWithItsSwitchesAndOverlays)
{
    show(Screen::Welcome, 90);  // leaves are falling, Play pulses; music and sound are off here
    const double plain = shot("welcome.png");
    EXPECT_GT(plain, 10);

    auto* welcome = dynamic_cast<LayerWelcome*>(Director::getInstance()->getRunningScene()->getChildren()[0]);
    ASSERT_NE(welcome, nullptr);
    welcome->menuSoundCallBack(nullptr);  // sound off -> on
    step(2);
    EXPECT_NE(shot("welcome-sound-on.png"), plain) << "the sound switch shows the other picture";

    Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
    step(15);
    shot("welcome-exit-sliding.png");
    step(30);
    EXPECT_NE(shot("welcome-exit.png"), plain) << "the dialog covers the menu";
    Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
    step(40);

    welcome->menuMoreCallback(nullptr);
    step(45);
    EXPECT_NE(shot("welcome-more.png"), plain) << "the panel covers the menu";
}

TEST_F(MenuScreensTest, helpScreen)
{
    show(Screen::Help);
    EXPECT_GT(shot("help.png"), 10);
}

TEST_F(MenuScreensTest, themeSelectionLockedOpenAndBonus)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->currentTheme = 2;
    show(Screen::ThemeSelect);
    const double locked = shot("themes-2-locked.png");
    EXPECT_GT(locked, 10);

    progress(25, 3);
    profile->currentTheme = 3;
    show(Screen::ThemeSelect);
    EXPECT_NE(shot("themes-3-open.png"), locked);

    profile->currentTheme = 4;
    show(Screen::ThemeSelect);
    shot("themes-4-locked.png");

    progress(41, 4);
    profile->currentTheme = 5;
    show(Screen::ThemeSelect);
    EXPECT_GT(shot("themes-5-bonus.png"), 10);
    // Halfway through a swipe between pages 4 and 5.
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    td->touchBegan(1, Vec2(400, 340));
    td->touchMoved(1, Vec2(1040, 340));
    step(2);
    shot("themes-between-4-and-5.png");
    td->touchCancelled(1, Vec2(1040, 340));
}

// The player's own levels on the last page: three tracks on their themes' ground, a damaged file
// crossed out, a best score under the level that has one.
TEST_F(MenuScreensTest, themeSelectionMyLevelsPage)
{
    const MyLevels folder(MyLevels::defaultFolder());
    std::string file, error;
    for (int level : {12, 25, 53}) {
        LevelFile l = builtInLevelFile(level);
        l.name = "Mine " + std::to_string(level);
        ASSERT_TRUE(folder.add(l, file, error)) << error;
    }
    std::ofstream(folder.folder() + "/broken.level") << "<level format=";
    sharedKivUserDefaultManager()->saveLevelFileBest(levelFileKey(builtInLevelFile(25)), 4120);
    sharedKivUserDefaultManager()->currentTheme = 5;
    show(Screen::ThemeSelect);
    auto* screen = dynamic_cast<LayerThemeSelect*>(Director::getInstance()->getRunningScene()->getChildren()[0]);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->myLevelsPage(), 5);
    EXPECT_EQ(screen->getCurrentTheme(), 5);
    const double page = shot("themes-my-levels.png");
    EXPECT_GT(page, 10);
    MyLevelsCard* card = screen->getMyLevelsCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->tap(card->deleteButton(2)), MyLevelsCard::Action::Asked);
    step(2);
    EXPECT_LT(shot("themes-my-levels-delete.png"), page) << "the panel darkens the tiles";
}

TEST_F(MenuScreensTest, levelGridsWithProgressLocksAndTheBonusLevels)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    progress(7, 1);
    for (int level = 1; level <= 6; ++level) profile->saveStarsNumber(1, level, level % 4);
    profile->currentTheme = 1;
    show(Screen::LevelSelect);
    const double first = shot("levels-1.png");
    EXPECT_GT(first, 10);

    profile->currentTheme = 2;
    show(Screen::LevelSelect);
    EXPECT_NE(shot("levels-2-locked.png"), first);

    progress(44, 4);
    profile->saveStarsNumber(4, 41, 3);
    profile->saveStarsNumber(4, 42, 1);
    profile->currentTheme = 5;
    show(Screen::LevelSelect);
    EXPECT_GT(shot("levels-bonus.png"), 10);
}

// The way into a level through the menus and back: once the level is shown, the menus' big sheets
// are off the device (they would sit there for the whole level), and once a menu is shown again the
// play sheet is; each is read again when a screen draws it, and looks as before.
TEST_F(MenuScreensTest, menuAndPlaySheetsAreNotOnTheDeviceTogether)
{
    auto held = [this](const std::vector<std::string>& sheets) {
        int n = 0;
        for (const std::string& sheet : sheets)
            for (Texture2D* t : SpriteFrameCache::getInstance()->sheetTextures(sheet)) n += renderer_->holdsCopyOf(t);
        return n;
    };
    // Frame by frame through a fade: what the screen before drew stays until the new one is shown.
    auto fadeTo = [&](Screen screen, const std::vector<std::string>& leaving, int whileShown) {
        ASSERT_TRUE(SceneFlow::go(screen, 0.5f));
        for (int f = 0; f < 40; ++f) {
            step();
            auto* fade = dynamic_cast<TransitionFade*>(Director::getInstance()->getRunningScene());
            const bool shown = !fade || fade->elapsed() >= 0.25f;
            if (shown) EXPECT_EQ(held(leaving), 0) << "frame " << f;
            else EXPECT_EQ(held(leaving), whileShown) << "frame " << f;
        }
    };
    show(Screen::ThemeSelect);
    ASSERT_EQ(held(menuSheets()), 2);
    const PixelImage themes = readRenderPixels(sdl_);

    fadeTo(Screen::Game, menuSheets(), 2);
    EXPECT_GT(shot("game-after-menus.png"), 10);
    ASSERT_EQ(held(playSheets()), 1) << "the level's own sheet, not its panels' page";

    // Out through the pause panel, as a player leaves.
    LevelManager::purgeLevelManager();
    fadeTo(Screen::ThemeSelect, playSheets(), 1);
    EXPECT_EQ(held(menuSheets()), 2);
    EXPECT_EQ(readRenderPixels(sdl_).rgba, themes.rgba);
    fadeTo(Screen::LevelSelect, playSheets(), 0);

    fadeTo(Screen::Game, menuSheets(), 2);
    EXPECT_EQ(held(playSheets()), 1) << "read again for the level";
    LevelManager::purgeLevelManager();
}

// A game started directly names the menus' sheets without reading their pictures. Every screen
// after it still shows all its frames: each is drawn exactly as after the normal way in, where the
// sheets were decoded at once.
class ScreensAfterDirectStartTest : public ScreenshotFixture {
protected:
    static void hideParticles(Node* node)
    {
        if (dynamic_cast<ParticleSystem*>(node)) node->setVisible(false);
        for (Node* child : node->getChildren()) hideParticles(child);
    }
    void SetUp() override
    {
        ScreenshotFixture::SetUp();
        if (!IsSkipped()) AppDelegate::registerScreens();
    }
    void TearDown() override
    {
        ScreenshotFixture::TearDown();
        SceneFlow::clearFactories();
    }
};

TEST_F(ScreensAfterDirectStartTest, everyScreenLooksAsAfterTheNormalWayIn)
{
    const Screen screens[] = {Screen::Welcome,      Screen::Help,     Screen::ThemeSelect,
                              Screen::LevelSelect, Screen::LevelWon, Screen::LevelFailed};
    auto drawEach = [&] {
        std::vector<PixelImage> pictures;
        for (Screen screen : screens) {
            Director::getInstance()->reset();
            // Each screen from the same fresh profile: a result screen saves progress.
            KivUserDefaultManager::purgeKivUserDefaultManager();
            UserDefault::destroyInstance();
            const std::string settings = outDir_ + "/UserDefault-" + std::to_string(getpid()) + ".xml";
            std::filesystem::remove(settings);
            UserDefault::getInstance()->setFilePath(settings);
            sharedKivUserDefaultManager()->soundEffectOn = false;
            sharedKivUserDefaultManager()->musicOn = false;
            seedRandom(std::uint32_t(11));
            EXPECT_TRUE(SceneFlow::go(screen, 0, ScreenArgs{1200, 3, 0, 48}));
            step(30);
            // Particles take their randomness from a process-wide stream: the two ways in differ.
            hideParticles(Director::getInstance()->getRunningScene());
            Director::getInstance()->draw();
            pictures.push_back(readRenderPixels(sdl_));
        }
        return pictures;
    };
    Director::getInstance()->runWithScene(GameLayer::sceneForLevel(42));
    step(2);
    for (const std::string& sheet : menuSheets()) {
        Texture2D* texture = SpriteFrameCache::getInstance()->sheetTexture(sheet);
        ASSERT_NE(texture, nullptr) << sheet << ": its frames are there";
        EXPECT_FALSE(texture->hasPixels()) << sheet << ": its picture is not read";
    }
    // The level goes as the game leaves it: its manager first, then the scene.
    LevelManager::purgeLevelManager();
    Director::getInstance()->reset();
    LevelManager::purgeLevelManager();
    const std::vector<PixelImage> afterGame = drawEach();

    Director::getInstance()->reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    loadScreenSheets();
    const std::vector<PixelImage> normal = drawEach();

    for (std::size_t i = 0; i < normal.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "screen " << int(screens[i]));
        ASSERT_FALSE(normal[i].empty());
        ASSERT_EQ(afterGame[i].rgba.size(), normal[i].rgba.size());
        std::size_t differing = 0;
        for (std::size_t k = 0; k < normal[i].rgba.size(); ++k) differing += afterGame[i].rgba[k] != normal[i].rgba[k];
        EXPECT_EQ(differing, 0u);
    }
}

} // namespace

// The exit dialog on a stand-in welcome menu, stretched and placed as the menu shows it: Exit ends
// the director, Cancel asks the opener, the picture opens a store page, and More opens the panel
// inside the dialog while the opener's back key is off.
#include "Classes/scenes/ExitGameOwner.h"
#include "Classes/scenes/LayerExitGame.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "game/scenes/ScreensFixture.h"

#include "engine/resources/TextureCache.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

struct DialogOwner : Layer, ExitGameOwner {
    int closes = 0;
    std::vector<bool> keypad;
    void closeExitGame() override { ++closes; }
    void setKeypad(bool enabled) override { keypad.push_back(enabled); }
};

class ExitGameTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        Scene* scene = Scene::create();
        owner = new DialogOwner;
        owner->init();
        owner->autorelease();
        scene->addChild(owner);
        lines.clear();
        ASSERT_TRUE(openDialog());
        run(scene);
    }
    // A new dialog on the opener, stretched and placed as the welcome menu shows it.
    bool openDialog()
    {
        dialog = LayerExitGame::create();
        if (!dialog) return false;
        dialog->setScaleX(1.6f);
        dialog->setScaleY(1.5f);
        dialog->setPosition(385, 180);
        owner->addChild(dialog, 10000);
        return true;
    }
    // A point of the dialog's 800 x 480 layout on the screen.
    Vec2 onScreen(Vec2 p) const { return dialog->convertToWorldSpace(p); }

    DialogOwner* owner = nullptr;
    LayerExitGame* dialog = nullptr;
};

TEST_F(ExitGameTest, coversTheScreenAndShowsTheBanner)
{
    // The opener's place for it is one unit right of exact.
    EXPECT_NEAR(onScreen(Vec2(0, 0)).x, 0, 1.01);
    EXPECT_NEAR(onScreen(Vec2(0, 0)).y, 0, 0.01);
    EXPECT_NEAR(onScreen(Vec2(800, 480)).x, 1280, 1.01);
    EXPECT_NEAR(onScreen(Vec2(800, 480)).y, 720, 0.01);
    EXPECT_EQ(linesNaming("host call showBanner"), 1);
    EXPECT_FALSE(dialog->isKeypadEnabled()) << "the opener's back key closes it";
}

TEST_F(ExitGameTest, exitEndsTheDirector)
{
    tap(onScreen(Vec2(195, 38)));
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 1);
    step();
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(ExitGameTest, whereTheProgramCannotEndItselfExitGoesBackToTheWelcomeMenu)
{
    host.quits = false;
    tap(onScreen(Vec2(195, 38)));
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 1);
    for (int i = 0; i < 45; ++i) step();  // the fade
    EXPECT_FALSE(Director::getInstance()->isEnded());
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), kScreenTag + int(Screen::Welcome));
}

TEST_F(ExitGameTest, cancelAsksTheOpenerAndThePictureOpensTheFirstStorePage)
{
    tap(onScreen(Vec2(606, 38)));
    EXPECT_EQ(owner->closes, 1);
    tap(onScreen(Vec2(400, 273)));
    EXPECT_EQ(linesNaming(std::string("store page of ") + LayerMoreGames::storeIdentifier(1)), 1) << allLines();
    EXPECT_EQ(linesNaming("host call showMoreGames"), 1);
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 2);
    step();
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

// Where the host has no store (a browser page), the picture is only a picture: a tap on it opens
// nothing and makes no click.
TEST_F(ExitGameTest, withoutAStoreThePictureOpensNothing)
{
    host.stores = false;
    owner->removeChild(dialog);
    ASSERT_TRUE(openDialog());
    step();
    lines.clear();
    tap(onScreen(Vec2(400, 273)));
    EXPECT_EQ(linesNaming("host call showMoreGames"), 0) << allLines();
    EXPECT_EQ(linesNaming("store page of"), 0);
    EXPECT_EQ(effectsPlayed("sound/btnsnd.mp3"), 0);
    tap(onScreen(Vec2(606, 38)));
    EXPECT_EQ(owner->closes, 1);
}

// More opens the panel inside the dialog (the dialog's stretch applies to it); the panel's back key
// closes it again and gives the opener its back key back.
TEST_F(ExitGameTest, morePanelInsideTheDialogTakesTheBackKey)
{
    lines.clear();
    tap(onScreen(Vec2(400, 37)));
    // Held here so that it can still be asked for its parent once the dialog has let it go.
    LayerMoreGames* panel = dialog->getMoreGamesLayer();
    engine::RefPtr<LayerMoreGames> keepPanel(panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), dialog);
    EXPECT_EQ(panel->getOwnerKind(), LayerMoreGames::OwnerExitGame);
    EXPECT_EQ(panel->getZOrder(), 100000);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_EQ(panel->getPosition(), Vec2(0, -480));
    EXPECT_EQ(owner->keypad, std::vector<bool>{false});
    EXPECT_EQ(linesNaming("host call hideBanner"), 1);
    step(10);
    dialog->moreFun(nullptr);  // while it slides in: nothing
    EXPECT_EQ(dialog->getMoreGamesLayer(), panel);
    step(21);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 0));

    // Its entries open their pages at their stretched places.
    lines.clear();
    tap(panel->convertToWorldSpace(Vec2(400, 440 - 80 * 3)));
    EXPECT_EQ(linesNaming(std::string("store page of ") + LayerMoreGames::storeIdentifier(3)), 1) << allLines();

    backKey();
    step(15);
    EXPECT_EQ(dialog->getMoreGamesLayer(), panel) << "sliding out";
    step(16);
    EXPECT_EQ(dialog->getMoreGamesLayer(), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(owner->keypad, (std::vector<bool>{false, true}));
    EXPECT_EQ(linesNaming("host call showBanner"), 1);
    EXPECT_EQ(owner->closes, 0) << "the dialog itself stays open";
}

TEST_F(ExitGameTest, dialogWithoutAnyOfItsPicturesCannotBeMade)
{
    for (const char* missing : {"exit/bgbg.png", "exit/promptbg.png", "exit/exittitle.png", "exit/bgbgbg.jpg",
                                "exit/exitcancelbtn1.png", "exit/exitgamebtn2.png", "exit/exitmorebtn1.png"}) {
        SCOPED_TRACE(missing);
        writeOverlayPictures();
        std::filesystem::remove(dir + "/" + missing);
        TextureCache::getInstance()->removeAllTextures();
        lines.clear();
        EXPECT_EQ(LayerExitGame::create(), nullptr);
        EXPECT_EQ(linesNaming("the exit dialog cannot be made"), 1) << allLines();
        EXPECT_EQ(linesNaming("host call showBanner"), 0);
    }
}

} // namespace

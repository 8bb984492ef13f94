// Pictures of the game scene at a few moments of level 1 (start, mid-game with a function ball on
// the track, the pause overlay), drawn by the SDL renderer into a 1280 x 720 offscreen target with
// the generated assets (the build's, or the folder MARBLE_ASSETS names) and written to
// <build>/screens/ to be looked at. Skipped without assets or a renderer; the checks are coarse (the board is drawn, the overlay dims it).
#include "Classes/chain/Ball.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerExitGame.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/LayerMoreGames.h"
#include "Classes/scenes/ScreenSheets.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "Classes/shooting/Shooter.h"
#include "screens/ScreenshotFixture.h"

#include "engine/nodes/Scene.h"

using namespace engine;

namespace {

class GameScreensTest : public ScreenshotFixture {
protected:
    // A shot at a chain ball of the loaded colour, else a swap.
    static void playOneMove()
    {
        LevelManager* lm = LevelManager::sharedLevelManager();
        Shooter* s = lm->shooter;
        if (!s || !s->canShoot || !s->currentBall || !lm->chains || lm->chains->count() == 0) return;
        DLinkList* chain = lm->chains->objectAtIndex(0);
        TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
        for (MyNode* n = chain->head->next; n; n = n->next) {
            Vec2 p = n->ball->getPosition();
            if (n->ball->type == s->currentBall->type && p.x > 30 && p.x < 1250 && p.y > 30 && p.y < 620) {
                td->touchBegan(1, p);
                td->touchEnded(1, p);
                return;
            }
        }
        td->touchBegan(1, s->getPosition());
        td->touchEnded(1, s->getPosition());
    }
};

TEST_F(GameScreensTest, levelOneStartMidGameAndPause)
{
    Director::getInstance()->runWithScene(GameLayer::sceneForLevel(1));
    step(40);  // the path hint is on its way
    double start = shot("game-start.png");
    EXPECT_GT(start, 10) << "the board is drawn";

    for (int f = 0; f < 60 * 14; ++f) {
        if (f % 20 == 0) playOneMove();
        step();
    }
    LevelManager::sharedLevelManager()->generateFunctionBall(BombBall);
    step(6);  // the new function ball's icon at nearly five times its size
    EXPECT_GT(shot("game-function-ball-appears.png"), 10);
    step(24);
    double mid = shot("game-midgame.png");
    EXPECT_GT(mid, 10);
    // The panels' pictures are on a page of the play sheet of their own: playing never needs it.
    SpriteFrame* panel = SpriteFrameCache::getInstance()->spriteFrameByName("jklgamepausedbg.png");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->texture(), SpriteFrameCache::getInstance()->sheetTexture("jklgameplay.plist"));
    EXPECT_FALSE(renderer_->holdsCopyOf(panel->texture()));
    EXPECT_FALSE(panel->texture()->hasPixels());

    Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
    step(2);
    double paused = shot("game-paused.png");
    EXPECT_LT(paused, mid) << "the pause overlay dims the board";
    EXPECT_TRUE(renderer_->holdsCopyOf(panel->texture())) << "read when the panel is first drawn";
}

// The aim line of the aim ball hangs from the turret over a late level's board (its picture is
// stored on its side in the play sheet).
TEST_F(GameScreensTest, aimLineOverALateLevel)
{
    Director::getInstance()->runWithScene(GameLayer::sceneForLevel(42));
    step(90);
    Shooter* s = LevelManager::sharedLevelManager()->shooter;
    ASSERT_NE(s, nullptr);
    s->enableAim(10);
    step(2);
    EXPECT_GT(shot("game-aim-line.png"), 10);
}

// The board (level picture over theme background) and the packed pieces of the theme cover are made
// in code and keep no CPU copy once drawn; after the device lost its textures they are made again and
// the frame is drawn exactly as before.
TEST_F(GameScreensTest, composedBoardIsDrawnTheSameAfterALostDevice)
{
    Director::getInstance()->runWithScene(GameLayer::sceneForLevel(42));
    step(2);
    Node* game = Director::getInstance()->getRunningScene()->getChildren()[0];
    Sprite* board = nullptr;
    for (Node* n : game->getChildren())
        if (n->getZOrder() == -1) board = dynamic_cast<Sprite*>(n);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getTexture(), nullptr);
    EXPECT_TRUE(board->getTexture()->key().empty()) << "made in code, not read from a file";
    EXPECT_FALSE(board->getTexture()->hasPixels());

    Director::getInstance()->draw();
    const PixelImage before = readRenderPixels(sdl_);
    Director::getInstance()->reloadDeviceObjects();
    Director::getInstance()->draw();
    const PixelImage after = readRenderPixels(sdl_);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < before.rgba.size(); ++i) differing += before.rgba[i] != after.rgba[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_FALSE(board->getTexture()->hasPixels()) << "let go again once uploaded";
}

TEST_F(GameScreensTest, resultScreensWithTheirStarsAndPanel)
{
    loadScreenSheets();
    sharedKivUserDefaultManager()->currentLevel = 8;  // level 7 won
    Director::getInstance()->runWithScene(LayerLevelWin::scene(7, 2550, 3));
    step(150);  // the stars have flown in, the score has counted up
    EXPECT_GT(shot("result-won.png"), 10);

    sharedKivUserDefaultManager()->currentLevel = 7;
    Scene* failed = LayerLevelFailed::scene(480);
    Director::getInstance()->replaceScene(failed);
    step(60);
    const double plain = shot("result-failed.png");
    EXPECT_GT(plain, 10);
    auto* screen = dynamic_cast<LayerLevelFailed*>(failed->getChildren()[0]);
    ASSERT_NE(screen, nullptr);
    screen->moreFun(nullptr);
    step(15);
    shot("result-failed-more-sliding.png");
    step(30);
    EXPECT_NE(shot("result-failed-more.png"), plain) << "the panel covers the screen";
}

// The exit dialog as the welcome menu shows it (stretched, centred), alone and with its panel.
TEST_F(GameScreensTest, exitDialogAndItsMoreGamesPanel)
{
    loadScreenSheets();
    Scene* scene = Scene::create();
    LayerExitGame* dialog = LayerExitGame::create();
    ASSERT_NE(dialog, nullptr);
    dialog->setScaleX(1.6f);
    dialog->setScaleY(1.5f);
    dialog->setPosition(385, 180);
    scene->addChild(dialog, 10000);
    Director::getInstance()->runWithScene(scene);
    step(2);
    const double alone = shot("exit-dialog.png");
    EXPECT_GT(alone, 10);
    dialog->moreFun(nullptr);
    step(40);
    EXPECT_NE(shot("exit-dialog-more.png"), alone);
}

} // namespace

// Whole games through the game scene: touches go in through the real dispatcher, the level manager,
// the shooter and the matching rules play, and the chain list is checked after every frame. The
// screens around the game are the real ones, so a won level can be followed into the level grid.
#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/shooting/Shooter.h"
#include "Classes/scenes/LevelSelectLayer.h"
#include "game/scenes/MenuScreensFixture.h"
#include "game/support/Printers.h"
#include "tools/soak/ShotPlanner.h"

#include "engine/nodes/Menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <string>

using namespace engine;

namespace {


class GameplayTest : public MenuScreensFixture, protected ShotPlanner {
protected:
    void SetUp() override
    {
        MenuScreensFixture::SetUp();
        // Spin frames of every colour share one 56 x 56 picture, so balls draw and can be found.
        Texture2D* ball = Texture2D::createWithPixels(56, 56, std::vector<uint8_t>(56 * 56 * 4, 255));
        ballTexture = ball;
        for (int c = 1; c <= 7; ++c)
            for (int n = 0; n <= Ball::kSpinFrames; ++n)
                for (const char* pattern : {"jklmarb%dhd%d.png", "jklmarb%dhd0%d.png"}) {
                    char name[64];
                    std::snprintf(name, sizeof name, pattern, c, n);
                    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(ball, Rect(0, 0, 56, 56)), name);
                }
    }

    DLinkList* chain() const
    {
        return manager()->chains && manager()->chains->count() ? manager()->chains->objectAtIndex(0) : nullptr;
    }

    // Steps one frame and checks the chains; false (with the fault recorded) when they are broken.
    bool stepChecked()
    {
        step();
        std::string fault;
        LevelManager* lm = LevelManager::sharedLevelManager();
        if (lm->gameLayer && !lm->checkChainInvariants(&fault)) {
            faults.push_back("frame " + std::to_string(frames) + ": " + fault);
            return false;
        }
        ++frames;
        return true;
    }

    void TearDown() override
    {
        ShotPlanner::reset();
        MenuScreensFixture::TearDown();
    }

    // One decision of the player, as touches: aim far along the chosen angle, or tap the shooter
    // to swap. Only when the shooter is ready and nothing is in flight.
    void play()
    {
        LevelManager* lm = manager();
        Shooter* s = lm->shooter;
        if (!s || !s->canShoot || !lm->flyingBalls->empty() || !lm->shots.slidingBalls->empty() || s->currentBall->movingIn)
            return;
        const Vec2 c = s->getPosition();
        auto now = bestShot(s->currentBall->type);
        if (now.run < 2) {
            auto swapped = bestShot(s->nextBall->type);
            if (swapped.run >= 2) {
                tap(c);  // inside the square: swap
                now = swapped;
            }
        }
        if (now.run < 0) now.angle = emptyDirection(s->currentBall->type);
        tap(c + heading(now.angle) * 300.0f);
        ++shots;
    }

    // Level 1 played through touches to its end; the won screen once it is on stage, else null.
    LayerLevelWin* winLevelOne()
    {
        seedRandom(std::uint32_t(20261222));
        startGame(1);
        const int kMaxFrames = 60 * 60 * 6;  // six minutes of play
        bool ended = false;
        for (int f = 0; f < kMaxFrames && !ended; ++f) {
            LevelManager* lm = manager();
            if (lm->gameLayer == game && !lm->isFinishing) play();
            if (!stepChecked()) {
                ADD_FAILURE() << faults[0];
                return nullptr;
            }
            ended = sharedKivUserDefaultManager()->isLevelEnded;
        }
        EXPECT_TRUE(ended) << "the level did not end in " << kMaxFrames << " frames";
        stepSeconds(0.6f);
        return layerOnStage<LayerLevelWin>();
    }

    int shots = 0;
    const Texture2D* ballTexture = nullptr;
    std::vector<std::string> faults;
    int frames = 0;
};

TEST_F(GameplayTest, theChainsFrontBallIsDrawnAtItsCurvePoint)
{
    startGame(1);
    for (int i = 0; i < 60 * 8 && !(chain() && chain()->GetLength() > 5); ++i) ASSERT_TRUE(stepChecked()) << faults[0];
    ASSERT_NE(chain(), nullptr);
    ASSERT_GT(chain()->GetLength(), 5);
    Ball* front = chain()->lastBall();
    const Vec2 expected = manager()->curvePoints->objectAtIndex(std::size_t(front->currentPositionInCurve))->position;

    RecordingRenderer r;
    r.beginFrame();
    scene->visit(r, AffineTransform::identity());
    int drawnThere = 0;
    for (const QuadCommand& q : r.quads) {
        if (q.texture != ballTexture) continue;
        Vec2 c[4];
        q.corners(c);
        Vec2 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
        float size = (c[1] - c[0]).length();
        if ((centre - expected).length() < 0.01f && std::fabs(size - 56) < 0.01f) ++drawnThere;
    }
    EXPECT_EQ(drawnThere, 1) << "front ball at index " << front->currentPositionInCurve << ", curve point "
                             << testing::PrintToString(expected);
}

TEST_F(GameplayTest, scriptedTouchesWinLevelOne)
{
    LayerLevelWin* result = winLevelOne();
    ASSERT_NE(result, nullptr) << "the won screen after " << frames << " frames and " << shots << " shots";
    std::printf("level 1 through touches: %d frames, %d shots, score %d\n", frames, shots, result->getScore());
    EXPECT_EQ(result->getLevel(), 1);
    EXPECT_GE(result->getScore(), 300);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 2);
}

// What the won screen stored is in the settings file: read back by a new store and profile, the
// level grid opens level 2 and shows level 1's stars, and level 1 keeps its best score.
TEST_F(GameplayTest, aWonLevelOneIsInTheGridAfterTheStoreIsReadAgainFromItsFile)
{
    LayerLevelWin* result = winLevelOne();
    ASSERT_NE(result, nullptr);
    const int score = result->getScore(), stars = result->getStars();
    ASSERT_GE(stars, 2);
    // The file as it is now, without whatever ending the store would still write.
    const std::string copy = dir + "/UserDefault-read-again.xml";
    std::filesystem::copy_file(dir + "/UserDefault.xml", copy);
    clearStage();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    UserDefault::destroyInstance();
    UserDefault::getInstance()->setFilePath(copy);

    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    EXPECT_EQ(profile->getSmallLevel(), 2);
    EXPECT_EQ(profile->currentLevel, 2) << "a new run resumes at the highest level reached";
    EXPECT_EQ(profile->getBestScores(1), score);
    EXPECT_EQ(profile->getStarsNumber(1, 1), stars);
    show(Screen::LevelSelect);
    auto* grid = layerOnStage<LevelSelectLayer>();
    ASSERT_NE(grid, nullptr);
    auto pictureOf = [&](int level) -> const SpriteFrame* {
        for (Node* c : grid->getChildren()) {
            auto* menu = dynamic_cast<Menu*>(c);
            auto* item = menu && menu->getChildrenCount() == 1 ? dynamic_cast<MenuItemSprite*>(menu->getChildren()[0]) : nullptr;
            if (item && item->getTag() == level) return static_cast<Sprite*>(item->getNormalImage())->displayFrame();
        }
        return nullptr;
    };
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    EXPECT_EQ(pictureOf(1), frames->spriteFrameByName(numbered("jkllevel_star%d.png", stars)));
    EXPECT_EQ(pictureOf(2), frames->spriteFrameByName("jkllevel_star0.png"));
    EXPECT_EQ(pictureOf(3), frames->spriteFrameByName("jkllevel_lock.png"));
    tap(LevelSelectLayer::buttonPosition(1));
    stepSeconds(0.9f);
    EXPECT_NE(layerOnStage<GameLayer>(), nullptr);
    EXPECT_EQ(profile->currentLevel, 2);
}

} // namespace

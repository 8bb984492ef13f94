// Whole games through the game scene: touches go in through the real dispatcher, the level manager,
// the shooter and the matching rules play, and the chain list is checked after every frame.
#include "Classes/Ball.h"
#include "Classes/CurvePoint.h"
#include "Classes/DLinkList.h"
#include "Classes/GameLayer.h"
#include "Classes/ResultPlaceholderLayer.h"
#include "Classes/Shooter.h"
#include "GameSceneFixture.h"
#include "Printers.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr float kBallDiameter = 56;

class GameplayTest : public GameSceneFixture {
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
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

    // The chain ball to shoot at: same colour as the loaded ball, preferring one next to another of
    // its colour, with a clear line from the shooter (no other ball within a diameter of the line).
    Ball* pickTarget(const Shooter* shooter) const
    {
        DLinkList* c = chain();
        if (!c || !shooter->currentBall) return nullptr;
        const Vec2 from = shooter->getPosition();
        Ball* best = nullptr;
        int bestScore = -1;
        for (MyNode* n = c->head->next; n; n = n->next) {
            Ball* b = n->ball;
            if (b->type != shooter->currentBall->type || !onScreen(b->getPosition())) continue;
            if (!clearLine(c, from, b)) continue;
            int score = 1 + (n->prev && n->prev->ball && n->prev->ball->type == b->type) +
                        (n->next && n->next->ball->type == b->type);
            if (score > bestScore) best = b, bestScore = score;
        }
        return best;
    }

    static bool onScreen(Vec2 p) { return p.x > 30 && p.x < 1250 && p.y > 30 && p.y < 620; }

    static bool clearLine(DLinkList* c, Vec2 from, Ball* target)
    {
        const Vec2 to = target->getPosition();
        const Vec2 d = to - from;
        const float len = d.length();
        for (MyNode* n = c->head->next; n; n = n->next) {
            Ball* b = n->ball;
            if (b == target || b->type == target->type) continue;
            Vec2 p = b->getPosition() - from;
            float along = (p.x * d.x + p.y * d.y) / len;
            if (along <= 0 || along >= len) continue;
            float off = std::fabs(p.x * d.y - p.y * d.x) / len;
            if (off < kBallDiameter) return false;
        }
        return true;
    }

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
    startGame(1);
    const int kMaxFrames = 60 * 60 * 6;  // six minutes of play
    int lastShot = -100;
    bool ended = false;
    for (int f = 0; f < kMaxFrames && !ended; ++f) {
        LevelManager* lm = manager();
        if (lm->gameLayer == game && lm->shooter && lm->shooter->canShoot && f - lastShot >= 12) {
            Shooter* s = lm->shooter;
            if (Ball* target = pickTarget(s)) {
                tap(target->getPosition());
                lastShot = f;
            } else if (f - lastShot >= 30) {
                tap(s->getPosition());  // nothing to aim at with this colour: swap
                lastShot = f;
            }
        }
        ASSERT_TRUE(stepChecked()) << faults[0];
        ended = sharedKivUserDefaultManager()->isLevelEnded;
    }
    ASSERT_TRUE(ended) << "the level did not end in " << kMaxFrames << " frames";
    stepSeconds(0.6f);
    Scene* s = Director::getInstance()->getRunningScene();
    ASSERT_EQ(s->getChildrenCount(), 1u);
    auto* result = dynamic_cast<ResultPlaceholderLayer*>(s->getChildren()[0]);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->outcome(), ResultPlaceholderLayer::Outcome::Won) << "score " << result->score();
    EXPECT_GT(result->score(), 0);
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 2);
}

} // namespace

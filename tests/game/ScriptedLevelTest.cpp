// A whole level played headless: level 1 with a seeded generator, a scripted player that aims at
// slots where its ball makes a run, and the chain's invariants checked on every frame until the
// level is won.
#include "ShotFixture.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using engine::Vec2;

class ScriptedLevelTest : public ShotFixture {
protected:
    void SetUp() override
    {
        ShotFixture::SetUp();
        lm->curvePoints->removeAllObjects();
        sharedKivUserDefaultManager()->currentLevel = 1;
        srand48(20261222);
        lm->initLevel();
        probe = Ball::create();
    }
    void TearDown() override
    {
        probe = nullptr;
        ShotFixture::TearDown();
    }

    static Vec2 dir(float degrees)
    {
        const double a = double(degrees) * 3.1415926 / 180.0;
        return Vec2(float(std::cos(a)), float(std::sin(a)));
    }
    static bool onBoard(const Vec2& p) { return p.x > 40 && p.x < 1240 && p.y > 40 && p.y < 640; }

    // The chain ball a ball fired now along angle would hit first, by the level's own hit test,
    // or null when it would leave the board.
    Ball* wouldHit(float angle, int colour)
    {
        const Vec2 mouth = lm->shooter->getPosition() + dir(angle) * Shooter::kMouthDistance;
        probe->type = colour;
        for (int k = 0; k < 40; ++k) {
            probe->setPosition(mouth + dir(angle) * (35.0f * k));
            if (!onBoard(probe->getPosition())) return nullptr;
            if (Ball* hit = lm->checkCollision(probe.get())) return hit;
        }
        return nullptr;
    }

    struct Shot {
        float angle = 0;
        int run = -1;  // balls of the shot's colour the shot would join
    };

    // The best shot for a ball of this colour: aim at every ball of the colour on the board.
    Shot bestShot(int colour)
    {
        Shot best;
        const Vec2 c = lm->shooter->getPosition();
        for (DLinkList* chain : *lm->chains) {
            if (!chain->head) continue;
            for (MyNode* n = chain->head->next; n; n = n->next) {
                if (n->ball->type != colour || !onBoard(n->ball->getPosition())) continue;
                // A little ahead of the ball: the chain moves on while the shot flies.
                const int count = int(chain->path->count());
                const int lead = std::min(n->ball->currentPositionInCurve + 6, count - 1);
                const Vec2 at = chain->path->objectAtIndex(std::size_t(lead))->position;
                const float angle = float(std::atan2(at.y - c.y, at.x - c.x) * 180.0 / 3.1415926);
                Ball* hit = wouldHit(angle, colour);
                if (!hit || hit->type != colour || !hit->list) continue;
                const int run = lm->clearCheck(hit->list->GetNode(hit), false);
                if (run > best.run) best = {angle, run};
            }
        }
        return best;
    }

    // Somewhere the ball flies off without touching the chain, to get the next colour.
    float emptyDirection(int colour)
    {
        for (int a = 0; a < 360; a += 5)
            if (!wouldHit(float(a), colour)) return float(a);
        return 90;
    }

    void fire(float angle)
    {
        const Vec2 c = lm->shooter->getPosition();
        EXPECT_TRUE(lm->shooter->handleTouch(c + dir(angle) * 300.0f));
        ++shots;
    }

    // One decision of the player, when the shooter is ready and nothing is in flight.
    void play()
    {
        Shooter* s = lm->shooter;
        if (!s->canShoot || !lm->flyingBalls->empty() || !lm->slidingBalls->empty() || s->currentBall->movingIn) return;
        const Shot now = bestShot(s->currentBall->type);
        if (now.run >= 2) return fire(now.angle);
        const Shot swapped = bestShot(s->nextBall->type);
        if (swapped.run >= 2) {
            s->swapBall();
            return fire(swapped.angle);
        }
        if (now.run >= 1) return fire(now.angle);
        fire(emptyDirection(s->currentBall->type));
    }

    // Every ball in a chain is in play: on the layer, active, and neither parked nor a probe.
    ::testing::AssertionResult ballsInPlay() const
    {
        for (DLinkList* chain : *lm->chains) {
            if (!chain->head) continue;
            for (MyNode* n = chain->head->next; n; n = n->next) {
                Ball* b = n->ball;
                if (b->getParent() != layer || b->active == 0.0f || lm->cachedBallArray->containsObject(b) || b == lm->dyeBall)
                    return ::testing::AssertionFailure() << "ball at " << b->currentPositionInCurve << " is not in play";
            }
        }
        return ::testing::AssertionSuccess();
    }

    engine::RefPtr<Ball> probe;
    int shots = 0;
};

TEST_F(ScriptedLevelTest, aimedShotsClearLevelOne)
{
    int frame = 0;
    const int limit = 60 * 60 * 6;
    int scoreWhenAllEmitted = -1;
    for (; frame < limit && lm->gameStatus == LevelManager::Playing; ++frame) {
        step();
        std::string fault;
        ASSERT_TRUE(lm->checkChainInvariants(&fault)) << "frame " << frame << ": " << fault;
        ASSERT_TRUE(ballsInPlay()) << "frame " << frame;
        if (lm->remainBallNum == 0 && scoreWhenAllEmitted < 0) scoreWhenAllEmitted = score();
        if (!lm->isFinishing) play();
    }
    std::printf("level 1: %d frames, %d shots, score %d\n", frame, shots, score());
    EXPECT_EQ(lm->gameStatus, LevelManager::LevelFinished) << "after " << frame << " frames and " << shots << " shots, "
                                                          << lm->remainBallNum << " balls still to come";
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 2);
    EXPECT_GT(scoreWhenAllEmitted, 0);
    EXPECT_GE(score(), 10 * 30);
}

} // namespace

// A whole level played headless: level 1 with a seeded generator, a scripted player that aims at
// slots where its ball makes a run, and the chain's invariants checked on every frame until the
// level is won.
#include "game/shooting/ShotFixture.h"
#include "Classes/base/Random.h"
#include "tools/soak/ScriptedPlayer.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using engine::Vec2;

class ScriptedLevelTest : public ShotFixture, protected ScriptedPlayer {
protected:
    void SetUp() override
    {
        ShotFixture::SetUp();
        startLevel(1);
    }
    void startLevel(int level)
    {
        lm->curvePoints->removeAllObjects();
        sharedKivUserDefaultManager()->currentLevel = level;
        seedRandom(std::uint32_t(20261222 + level));
        lm->initLevel();
    }
    void TearDown() override
    {
        ShotPlanner::reset();
        ShotFixture::TearDown();
    }

    // Plays until the level ends or the frame limit, checking the chains on every frame; hook runs
    // before the player's move of each frame.
    template <class Hook>
    int playLevel(Hook hook, int limit = 60 * 60 * 6)
    {
        int frame = 0;
        for (; frame < limit && lm->gameStatus == LevelManager::Playing; ++frame) {
            step();
            std::string fault;
            EXPECT_TRUE(lm->checkChainInvariants(&fault)) << "frame " << frame << ": " << fault;
            EXPECT_TRUE(ballsInPlay()) << "frame " << frame;
            if (::testing::Test::HasFailure()) break;
            hook(frame);
            if (!lm->isFinishing) play();
        }
        return frame;
    }

    // Every ball in a chain is in play: on the layer, active, and neither parked nor a probe.
    ::testing::AssertionResult ballsInPlay() const
    {
        for (DLinkList* chain : *lm->chains) {
            if (!chain->head) continue;
            for (MyNode* n = chain->head->next; n; n = n->next) {
                Ball* b = n->ball;
                if (b->getParent() != layer || b->active == 0.0f || lm->cachedBallArray->containsObject(b) || b == lm->functionBalls.dyeBall)
                    return ::testing::AssertionFailure() << "ball at " << b->currentPositionInCurve << " is not in play";
            }
        }
        return ::testing::AssertionSuccess();
    }

};

TEST_F(ScriptedLevelTest, aimedShotsClearLevelOne)
{
    int scoreWhenAllEmitted = -1;
    const int frames = playLevel([&](int) {
        if (lm->motion.remainBallNum == 0 && scoreWhenAllEmitted < 0) scoreWhenAllEmitted = score();
    });
    std::printf("level 1: %d frames, %d shots, score %d\n", frames, shots(), score());
    EXPECT_EQ(lm->gameStatus, LevelManager::LevelFinished) << "after " << frames << " frames and " << shots() << " shots, "
                                                          << lm->motion.remainBallNum << " balls still to come";
    EXPECT_EQ(sharedKivUserDefaultManager()->currentLevel, 2);
    EXPECT_GT(scoreWhenAllEmitted, 0);
    EXPECT_GE(score(), 10 * 30);
}

// Every reachable level played to its end by the same player on its real track, with the function
// balls the level rolls on its own: the chains stay sound on every frame and the level ends, won or
// lost, without running out of time.
class EveryLevelGameTest : public ScriptedLevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevelGameTest, playsToAnEnd)
{
    const int level = GetParam();
    startLevel(level);
    const int frames = playLevel([](int) {});
    std::printf("level %d: %s after %d frames, %d shots\n", level, lm->gameStatus == LevelManager::LevelFinished ? "won" : "lost", frames, shots());
    EXPECT_TRUE(lm->gameStatus == LevelManager::LevelFinished || lm->gameStatus == LevelManager::GameOver)
        << "level " << level << " still at status " << lm->gameStatus << " after " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelGameTest, ::testing::Range(2, 49));

// Each kind of function ball put into the rolling chain of level 1 and set off by an aimed shot (a
// run it completes, or a direct hit for the goal and colour balls); the game then goes on to the end.
class FunctionBallGameTest : public ScriptedLevelTest, public ::testing::WithParamInterface<int> {
protected:
    // Makes a reachable ball on the board the function ball with a same-coloured ball behind it,
    // loads that colour and fires at it. False while no such ball is in reach.
    bool setOff(int kind)
    {
        if (!ready()) return false;
        for (DLinkList* chain : *lm->chains) {
            if (!chain->head) continue;
            for (MyNode* n = chain->head->next; n; n = n->next) {
                MyNode* prev = n->prev;
                if (prev == chain->head || Ball::isFunctionBall(n->ball) || Ball::isFunctionBall(prev->ball)) continue;
                if (!onBoard(n->ball->getPosition()) || !onBoard(prev->ball->getPosition())) continue;
                const float angle = angleTo(n->ball);
                if (wouldHit(angle, n->ball->type) != n->ball) continue;
                prev->ball->resetBallType(BallType(n->ball->type));
                n->ball->resetBallType(BallType(kind));
                Ball* hit = wouldHit(angle, n->ball->type);
                if (hit != n->ball && hit != prev->ball) continue;
                lm->shooter->resetLoadedBall(BallType(n->ball->type), false);
                audio()->clearCalls();
                layer->calls.clear();
                fire(angle);
                return true;
            }
        }
        return false;
    }
    bool played(const char* sound) const
    {
        for (const std::string& s : sounds())
            if (s == sound) return true;
        return false;
    }
    // What shows that the kind took effect, checked on every frame after the shot.
    bool tookEffect(int kind) const
    {
        switch (kind) {
        case PauseBall: return lm->motion.pauseTime > 0;
        case BombBall: return !layer->calls.empty() && layer->calls[0].rfind("PlayExplosion", 0) == 0;
        case BackwardBall: return played("sound/ydbacktheballsnd.mp3");
        case GoalBall: return played("sound/ydallballsnd.mp3");
        case ColorBall: return played("sound/ydgosnd.mp3");
        case LightningBall: return played("sound/ydlightsnd.mp3");  // the loaded lightning ball fired
        case SameColorBall: return played("sound/ydallballsnd.mp3");
        case SlowDownBall: return played("sound/ydmovelatersnd.mp3");
        case AimBall: return lm->shooter->aimTime > 0;
        case ArrowBall: return lm->shooter->arrowTimes > 0;
        default: return false;
        }
    }
};

TEST_P(FunctionBallGameTest, goesOffInPlayAndTheLevelIsStillWon)
{
    const int kind = GetParam();
    int firedAt = -1, effectAt = -1;
    playLevel([&](int frame) {
        if (firedAt < 0 && frame > 60 * 25 && setOff(kind)) firedAt = frame;
        if (firedAt >= 0 && effectAt < 0 && tookEffect(kind)) effectAt = frame;
    });
    ASSERT_GE(firedAt, 0) << "no reachable ball to turn";
    EXPECT_GE(effectAt, 0) << "kind " << kind << " fired at frame " << firedAt << " never took effect";
    EXPECT_LE(effectAt - firedAt, 60 * 5);
    EXPECT_EQ(lm->gameStatus, LevelManager::LevelFinished);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FunctionBallGameTest, ::testing::Range(int(PauseBall), int(ArrowBall) + 1));

} // namespace

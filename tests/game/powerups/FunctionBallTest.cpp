// The ten function balls: what each does when hit or cleared, and the roll that makes them.
#include "game/shooting/ShotFixture.h"
#include "Classes/base/Random.h"

#include <set>

namespace {

using engine::Vec2;

class FunctionBallTest : public ShotFixture {
protected:
    Shooter* shooter() const { return lm->shooter; }
    // Frames until fn() holds, at most limit.
    template <class F>
    int framesUntil(F fn, int limit = 600)
    {
        int n = 0;
        while (!fn() && n < limit) {
            step();
            ++n;
        }
        return n;
    }
};

TEST_F(FunctionBallTest, aClearedBombDestroysEverythingWithinTwoHundredEightyOfWhereItStood)
{
    // The bomb at index 300 stands at x 700; indices 160 and 440 are exactly 280 away.
    DLinkList* chain = makeChain({{Y, 100}, {G, 158}, {B, 160}, {R, 244}, {R, 272}, {R, 300, BombBall}, {B, 440}, {G, 442}});
    lm->clearCheck(nodeAt(chain, 5), true);
    EXPECT_EQ(indicesOf(chain), (std::vector<int>{100, 158, 442}));
    EXPECT_EQ(score(), 30);  // only the run scores
    EXPECT_EQ(layer->calls, std::vector<std::string>{"PlayExplosion 700,300"});
}

TEST_F(FunctionBallTest, theGoalBallTakesThreeEachSideWithinReach)
{
    struct Case {
        std::vector<BallPlace> chain;
        std::vector<int> left;
    } cases[] = {
        // A long touching run of mixed colours: exactly seven go.
        {{{R, 104}, {B, 132}, {R, 160}, {B, 188}, {R, 216}, {B, 244}, {Y, 272, GoalBall}, {B, 300}, {R, 328}, {B, 356}, {R, 384}, {B, 412}},
         {104, 132, 160, 384, 412}},
        // Next to a gap: 176 units behind is spared but still counts as one of the three; 172 ahead goes.
        {{{R, 160}, {B, 184}, {R, 212}, {B, 244}, {Y, 272, GoalBall}, {B, 300}, {R, 328}, {B, 358}, {R, 386}},
         {160, 184, 386}},
    };
    for (const Case& c : cases) {
        lm->chains->removeAllObjects();
        DLinkList* chain = makeChain(c.chain);
        Ball* goal = ballsOf(chain)[c.chain.size() == 12 ? 6 : 4];
        // A plain ball fired at a goal ball explodes and sets it off instead of joining the chain.
        engine::RefPtr<Ball> shot = flyingBall(G, goal->getPosition() + Vec2(0, -50), 90);
        lm->checkFlyingBallUpdate(0.025f);
        EXPECT_EQ(shot->active, 0.0f);
        EXPECT_EQ(lm->flyingBalls->count(), 0u);
        EXPECT_EQ(indicesOf(chain), c.left);
    }
    EXPECT_EQ(score(), 0);
}

TEST_F(FunctionBallTest, aPlainBallFiredAtAColourBallDyesTheLaneAndLoadsTheColour)
{
    // The shooter stands at (400, 100); the shot flies straight up at the colour ball at x 400.
    DLinkList* chain = makeChain({{B, 30}, {G, 70}, {Y, 120, PauseBall}, {B, 150, ColorBall}, {G, 180}, {Y, 240}, {B, 290}});
    Ball* colourBall = ballsOf(chain)[3];
    shooter()->currentBall->resetBallType(BallType(G));
    flyingBall(R, colourBall->getPosition() + Vec2(0, -50), 90);
    lm->checkFlyingBallUpdate(0.025f);
    EXPECT_EQ(colourBall->functionType, NoType);
    EXPECT_EQ(colourBall->type, R);
    engine::RefPtr<Ball> probe = lm->functionBalls.dyeBall;
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->getOpacity(), 0);
    EXPECT_EQ(probe->type, R);
    // The wave lasts until its probe leaves the screen and not a frame longer; the probe is never
    // parked while the wave follows it.
    int frames = 0;
    while (lm->functionBalls.dyeBall && frames < 100) {
        step();
        ++frames;
        EXPECT_FALSE(lm->cachedBallArray->containsObject(probe.get()) && lm->functionBalls.dyeBall);
        if (probe->active == 0.0f) {
            EXPECT_EQ(lm->functionBalls.dyeBall, nullptr);
        }
    }
    EXPECT_EQ(lm->functionBalls.dyeBall, nullptr);
    // Balls 160 from the lane (x 400) are dyed, 180 away they are not; function balls keep their colour.
    EXPECT_EQ(coloursOf(chain), (std::vector<int>{B, R, Y, R, R, Y, B}));
    EXPECT_EQ(ballsOf(chain)[2]->functionType, PauseBall);
    EXPECT_EQ(shooter()->currentBall->type, R);
    EXPECT_EQ(probe->getOpacity(), 255);
}

TEST_F(FunctionBallTest, aClearedSameColourBallRemovesItsColourFromEveryChain)
{
    DLinkList* chain = makeChain({{B, 50}, {R, 100}, {B, 128}, {B, 156, SameColorBall}, {B, 184}, {G, 212}, {B, 400}});
    DLinkList* other = makeChain({{B, 20}, {Y, 300}, {B, 500}});
    lm->clearCheck(nodeAt(chain, 3), true);
    EXPECT_EQ(coloursOf(chain), (std::vector<int>{R, G}));
    EXPECT_EQ(coloursOf(other), (std::vector<int>{Y}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sound/ydmovesnd.mp3", "sound/ydallballsnd.mp3"}));
}

TEST_F(FunctionBallTest, pauseBallsAddUpAndABackwardBallEndsThePause)
{
    DLinkList* chain = makeChain({{B, 50}, {R, 100, PauseBall}, {R, 128, PauseBall}, {R, 156}, {G, 300}});
    lm->clearCheck(nodeAt(chain, 1), true);
    EXPECT_FLOAT_EQ(lm->motion.pauseTime, 14.0f);
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"displayExplodeWave 300,300", "displayExplodeWave 356,300"}));
    Ball* backward = makeBall(G, BackwardBall);
    lm->functionBalls.onFunctionBall(nullptr, backward);
    EXPECT_FLOAT_EQ(lm->motion.pauseTime, 0.0f);
    EXPECT_EQ(lm->motion.backwardPending, 1);
}

TEST_F(FunctionBallTest, aBackwardBallWhoseGapEndsMatchClosesTheChainWithoutGoingBack)
{
    DLinkList* chain = makeChain({{R, 100}, {R, 128}, {B, 156}, {B, 184, BackwardBall}, {B, 212}, {R, 240}, {G, 268}});
    lm->clearCheck(nodeAt(chain, 3), true);
    EXPECT_EQ(lm->motion.backwardPending, 0);  // the reaction took it back
    stepSeconds(2.0f);
    EXPECT_EQ(coloursOf(chain), std::vector<int>{G});
    EXPECT_EQ(lm->motion.backwardSteps, 0);
    EXPECT_EQ(lm->motion.backwardPending, 0);
}

TEST_F(FunctionBallTest, aFiredArrowDestroysOnlyTheBallItHits)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}, {Y, 156, BombBall}, {G, 184}});
    engine::RefPtr<Ball> arrow = flyingBall(NoType, pointAt(156) + Vec2(0, -50), 90, ArrowBall);
    lm->checkFlyingBallUpdate(0.025f);
    EXPECT_EQ(arrow->active, 0.0f);
    EXPECT_EQ(indicesOf(chain), (std::vector<int>{100, 128, 184}));
    EXPECT_TRUE(layer->calls.empty());  // no bomb went off
}

// Once every ball is out the shooter holds only colours still in the chain, also when an effect
// rather than a cleared run took the last ball of a colour.
TEST_F(FunctionBallTest, anArrowThatTakesTheLastBallOfAColourTakesItFromTheShooterToo)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}, {G, 184}});
    lm->motion.remainBallNum = 0;
    shooter()->checkColor(chain);
    shooter()->currentBall->resetBallType(BallType(B));
    shooter()->nextBall->resetBallType(BallType(B));
    engine::RefPtr<Ball> arrow = flyingBall(NoType, pointAt(128) + Vec2(0, -50), 90, ArrowBall);
    lm->checkFlyingBallUpdate(0.025f);
    ASSERT_EQ(coloursOf(chain), (std::vector<int>{R, G}));
    for (Ball* held : {shooter()->currentBall, shooter()->nextBall, shooter()->thirdBall})
        EXPECT_TRUE(held->type == R || held->type == G) << "holds colour " << held->type;
}

TEST_F(FunctionBallTest, aClearedArrowBallGivesSixArrowShotsInARow)
{
    DLinkList* chain = makeChain({{B, 50}, {R, 100}, {R, 128, ArrowBall}, {R, 156}});
    lm->clearCheck(nodeAt(chain, 2), true);
    EXPECT_EQ(layer->calls.size(), 1u);  // the blue halo at the loaded ball
    shooter()->canShoot = 1;
    std::vector<int> kinds;
    for (int shot = 0; shot < 7; ++shot) {
        ASSERT_TRUE(shooter()->canShoot);
        Ball* loaded = shooter()->currentBall;
        kinds.push_back(loaded->functionType == ArrowBall && loaded->type == NoType ? 1 : 0);
        shooter()->shoot();
        steps(8);
    }
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(FunctionBallTest, aClearedLightningBallLoadsALightningShotThatSweepsThreeLanes)
{
    DLinkList* chain = makeChain({{B, 50}, {R, 100}, {R, 128, LightningBall}, {R, 156}});
    lm->clearCheck(nodeAt(chain, 2), true);
    Ball* loaded = shooter()->currentBall;
    EXPECT_EQ(loaded->functionType, LightningBall);
    EXPECT_EQ(loaded->type, NoType);
    EXPECT_EQ(loaded->restorable, 0.0f);

    // Fired straight up from (400, 100): lanes at 90, 120 and 60 degrees. The straight lane meets the
    // path (y 300) at x 400, the side lanes at about 285 and 515.
    lm->chains->removeAllObjects();
    chain = makeChain({{B, 40}, {Y, 95}, {G, 150}, {Y, 195}, {B, 210}, {Y, 250}, {G, 300}, {B, 330}, {R, 420}});
    engine::RefPtr<Ball> shot = flyingBall(NoType, pointAt(150) + Vec2(0, -50), 90, LightningBall);
    lm->checkFlyingBallUpdate(0.025f);
    EXPECT_EQ(shot->active, 0.0f);
    ASSERT_NE(lm->functionBalls.lightningBalls[0], nullptr);
    engine::RefPtr<Ball> first = lm->functionBalls.lightningBalls[0];
    int frames = 0;
    while (lm->functionBalls.lightningBalls[0] && frames < 100) {
        step();
        ++frames;
        EXPECT_FALSE(lm->cachedBallArray->containsObject(first.get()) && lm->functionBalls.lightningBalls[0]);
    }
    EXPECT_EQ(first->active, 0.0f);
    EXPECT_EQ(lm->functionBalls.lightningBalls[1], nullptr);
    EXPECT_EQ(lm->functionBalls.lightningBalls[2], nullptr);
    // Within 56 of a lane: x 290 (left lane), 400 (straight up), 490 and 520 (right lane) go; balls
    // 73 units or more from every lane stay.
    EXPECT_EQ(indicesOf(chain), (std::vector<int>{40, 250, 300, 330, 420}));
}

TEST_F(FunctionBallTest, eachEffectPlaysItsSound)
{
    struct Case {
        int kind;
        const char* sound;
    } cases[] = {{PauseBall, "sound/ydpausesnd.mp3"}, {SlowDownBall, "sound/ydmovelatersnd.mp3"},
                 {BackwardBall, "sound/ydbacktheballsnd.mp3"}, {GoalBall, "sound/ydallballsnd.mp3"}};
    for (const Case& c : cases) {
        audio()->clearCalls();
        lm->functionBalls.onFunctionBall(nullptr, makeBall(R, c.kind));
        EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
    }
}

TEST_F(FunctionBallTest, twoAimBallsGiveTwentyEightSeconds)
{
    lm->functionBalls.onFunctionBall(nullptr, makeBall(R, AimBall));
    lm->functionBalls.onFunctionBall(nullptr, makeBall(B, AimBall));
    EXPECT_FLOAT_EQ(shooter()->aimTime, 28.0f);
    EXPECT_NE(layer->getChildByTag(Shooter::kAimLineTag), nullptr);
}

TEST_F(FunctionBallTest, theFrontMostBallNeverBecomesAFunctionBall)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}, {G, 156}, {Y, 184}});
    std::set<int> chosen;
    for (int i = 0; i < 200; ++i) {
        lm->generateFunctionBall(PauseBall);
        for (int k = 0; k < 4; ++k) {
            Ball* b = ballsOf(chain)[k];
            if (b->functionType) {
                chosen.insert(k);
                EXPECT_EQ(b->type, (std::vector<int>{R, B, G, Y})[k]);  // keeps its colour
                b->functionType = NoType;
                b->resetBallType(BallType(b->type));
            }
        }
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));
}

TEST_F(FunctionBallTest, theRollOfTheNormalTickNeedsMoreThanNineBalls)
{
    lm->motion.remainBallNum = 0;  // nothing to emit, the marker in place: the roll is the only draw
    for (int length : {9, 10}) {
        for (long seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << length << " balls, seed " << seed);
            lm->chains->removeAllObjects();
            std::vector<BallPlace> balls;
            for (int i = 0; i < length; ++i) balls.push_back({i % 2 ? R : B, 28 * (i + 1)});
            DLinkList* chain = makeChain(balls);
            Ball* marker = makeBall(LastBall);
            marker->list = chain;
            chain->head->ball = marker;
            marker->setCurrentPositionInCurve(0);
            seedRandom(std::uint32_t(seed));
            const double u = random01();
            seedRandom(std::uint32_t(seed));
            lm->motion.functionBallCooldown = 0;
            lm->moveBallNormalUpdate(0.025f);
            int made = 0;
            for (Ball* b : ballsOf(chain)) made += Ball::isFunctionBall(b);
            EXPECT_EQ(made, length > 9 && u <= 0.5 ? 1 : 0);
            EXPECT_FLOAT_EQ(lm->motion.functionBallCooldown, length > 9 && u > 0.5 && u <= 0.55 ? 14.0f : 10.0f);
        }
    }
}

// The timing effects run against the chains' own normal tick.
class TimedEffectTest : public FunctionBallTest {
protected:
    void SetUp() override
    {
        FunctionBallTest::SetUp();
        // A long snake of rows 60 apart, so that the chain runs for a minute before the hole.
        lm->curvePoints->removeAllObjects();
        for (int i = 0; i < 3000; ++i) {
            const int row = i / 550, along = i % 550;
            CurvePoint* p = CurvePoint::create();
            p->position = Vec2(row % 2 ? 1200.0f - 2.0f * along : 100.0f + 2.0f * along, 100.0f + 60.0f * row);
            lm->curvePoints->addObject(p);
        }
        lm->motion.remainBallNum = 0;
        std::vector<BallPlace> balls;
        for (int i = 0; i < 12; ++i) balls.push_back({i % 2 ? R : B, 40 + 28 * i});
        chain = makeChain(balls);
        ticks()->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    }
    static engine::Scheduler* ticks() { return engine::Director::getInstance()->getScheduler(); }
    float normalInterval() const { return ticks()->intervalOf(lm, engine::selectorKey(&LevelManager::moveBallNormalUpdate)); }
    int functionBalls() const
    {
        int n = 0;
        for (Ball* b : ballsOf(chain)) n += Ball::isFunctionBall(b);
        return n;
    }
    DLinkList* chain = nullptr;
};

TEST_F(TimedEffectTest, aSlowDownInsideAnotherEndsWithTheFirst)
{
    lm->functionBalls.onFunctionBall(nullptr, makeBall(R, SlowDownBall));
    EXPECT_FLOAT_EQ(normalInterval(), 0.05f);
    stepSeconds(5.0f);
    lm->functionBalls.onFunctionBall(nullptr, makeBall(B, SlowDownBall));
    stepSeconds(1.9f);
    EXPECT_FLOAT_EQ(normalInterval(), 0.05f);
    stepSeconds(0.2f);  // 7 s after the first, 2 s after the second
    EXPECT_FLOAT_EQ(normalInterval(), 0.025f);
}

TEST_F(TimedEffectTest, aPauseBallHoldsTheChainAndTheFunctionBallCooldown)
{
    stepSeconds(3.0f);
    const float cooldown = lm->motion.functionBallCooldown;
    EXPECT_NEAR(cooldown, 11.0f, 0.1f);
    const std::vector<int> before = indicesOf(chain);
    lm->functionBalls.onFunctionBall(nullptr, makeBall(G, PauseBall));
    stepSeconds(6.5f);
    EXPECT_EQ(indicesOf(chain), before);
    EXPECT_FLOAT_EQ(lm->motion.functionBallCooldown, cooldown);
    EXPECT_EQ(functionBalls(), 0);
    stepSeconds(1.0f);
    EXPECT_LT(lm->motion.functionBallCooldown, cooldown);
    EXPECT_GT(indicesOf(chain)[0], before[0]);
}

TEST_F(TimedEffectTest, noFunctionBallBeforeFourteenSecondsOfMotion)
{
    int firstAt = -1;
    for (int frame = 0; frame < 60 * 40 && firstAt < 0; ++frame) {
        step();
        if (functionBalls() > 0) firstAt = frame;
    }
    ASSERT_GE(firstAt, 0);
    EXPECT_GE(firstAt / 60.0, 14.0 - 0.05);
}

TEST_F(TimedEffectTest, shotsAndProbesGoWithTheLevel)
{
    engine::RefPtr<Ball> flying = flyingBall(G, Vec2(900, 600), 90);
    flying->scheduleUpdate();
    engine::RefPtr<Ball> sliding = makeBall(Y);
    lm->shots.insertShootingBall(sliding.get(), ballsOf(chain)[1], 1);
    lm->functionBalls.dyeBallWithType(90, R);
    engine::RefPtr<Ball> probe = lm->functionBalls.dyeBall;
    LevelManager::purgeLevelManager();
    for (Ball* b : {flying.get(), sliding.get(), probe.get()}) EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(sliding->numberOfRunningActions(), 0u);
    lm = LevelManager::sharedLevelManager();  // the fixture purges the fresh one again
    stepSeconds(0.5f);
    EXPECT_TRUE(lm->chains->empty());
}

} // namespace

// Fired balls against chains: the hit test, the slot a ball slides into, the pushes it needs and
// what happens when the slide ends.
#include "game/shooting/ShotFixture.h"

#include "Classes/track/CrossSectionRange.h"
#include "Classes/track/LevelCatalogue.h"

namespace {

using FlyingBallTest = ShotFixture;
using engine::Vec2;

TEST_F(FlyingBallTest, aHitCountsUpToExactlyFiftySixUnits)
{
    makeChain({{R, 200}});
    struct Case {
        Vec2 offset;
        bool hit;
    } cases[] = {{{0, 56}, true}, {{-56, 0}, true}, {{0, 56.01f}, false}, {{40, 40}, false}, {{39, 39}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        Ball* shot = makeBall(B);
        shot->setPosition(pointAt(200) + c.offset);
        EXPECT_EQ(lm->shots.checkCollision(shot) != nullptr, c.hit);
    }
}

TEST_F(FlyingBallTest, theRearMostBallInReachIsHitNotTheNearest)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}});
    Ball* shot = makeBall(G);
    shot->setPosition(Vec2(345, 320));  // 49 from the rear ball, 23 from the front one
    EXPECT_EQ(lm->shots.checkCollision(shot), ballsOf(chain)[0]);
}

TEST_F(FlyingBallTest, aNeighbouringFunctionBallCloserThanSixtySixIsPreferred)
{
    struct Case {
        bool functionBehind;
        float distance;  // from the shot to the function ball's sprite
        bool takesFunctionBall;
    } cases[] = {{true, 60, true}, {true, 66, false}, {false, 60, true}, {false, 66, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.functionBehind ? "behind " : "ahead ") << c.distance);
        lm->chains->removeAllObjects();
        // The plain ball hit sits at index 200 (x 500); its function neighbour 28 indices away.
        DLinkList* chain = c.functionBehind ? makeChain({{R, 172, PauseBall}, {B, 200}}) : makeChain({{B, 200}, {R, 228, PauseBall}});
        Ball* function = ballsOf(chain)[c.functionBehind ? 0 : 1];
        Ball* plain = ballsOf(chain)[c.functionBehind ? 1 : 0];
        Ball* shot = makeBall(G);
        const float x = c.functionBehind ? 444 + c.distance : 556 - c.distance;
        shot->setPosition(Vec2(x, 300));
        EXPECT_EQ(lm->shots.checkCollision(shot), c.takesFunctionBall ? function : plain);
    }
}

TEST_F(FlyingBallTest, aFiredFunctionBallTakesTheBallItHit)
{
    DLinkList* chain = makeChain({{R, 172, PauseBall}, {B, 200}});
    Ball* shot = makeBall(G, ArrowBall);
    shot->setPosition(Vec2(504, 300));
    EXPECT_EQ(lm->shots.checkCollision(shot), ballsOf(chain)[1]);
}

TEST_F(FlyingBallTest, theSideOfTheSlotFollowsTheNearerNeighbourPointAndATieGoesBehind)
{
    struct Case {
        float dx;  // where the shot comes up along the path, from the target's point
        int slot;
    } cases[] = {{0, 172}, {-3, 172}, {3, 228}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx);
        lm->chains->removeAllObjects();
        lm->motion.pushCollisionPairs->removeAllObjects();
        DLinkList* chain = makeChain({{R, 100}, {B, 200}, {G, 300}});
        // Flying straight up, 40 below the target's point.
        Ball* shot = flyingBall(Y, pointAt(200) + Vec2(c.dx, -40), 90);
        lm->checkFlyingBallUpdate(0.025f);
        EXPECT_EQ(lm->flyingBalls->count(), 0u);
        EXPECT_EQ(shot->currentPositionInCurve, c.slot);
        EXPECT_EQ(shot->getUserData(), chain);
        // Pulled back along its flight until it just touches the target's point.
        EXPECT_NEAR(shot->getPosition().distance(pointAt(200)), 56.0f, 0.1f);
    }
    EXPECT_EQ(sounds().size(), 3u);  // the collision sound, once per hit
}

TEST_F(FlyingBallTest, slotsAndPushesByTheRoomAroundTheTarget)
{
    struct Case {
        std::vector<BallPlace> chain;
        int target;  // position in the chain
        int after;
        int slot;
        int pushed;  // chain position of the ball listed for a push, -1 for none
        int marker = -2;  // index of the chain's marker; -2 for none
    } cases[] = {
        {{{R, 200}, {B, 256}}, 0, 1, 228, -1},   // 56 steps ahead: room
        {{{R, 200}, {B, 255}}, 0, 1, 228, 1},    // 55: the ball ahead is pushed
        {{{R, 144}, {B, 200}}, 1, 0, 172, -1},   // 56 behind: room
        {{{R, 145}, {B, 200}}, 1, 0, 173, 1},    // 55: slides into the target's place, target pushed
        {{{R, 10}, {B, 200}}, 0, 0, 0, -1},      // behind the rearmost: clamped at the start
        {{{R, 540}}, 0, 1, 559, -1},             // ahead of the front ball: clamped at the end
        // Behind the rearmost ball the marker is the neighbour: without room the chain is pushed
        // on, never the marker back.
        {{{R, 128}, {B, 156}}, 0, 0, 100, -1, 72},   // 56 to the marker: room
        {{{R, 128}, {B, 156}}, 0, 0, 128, 0, 100},   // touching the marker: the target is pushed
        {{{R, 128}, {B, 156}}, 0, 0, 100, -1, -1},   // a marker not placed yet is no neighbour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.chain[c.target].index << " after " << c.after);
        lm->chains->removeAllObjects();
        lm->motion.pushCollisionPairs->removeAllObjects();
        DLinkList* chain = makeChain(c.chain);
        if (c.marker > -2) {
            Ball* marker = makeBall(LastBall);
            chain->head->ball = marker;
            marker->list = chain;
            marker->currentPositionInCurve = c.marker;
        }
        Ball* shot = makeBall(Y);
        lm->shots.insertShootingBall(shot, ballsOf(chain)[c.target], c.after);
        EXPECT_EQ(shot->currentPositionInCurve, c.slot);
        if (c.pushed < 0) {
            EXPECT_EQ(lm->motion.pushCollisionPairs->count(), 0u);
        } else {
            ASSERT_EQ(lm->motion.pushCollisionPairs->count(), 1u);
            EXPECT_EQ(lm->motion.pushCollisionPairs->objectAtIndex(0)->objectAtIndex(0), shot);
            EXPECT_EQ(lm->motion.pushCollisionPairs->objectAtIndex(0)->objectAtIndex(1), ballsOf(chain)[c.pushed]);
        }
    }
}

TEST_F(FlyingBallTest, theSlideEndsInTheChainInIndexOrderAndMatches)
{
    DLinkList* chain = makeChain({{R, 100}, {R, 128}, {B, 200}});
    Ball* shot = makeBall(R);
    shot->setPosition(pointAt(156) + Vec2(0, 56));
    lm->shots.insertShootingBall(shot, ballsOf(chain)[1], 1);
    EXPECT_EQ(ballsOf(chain).size(), 3u);  // not in the list while it slides
    stepSeconds(0.25f);
    EXPECT_EQ(coloursOf(chain), std::vector<int>{B});
    EXPECT_EQ(score(), 30);
}

TEST_F(FlyingBallTest, aBallWhoseChainEmptiedDuringTheSlideBecomesItsOnlyBall)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}});
    Ball* shot = makeBall(G);
    lm->shots.insertShootingBall(shot, ballsOf(chain)[1], 1);
    for (Ball* b : ballsOf(chain)) {
        chain->DeleteNode(b);
        b->removeFromParent();
    }
    stepSeconds(0.25f);
    ASSERT_EQ(ballsOf(chain), std::vector<Ball*>{shot});
    EXPECT_EQ(shot->list, chain);
    EXPECT_EQ(shot->currentPositionInCurve, 156);
}

// The chains emptied and nothing left to emit while a fired ball slides in: the level is not won
// under it. The ball lands in its chain and the game goes on with it.
TEST_F(FlyingBallTest, theLevelIsNotWonUnderABallSlidingIn)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}});
    lm->motion.totalBallNum = 50;
    lm->motion.remainBallNum = 0;
    auto* s = engine::Director::getInstance()->getScheduler();
    s->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    Ball* shot = makeBall(G);
    lm->shots.insertShootingBall(shot, ballsOf(chain)[1], 1);
    for (Ball* b : ballsOf(chain)) {
        chain->DeleteNode(b);
        b->removeFromParent();
    }
    for (int frame = 0; frame < 12; ++frame) {
        step();
        EXPECT_EQ(lm->isFinishing, 0) << "frame " << frame;
    }
    EXPECT_TRUE(lm->shots.slidingBalls->empty());
    EXPECT_EQ(ballsOf(chain), std::vector<Ball*>{shot});
    steps(10);
    EXPECT_EQ(lm->isFinishing, 0);
    EXPECT_GT(shot->currentPositionInCurve, 156) << "it rolls on with its chain";
}

TEST_F(FlyingBallTest, aBallLandingDuringBackwardMotionAttractsAcrossAnyGap)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}, {G, 300}});
    lm->motion.backwardSteps = 100;
    Ball* shot = makeBall(Y);
    lm->shots.insertShootingBall(shot, ballsOf(chain)[1], 1);
    stepSeconds(0.25f);
    EXPECT_TRUE(lm->motion.attractedBalls->containsObject(ballsOf(chain)[3]));  // the green beyond the gap
}

TEST_F(FlyingBallTest, sameColourNeighboursMoreThanTwentyNineApartAttractAfterLanding)
{
    struct Case {
        int frontIndex;
        bool attracts;
    } cases[] = {{186, true}, {185, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontIndex);
        lm->chains->removeAllObjects();
        lm->motion.attractedBalls->removeAllObjects();
        DLinkList* chain = makeChain({{B, 100}, {B, 128}, {R, c.frontIndex}});
        Ball* shot = makeBall(R);
        lm->shots.insertShootingBall(shot, ballsOf(chain)[1], 1);  // slot 156
        stepSeconds(0.25f);
        ASSERT_EQ(ballsOf(chain).size(), 4u);
        EXPECT_EQ(lm->motion.attractedBalls->containsObject(ballsOf(chain)[3]), c.attracts);
    }
}

TEST_F(FlyingBallTest, aBallLeftInFlightOrSlidingGoesWithTheLevel)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}});
    engine::RefPtr<Ball> flying = flyingBall(G, Vec2(900, 600), 90);
    engine::RefPtr<Ball> sliding = makeBall(Y);
    lm->shots.insertShootingBall(sliding.get(), ballsOf(chain)[1], 1);
    lm->clearShots();
    EXPECT_EQ(lm->flyingBalls->count(), 0u);
    EXPECT_EQ(flying->getParent(), nullptr);
    EXPECT_EQ(sliding->getParent(), nullptr);
    EXPECT_EQ(sliding->numberOfRunningActions(), 0u);
    stepSeconds(0.3f);
    EXPECT_EQ(ballsOf(chain).size(), 2u);
}

// A shot sliding in while the last balls of the level clear becomes the chain's only ball: the level
// is not won under it (the finish run would start while a ball still rolls to the hole).
TEST_F(FlyingBallTest, theLevelIsNotWonWhileAShotSlidesIntoTheEmptiedChain)
{
    DLinkList* chain = makeChain({{R, 100}, {B, 128}});
    lm->motion.remainBallNum = 0;
    Ball* shot = makeBall(Y);
    lm->shots.insertShootingBall(shot, ballsOf(chain)[1], 1);
    for (Ball* b : ballsOf(chain)) chain->DeleteNode(b);  // cleared meanwhile
    lm->moveBallNormalUpdate(0.025f);
    EXPECT_EQ(lm->isFinishing, 0);
    stepSeconds(0.3f);  // the slide ends
    EXPECT_EQ(ballsOf(chain).size(), 1u);
    lm->moveBallNormalUpdate(0.025f);
    EXPECT_EQ(lm->isFinishing, 0);
    chain->DeleteNode(shot);
    lm->moveBallNormalUpdate(0.025f);
    EXPECT_EQ(lm->isFinishing, 1);
}

} // namespace

// Balls under a bridge are out of reach. A shot along the lane flies over the one beneath the deck
// (curve points 130 to 170 of the test path) and hits the next one in its way.
TEST_F(FlyingBallTest, aShotOverABallUnderABridgeHitsTheBallBeyond)
{
    lm->playedLevel = 5;
    lm->initCrossSectionDict();
    auto* ranges = engine::Array<CrossSectionRange>::create();
    ranges->addObject(CrossSectionRange::create(130, 170));
    lm->crossSectionDict->setObject(ranges, 5);
    DLinkList* chain = makeChain({{R, 150}, {G, 220}});
    Ball* shot = makeBall(B);
    Ball* hit = nullptr;
    for (Vec2 p = pointAt(100); p.x < pointAt(300).x && !hit; p.x += 4) {
        shot->setPosition(p);
        hit = lm->shots.checkCollision(shot);
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, ballsOf(chain)[1]) << "the ball under the bridge was hit";
    EXPECT_NEAR(shot->getPosition().x, pointAt(220).x - 56, 4) << "hit when it first came in reach of the ball beyond";
    // Off the bridge the same ball is hit as any other.
    lm->crossSectionDict->removeAllObjects();
    shot->setPosition(pointAt(150) - Vec2(40, 0));
    EXPECT_EQ(lm->shots.checkCollision(shot), ballsOf(chain)[0]);
}

// On a level that crosses itself, a shot where the lanes cross hits the ball on the bridge, not
// the one beneath it.
TEST_F(FlyingBallTest, whereTheLanesCrossTheBallOnTheBridgeIsHit)
{
    int level = 1;
    while (level <= 48 && levelRow(level).crossingCount == 0) ++level;
    ASSERT_LE(level, 48) << "no level crosses its own track";
    lm->initLevelData(level);
    const CrossingRange r = levelRow(level).crossings[0];
    const int under = (r.first + r.last) / 2;
    const Vec2 crossing = (*lm->curvePoints)[std::size_t(under)]->position;
    int over = 0;
    for (int j = 0; j < int(lm->curvePoints->count()); ++j) {
        if (j + 50 >= r.first && j <= r.last + 50) continue;
        if ((*lm->curvePoints)[std::size_t(j)]->position.distance(crossing) <
            (*lm->curvePoints)[std::size_t(over)]->position.distance(crossing))
            over = j;
    }
    ASSERT_LT((*lm->curvePoints)[std::size_t(over)]->position.distance(crossing), 3.0f);
    DLinkList* chain = makeChain({{R, under}, {G, over}});
    ASSERT_TRUE(lm->isUnderCrossSection(ballsOf(chain)[0]));
    ASSERT_FALSE(lm->isUnderCrossSection(ballsOf(chain)[1]));
    Ball* shot = makeBall(B);
    shot->setPosition(crossing + Vec2(0, 10));
    EXPECT_EQ(lm->shots.checkCollision(shot), ballsOf(chain)[1]);
}

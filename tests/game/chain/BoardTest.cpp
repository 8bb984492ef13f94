// The board: the ball cache (parking, its limit, handing balls out again) and the crossings that
// lower a ball beneath them.
#include "game/chain/ChainFixture.h"

namespace {

class BoardTest : public ChainFixture {};

TEST_F(BoardTest, CacheRules)
{
    captureLog = true;
    std::vector<engine::RefPtr<Ball>> balls;
    for (int i = 0; i < 11; ++i) {
        Ball* b = Ball::createWithType(Color2);
        lm->addBall(b, 300);
        balls.push_back(b);
    }
    for (int i = 0; i < 10; ++i) lm->addToCachedBallArray(balls[std::size_t(i)].get());
    EXPECT_EQ(lm->cachedBallArray->count(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(balls[std::size_t(i)]->getParent(), layer) << "parked balls stay on the layer";
        EXPECT_EQ(balls[std::size_t(i)]->getPosition(), lm->parkingPosition);
        EXPECT_EQ(balls[std::size_t(i)]->active, 0.0f);
    }
    lm->addToCachedBallArray(balls[3].get());  // handed again: still once
    EXPECT_EQ(lm->cachedBallArray->count(), 10u);
    lm->addToCachedBallArray(balls[10].get());  // the eleventh: off the screen
    EXPECT_EQ(lm->cachedBallArray->count(), 10u);
    EXPECT_EQ(balls[10]->getParent(), nullptr);
    EXPECT_EQ(linesWith("CACHED FULL"), 1);

    Ball* function = Ball::createWithType(Color3);
    lm->addBall(function, 300);
    function->resetBallType(BombBall);
    engine::RefPtr<Ball> held = function;
    lm->addToCachedBallArray(function);
    EXPECT_EQ(function->getParent(), nullptr);
    EXPECT_FALSE(lm->cachedBallArray->containsObject(function));
    EXPECT_EQ(linesWith("FUNCTION BALL,REMOVE NOW"), 1);

    lm->addToCachedBallArray(nullptr);
    EXPECT_EQ(linesWith("b should not be NULL"), 1);

    // taken back most recent first, with the colour asked for, active again
    Ball* back = lm->getBallFromCachedBallArray(Color6);
    EXPECT_EQ(back, balls[9].get());
    EXPECT_EQ(back->type, Color6);
    EXPECT_EQ(back->active, 1.0f);
    EXPECT_EQ(back->currentPositionInCurve, 0);
    EXPECT_EQ(lm->cachedBallArray->count(), 9u);
    Ball* random = lm->getBallFromCachedBallArray(NoType);
    EXPECT_TRUE(Ball::isColorType(random->type));
}

TEST_F(BoardTest, EmptyCacheMakesANewBallOnTheLayer)
{
    Ball* b = lm->getBallFromCachedBallArray(Color4);
    EXPECT_EQ(b->type, Color4);
    EXPECT_EQ(b->getParent(), layer);
    EXPECT_EQ(b->getZOrder(), 300);
    EXPECT_EQ(b->getPosition(), lm->parkingPosition);
    EXPECT_EQ(b->active, 1.0f);
}

TEST_F(BoardTest, ZeroCapacityRemovesEveryBall)
{
    lm->cachedBallLimit = 0;
    Ball* b = Ball::createWithType(Color2);
    lm->addBall(b, 300);
    engine::RefPtr<Ball> held = b;
    lm->addToCachedBallArray(b);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_TRUE(lm->cachedBallArray->empty());
}

TEST_F(BoardTest, CrossSectionRangesLowerTheBall)
{
    useStraightPath(1000);
    lm->playedLevel = 5;
    lm->initCrossSectionDict();
    auto* ranges = engine::Array<CrossSectionRange>::create();
    ranges->addObject(CrossSectionRange::create(200, 300));
    lm->crossSectionDict->setObject(ranges, 5);
    DLinkList* chain = makeChain({150});
    Ball* b = ballAt(chain, 0);
    EXPECT_FALSE(lm->isUnderCrossSection(b));
    for (const auto& c : {std::pair<int, int>{199, 300}, {200, 279}, {300, 279}, {301, 300}}) {
        b->setCurrentPositionInCurve(c.first);
        EXPECT_EQ(b->getZOrder(), c.second) << "index " << c.first;
    }
    lm->playedLevel = 6;
    EXPECT_FALSE(lm->isUnderCrossSection(b));
}

// A ball that was never put on a board has no cache: where it would be parked it leaves its parent,
// and the level's cache and flying list are left alone.
TEST_F(BoardTest, BallsOnNoBoardAreNotParked)
{
    Ball* burst = Ball::createWithType(Color2);
    Ball* flown = Ball::createWithType(Color3);
    flown->setPosition(1339, 400);
    for (Ball* b : {burst, flown}) layer->addChild(b, 300);
    engine::RefPtr<Ball> heldBurst = burst, heldFlown = flown;
    lm->flyingBalls->addObject(flown);
    burst->explode();
    flown->scheduleUpdate();
    step(3);  // one step to the edge, one past it
    for (Ball* b : {burst, flown}) {
        EXPECT_EQ(b->getParent(), nullptr);
        EXPECT_EQ(b->active, 0.0f);
    }
    EXPECT_TRUE(lm->cachedBallArray->empty());
    EXPECT_EQ(lm->flyingBalls->count(), 1u) << "not the board's shot";
    lm->flyingBalls->removeAllObjects();
}

} // namespace

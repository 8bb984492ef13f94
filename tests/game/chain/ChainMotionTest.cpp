// Chain motion: the push with compaction, the marker, the fast roll-in, emission runs, attraction,
// backward runs, slow-down and the roll-out into the hole; and the helpers the shooting side leans
// on: the push for an incoming ball, the gap check, emission from the ball cache.
#include "game/chain/ChainFixture.h"

#include "Classes/track/LevelCatalogue.h"
#include "Classes/shooting/Shooter.h"

#include <map>
#include <set>

namespace {


// One row of the push table. All positions are path indices listed rear first, as makeChain takes
// them and indices() gives them back, and balls that touch are 28 indices apart.
struct PushCase {
    const char* what;
    std::vector<int> before;
    int from;   // position in the chain of the ball the push starts at
    int steps;
    std::vector<int> after;
    // A ball pushed below index 0 leaves the chain and is added to remainBallNum again, so a
    // backward push never loses a ball from the level's count.
    int returned;  // balls back among the ones still to emit
};

class Push : public ChainFixture {};

// Each row builds a chain, makes one pushBallFrom call and compares the resulting indices and the
// count of balls still to emit. The compaction row shows the order of work: 0 moves to 1, 20 is
// set to 1 + 28 = 29, the ball at 100 is out of reach and stays, and 110, which overlaps it, goes
// to 100 + 28 = 128.
TEST_F(Push, CasesByTable)
{
    // Rows with several effects depend on the path length of 300 set below, which makes 299 the
    // last index. Pushing {250, 278} by 30 gives 280 and 308, and the latter is held at 299. Near
    // the hole balls may therefore share an index, as the row ending in 299, 299 shows.
    const PushCase cases[] = {
        {"touching balls move together", {0, 28, 56}, 0, 1, {1, 29, 57}, 0},
        {"a ball beyond a gap stays", {0, 28, 100}, 0, 1, {1, 29, 100}, 0},
        {"compaction, then overlap beyond the gap", {0, 20, 100, 110}, 0, 1, {1, 29, 100, 128}, 0},
        {"a push from the middle leaves the rear", {0, 50, 78}, 1, 1, {0, 51, 79}, 0},
        {"backward past the start leaves the chain", {2, 30}, 0, -4, {26}, 1},
        {"two balls pushed out backward", {1, 29, 57}, 0, -30, {27}, 2},
        {"the front stops at the last point", {250, 278}, 0, 30, {280, 299}, 0},
        {"compaction is clamped at the last point", {270, 290, 295}, 0, 1, {271, 299, 299}, 0},
        {"a long push carries the group ahead on", {0, 28, 57, 85}, 0, 40, {40, 68, 96, 124}, 0},
        {"a short push stops short of the group ahead", {0, 28, 57}, 0, 1, {1, 29, 57}, 0},
        // Overlaps ahead are cleared where the group arrives, so a long push never passes a ball.
        {"a group pushed further than its gap pushes the group ahead", {0, 28, 60}, 0, 40, {40, 68, 96}, 0},
        {"a push from the middle into the next group", {0, 50, 78, 110}, 1, 20, {0, 70, 98, 126}, 0},
        {"a group pushed out backward leaves the balls ahead sound", {1, 40, 50}, 0, -4, {40, 68}, 1},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.what);
        useStraightPath(300);
        // A start value other than zero lets the check tell balls that were added back from a
        // counter that was merely overwritten: {1, 29, 57} pushed by -30 gives -29, -1 and 27, so
        // two balls return and the count is 7.
        lm->motion.remainBallNum = 5;
        DLinkList* chain = makeChain(c.before);
        lm->motion.pushBallFrom(chain, ballAt(chain, c.from), c.steps);
        EXPECT_EQ(indices(chain), c.after);
        EXPECT_EQ(lm->motion.remainBallNum, 5 + c.returned);
        expectSound();
        // The next row needs an empty chain list and untouched counters. After this call the old
        // chain pointer must not be used again.
        freshLevelManager();
    }
}

TEST_F(Push, RemovedBallsLeaveTheScreen)
{
    useStraightPath(300);
    DLinkList* chain = makeChain({2, 30});
    // The reference keeps the ball alive once the layer and the chain have let go of it, so its
    // parent and list can still be read after the push.
    engine::RefPtr<Ball> rear = ballAt(chain, 0);
    lm->motion.pushBallFrom(chain, rear.get(), -4);
    EXPECT_EQ(rear->getParent(), nullptr);
    EXPECT_EQ(rear->list, nullptr);
    EXPECT_EQ(chain->GetNode(rear.get()), nullptr);
}

// The roll-out starts when a moved front ball comes within 14 indices of the path's end, not when
// it reaches the last point. The push has to stop normal motion, start ballRollingOut and take
// away the player's right to shoot, all in the same call.
TEST_F(Push, FrontAtTheHoleStartsTheRollOut)
{
    useStraightPath(300);
    lm->shooter = Shooter::create(lm);
    layer->addChild(lm->shooter, 303);
    // Shooting is switched on and normal motion scheduled by hand, because the checks at the end
    // are about both being turned off.
    lm->shooter->canShoot = 1;
    auto* s = engine::Director::getInstance()->getScheduler();
    s->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    DLinkList* chain = makeChain({200, 285});
    lm->motion.pushBallFrom(chain, ballAt(chain, 0), 1);  // the front at 285 = count - 15 does not move: not yet
    EXPECT_TRUE(scheduled(&LevelManager::moveBallNormalUpdate));
    EXPECT_FALSE(scheduled(&LevelManager::ballRollingOut));
    lm->motion.pushBallFrom(chain, ballAt(chain, 1), 1);  // front to 286 = count - 14
    EXPECT_FALSE(scheduled(&LevelManager::moveBallNormalUpdate));
    EXPECT_TRUE(scheduled(&LevelManager::ballRollingOut));
    EXPECT_EQ(lm->shooter->canShoot, 0);
}

// The marker is the LastBall kept in the chain's head node, behind the first real ball. Index -1
// means that it is not placed on the path yet.
struct MarkerCase {
    const char* what;
    int marker, first, steps, backwardSteps;
    int expected;
};

// The marker's rule depends on where the first ball ends up and on how far the marker is behind
// it. It normally trails by 28 and cannot be placed until the first ball is at 28 or beyond, since
// its own index would be negative.
TEST_F(Push, MarkerFollowsTheFirstBall)
{
    // In the snapped row the first ball goes from 40 to 36, so the marker lands on 36 - 28 = 8
    // whatever its own index was. In the next row the first ball ends at 24, where 28 behind would
    // be off the path, so the marker takes the push itself: 10 - 4 = 6.
    const MarkerCase cases[] = {
        {"not placed, first passes 27", -1, 27, 1, 0, 0},
        {"not placed, first still at 27", -1, 26, 1, 0, -1},
        {"28 behind, forward", 0, 28, 1, 0, 1},
        {"close, first above 27: snapped 28 behind", 20, 40, -4, 0, 8},
        {"close, first at 27 or less: moves with the push", 10, 28, -4, 0, 6},
        {"close, would pass the start: not placed", 2, 20, -4, 0, -1},
        {"far, backward without a backward run: stays", 0, 40, -4, 0, 0},
        {"far, backward during a backward run: moves", 8, 40, -4, 100, 4},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        useStraightPath(1000);
        // Only the last two rows turn on this value: a marker more than 28 behind ignores a
        // backward push unless a backward run is in progress, and then goes along with it, from 8
        // to 4.
        lm->motion.backwardSteps = c.backwardSteps;
        DLinkList* chain = makeChain({c.first, c.first + 28});
        Ball* marker = addMarker(chain, c.marker);
        lm->motion.pushBallFrom(chain, ballAt(chain, 0), c.steps);
        EXPECT_EQ(marker->currentPositionInCurve, c.expected);
        freshLevelManager();
    }
}

class RollIn : public ChainFixture {};

// 20 fast balls whose ticks each report 0.025 s: 13 indices a tick for 5 ticks, then 12 and so
// on down to 1 a tick from the 69th tick; the 20th fast ball comes on the 120th tick.
TEST_F(RollIn, TwentyBallSchedule)
{
    useStraightPath(5000);
    DLinkList* chain = makeChain({0});
    Ball* front = ballAt(chain, 0);
    lm->motion.ballRollingNum = 20;
    lm->motion.totalBallNum = lm->motion.remainBallNum = 90;
    // Holds the front ball's advance for each tick, so entry t belongs to tick t + 1.
    std::vector<int> moved;
    int lastFastTick = 0;
    // The limit of 125 ticks ends the loop even if the fast balls never run out; lastFastTick then
    // stays 0 and the check below fails instead of the test hanging.
    for (int tick = 1; tick <= 125 && lm->motion.ballRollingNum > 0; ++tick) {
        const int before = front->currentPositionInCurve;
        lm->moveBallFastUpdate(kTick);
        moved.push_back(front->currentPositionInCurve - before);
        if (lm->motion.ballRollingNum == 0) lastFastTick = tick;
        expectSound();
    }
    // The checks below read up to entry 68, so a shorter record has to stop the test here.
    ASSERT_GE(moved.size(), 69u);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(moved[t], 13) << "tick " << t + 1;
    EXPECT_EQ(moved[5], 12);
    EXPECT_EQ(moved[67], 2);
    EXPECT_EQ(moved[68], 1);
    EXPECT_EQ(lastFastTick, 120);
    // Fast balls are drawn from the same stock as normal ones: 90 - 20 leaves 70, and the chain
    // holds those 20 and the ball it began with.
    EXPECT_EQ(lm->motion.remainBallNum, 70);
    EXPECT_EQ(chain->GetLength(), 21);

    // the next tick hands over to normal motion
    lm->moveBallFastUpdate(kTick);
    EXPECT_FALSE(scheduled(&LevelManager::moveBallFastUpdate));
    EXPECT_TRUE(scheduled(&LevelManager::moveBallNormalUpdate));
    EXPECT_EQ(lm->motion.timeElapsed, 0.0f);
}

// With more than twenty fast balls to come, the front moves 14 indices in a tick and timeElapsed
// stays at 0, so the slowing schedule has not begun to run.
TEST_F(RollIn, MoreThanTwentyRollAtFullSpeed)
{
    useStraightPath(5000);
    DLinkList* chain = makeChain({0});
    lm->motion.ballRollingNum = 25;
    lm->motion.totalBallNum = lm->motion.remainBallNum = 160;
    lm->moveBallFastUpdate(kTick);
    EXPECT_EQ(indices(chain).back(), 14);
    EXPECT_EQ(lm->motion.timeElapsed, 0.0f);
}

// With no ball to push, the tick still has to emit one at index 0 and take it off the stock, or an
// emptied chain would never grow again.
TEST_F(RollIn, EmptiedChainStartsAgainAtTheBeginning)
{
    useStraightPath(5000);
    DLinkList* chain = makeChain({});
    lm->motion.ballRollingNum = 10;
    lm->motion.totalBallNum = lm->motion.remainBallNum = 90;
    lm->moveBallFastUpdate(kTick);
    EXPECT_EQ(indices(chain), std::vector<int>{0});
    EXPECT_EQ(lm->motion.remainBallNum, 89);
}

// Run lengths of emitted balls follow the level: 1..4 by the simple draw with bounds 5 and 1,
// 3..5 by the early-level draw (levels 1 to 3 only), 1..3 with bound 4, 1..2 with bound 3.
TEST_F(RollIn, EmissionRunLengthsByLevel)
{
    // Levels 1, 8, 9 and 25 cover the different draws. Level 1 mixes the simple draw of 1 to 4
    // with the early one of 3 to 5, which is why a run of 5 is expected there and nowhere else.
    const struct {
        int level;
        std::set<int> lengths;
    } cases[] = {{1, {1, 2, 3, 4, 5}}, {8, {1, 2, 3, 4}}, {9, {1, 2, 3}}, {25, {1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        lm->playedLevel = c.level;
        // The 200 balls emitted below take up 200 * 28 = 5600 indices, so 6000 points let them all
        // come out before the front gets near the hole.
        useStraightPath(6000);
        lm->motion.maxSameColorNum = maxSameColorNumForLevel(c.level);
        lm->motion.minSameColorNum = 1;
        lm->motion.functionBallCooldown = 1e9f;  // plain colours only
        DLinkList* chain = makeChain({28}, {Color3});
        lm->motion.totalBallNum = lm->motion.remainBallNum = 200;
        while (lm->motion.remainBallNum > 0) lm->moveBallNormalUpdate(kTick);
        // Runs from the front (the oldest) back; the rearmost run may still be growing.
        std::vector<int> runs;
        // This start value must differ from the front ball's type: the first pass then opens a run
        // before runs.back() is used, which would be invalid on an empty vector.
        int previous = 0;
        for (MyNode* n = chain->tail; n != chain->head; n = n->prev) {
            if (n->ball->type != previous) runs.push_back(0);
            ++runs.back();
            previous = n->ball->type;
        }
        runs.pop_back();
        std::set<int> seen(runs.begin(), runs.end());
        // The sets must be equal, so a length that never turns up fails as surely as one out of
        // range. The fixed seed from SetUp keeps the draws the same from one run to the next.
        EXPECT_EQ(seen, c.lengths);
        expectSound();
        freshLevelManager();
    }
}

// The difficulty's speed: one index a normal tick at 1, other speeds carrying the fraction, so that
// 2/3 moves two indices in three ticks and 1.5 three in two.
class Speed : public ChainFixture {};

// The fraction left after each tick is carried into the next. At 1.5 the first tick moves 1 and
// keeps 0.5, the second has 2.0 to spend and moves 2, hence 301, then 303.
TEST_F(Speed, NormalMotionMovesBySpeedCarryingTheFraction)
{
    const struct {
        float speed;
        std::vector<int> fronts;  // after each of six ticks, from 300
    } cases[] = {{1, {301, 302, 303, 304, 305, 306}}, {2.0f / 3, {300, 301, 302, 302, 303, 304}}, {1.5f, {301, 303, 304, 306, 307, 309}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        useStraightPath(5000);
        DLinkList* chain = makeChain({300});
        lm->motion.speed = c.speed;
        // A function ball is rolled for once this cooldown has run out, so a huge value keeps that
        // chance out of the test.
        lm->motion.functionBallCooldown = 1e9f;
        // Nothing is left to emit, so the one ball moves alone and its index shows the speed
        // directly.
        lm->motion.totalBallNum = lm->motion.remainBallNum = 0;
        std::vector<int> fronts;
        for (int t = 0; t < 6; ++t) {
            lm->moveBallNormalUpdate(kTick);
            fronts.push_back(indices(chain).back());
        }
        EXPECT_EQ(fronts, c.fronts);
        freshLevelManager();
    }
}

class Attraction : public ChainFixture {};

// With the chains held still by a pause, a ball 128 ahead of an equal-coloured predecessor is
// pulled back 4 a tick and joins it on the 25th tick; the collision sound plays.
TEST_F(Attraction, ClosesTheGapUnderAPause)
{
    useStraightPath(1000);
    DLinkList* chain = makeChain({100, 228, 256}, {Color2, Color2, Color5});
    lm->motion.totalBallNum = lm->motion.remainBallNum = 50;
    // The pause holds the normal push back, so each change of index seen below comes from
    // attraction alone.
    lm->motion.pauseTime = 10;
    auto* s = engine::Director::getInstance()->getScheduler();
    s->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    Ball* pulled = ballAt(chain, 1);
    // This call also gets attractBallUpdate running, so stepping the director is enough; the tests
    // that add to attractedBalls directly have to call the tick themselves.
    lm->motion.addToBallAttracted(pulled);

    int ticks = 0;
    int last = pulled->currentPositionInCurve;
    for (int frame = 0; frame < 200 && lm->motion.attractedBalls->count() > 0; ++frame) {
        step(1, kTick);
        // A frame without movement is not counted, so the tick count does not depend on how the
        // scheduler lines up with the frames. The gap of 128 has to shrink to 28, and 100 / 4 =
        // 25.
        if (pulled->currentPositionInCurve != last) {
            ++ticks;
            EXPECT_EQ(last - pulled->currentPositionInCurve, 4);
            last = pulled->currentPositionInCurve;
        }
        expectSound();
    }
    EXPECT_EQ(ticks, 25);
    // The ball at 256 touches the pulled one and is another colour, yet it comes back the same 100
    // indices: a pull moves the whole touching group.
    EXPECT_EQ(indices(chain), (std::vector<int>{100, 128, 156}));
    EXPECT_EQ(effectsPlayed("sound/ydcollisionsnd.mp3"), 1);
    EXPECT_FALSE(scheduled(&LevelManager::attractBallUpdate));
    // The pause has to keep running down while the pull is under way, but must not be used up by
    // it.
    EXPECT_LT(lm->motion.pauseTime, 10.0f);
    EXPECT_GT(lm->motion.pauseTime, 0.0f);
}

// A ball listed for attraction whose gap the chain behind has closed meanwhile is not pulled: the
// pull would take it behind the ball before it. The gap counts as closed.
TEST_F(Attraction, AGapClosedMeanwhileIsNotPulledThrough)
{
    // The second ball is only 2 ahead of the first, so a pull of 4 would put it at 98, behind the
    // ball at 100, and break the chain's order.
    useStraightPath(1000);
    DLinkList* chain = makeChain({100, 102, 130}, {Color2, Color2, Color5});
    lm->motion.attractedBalls->addObject(ballAt(chain, 1));
    lm->attractBallUpdate(kTick);
    std::string fault;
    EXPECT_TRUE(chain->checkInvariants(&fault)) << fault;
    EXPECT_EQ(indices(chain), (std::vector<int>{100, 102, 130}));
    EXPECT_EQ(lm->motion.attractedBalls->count(), 0u);
    EXPECT_EQ(effectsPlayed("sound/ydcollisionsnd.mp3"), 1);
}

TEST_F(Attraction, DifferentColoursAreDroppedUnlessAnyway)
{
    useStraightPath(1000);
    DLinkList* chain = makeChain({100, 228}, {Color2, Color4});
    lm->motion.attractedBalls->addObject(ballAt(chain, 1));
    lm->attractBallUpdate(kTick);
    EXPECT_EQ(lm->motion.attractedBalls->count(), 0u);
    EXPECT_EQ(indices(chain), (std::vector<int>{100, 228}));

    // With attractAnyway set, colour no longer matters and the same gap closes by one pull, from
    // 228 to 224.
    lm->motion.doAttractBallAnyway(chain);
    EXPECT_EQ(lm->motion.attractAnyway, 1);
    lm->attractBallUpdate(kTick);
    EXPECT_EQ(indices(chain), (std::vector<int>{100, 224}));
}

// A pending backward run may start only when the chain has no gaps left. doAttractBallAnyway
// starts it at once if there are none; otherwise the tick that closes the last gap does.
TEST_F(Attraction, BackwardWaitsForTheGapsToClose)
{
    useStraightPath(1000);
    DLinkList* chain = makeChain({100, 128, 156});
    lm->motion.backwardPending = 1;
    lm->motion.doAttractBallAnyway(chain);  // nothing to close: the backward run starts at once
    EXPECT_EQ(lm->motion.backwardPending, 0);
    EXPECT_EQ(lm->motion.backwardSteps, LevelManager::kBackwardRun);

    // The gap of 36 is 8 too wide, so two pulls of 4 close it. The run must not have started
    // before them and must be set after the second.
    DLinkList* gapped = makeChain({400, 436});
    lm->motion.backwardSteps = 0;
    lm->motion.backwardPending = 1;
    lm->motion.doAttractBallAnyway(gapped);
    EXPECT_EQ(lm->motion.backwardSteps, 0);
    lm->attractBallUpdate(kTick);
    lm->attractBallUpdate(kTick);
    EXPECT_EQ(lm->motion.backwardSteps, LevelManager::kBackwardRun);
    EXPECT_EQ(lm->motion.attractAnyway, 0);
}

class Motion : public ChainFixture {};

// With two balls the backward run is dropped, its steps go to 0 and the chain moves forward by 1.
// With three it moves back by 4 and the steps left fall by 4. The marker is not counted, or the
// first row would have three as well.
TEST_F(Motion, BackwardNeedsMoreThanTwoBalls)
{
    const struct {
        std::vector<int> before;
        std::vector<int> after;
        int backwardLeft;
    } cases[] = {
        {{100, 128}, {101, 129}, 0},
        {{100, 128, 156}, {96, 124, 152}, LevelManager::kBackwardRun - 4},
    };
    for (const auto& c : cases) {
        useStraightPath(1000);
        lm->motion.functionBallCooldown = 1e9f;
        lm->motion.totalBallNum = 50;
        lm->motion.remainBallNum = 0;
        DLinkList* chain = makeChain(c.before);
        addMarker(chain, c.before[0] - 28);
        lm->motion.backwardSteps = LevelManager::kBackwardRun;
        lm->moveBallNormalUpdate(kTick);
        EXPECT_EQ(indices(chain), c.after);
        EXPECT_EQ(lm->motion.backwardSteps, c.backwardLeft);
        freshLevelManager();
    }
}

// Two ticks of 0.025 use up a pause of 0.04, and the tick in which it runs out still holds the
// chain. Movement starts again on the third.
TEST_F(Motion, PauseTimeHoldsTheChain)
{
    useStraightPath(1000);
    DLinkList* chain = makeChain({100, 128});
    lm->motion.totalBallNum = lm->motion.remainBallNum = 50;
    lm->motion.pauseTime = 0.04f;
    lm->moveBallNormalUpdate(kTick);
    lm->moveBallNormalUpdate(kTick);
    EXPECT_EQ(indices(chain), (std::vector<int>{100, 128}));
    lm->moveBallNormalUpdate(kTick);
    // Only the front is compared here, because with balls left to emit the rear of the chain may
    // change as well.
    EXPECT_EQ(indices(chain).back(), 129);
}

// The first tick moves the chain to 61 and 89 and creates the marker unplaced at -1. It takes its
// place 28 behind the first ball on the second tick, when that ball reaches 62.
TEST_F(Motion, MarkerJoinsOnceEverythingIsEmitted)
{
    useStraightPath(1000);
    lm->motion.functionBallCooldown = 1e9f;
    DLinkList* chain = makeChain({60, 88});
    lm->motion.totalBallNum = 50;
    lm->motion.remainBallNum = 0;
    lm->moveBallNormalUpdate(kTick);
    Ball* marker = chain->head->ball;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->type, LastBall);
    EXPECT_EQ(marker->currentPositionInCurve, -1);
    EXPECT_FLOAT_EQ(marker->getScale(), 0.6f);
    lm->moveBallNormalUpdate(kTick);
    EXPECT_EQ(marker->currentPositionInCurve, 62 - 28);
    expectSound();
}

TEST_F(Motion, SlowDownHalvesTheTickForSevenSeconds)
{
    useStraightPath(1000);
    makeChain({100});
    auto* s = engine::Director::getInstance()->getScheduler();
    const auto normal = engine::selectorKey(&LevelManager::moveBallNormalUpdate);
    lm->motion.halfSpeedRolling();  // not in normal motion yet: nothing to slow
    EXPECT_FALSE(s->isScheduled(lm, normal));
    s->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    lm->motion.halfSpeedRolling();
    EXPECT_FLOAT_EQ(s->intervalOf(lm, normal), 0.05f);
    // At 60 frames a second this stops about 0.08 s before the seven seconds are over, and the ten
    // frames that follow pass the end, so the check allows for a few frames of rounding.
    step(7 * 60 - 5);
    EXPECT_FLOAT_EQ(s->intervalOf(lm, normal), 0.05f);
    step(10);
    EXPECT_FLOAT_EQ(s->intervalOf(lm, normal), 0.025f);
    EXPECT_FALSE(scheduled(&LevelManager::restoreRollingSpeed));
}

// The roll-out walks from the front back; a ball it spreads out behind a close predecessor must
// not land past the ball ahead, which has had its turn: that ball makes room.
TEST_F(Motion, RollOutNeverPassesTheBallAhead)
{
    useStraightPath(400);
    lm->shooter = Shooter::create(lm);
    layer->addChild(lm->shooter, 303);
    // The middle ball overlaps the rear one and is spread out to 134, beyond the 131 where the
    // front ball began. The front ball therefore has to end at 134 + 28 = 162.
    DLinkList* chain = makeChain({100, 102, 131});
    addMarker(chain, 10);
    lm->ballRollingOut(kTick);
    std::string fault;
    EXPECT_TRUE(chain->checkInvariants(&fault)) << fault;
    EXPECT_EQ(indices(chain), (std::vector<int>{100, 134, 162}));
}

// Plays the whole ending through the scheduler: the front starts at 370, short of the 386 where
// the roll-out begins on 400 points, so normal motion has to hand over before the chain can empty
// into the hole.
TEST_F(Motion, RollOutEndsInGameOver)
{
    useStraightPath(400);
    lm->shooter = Shooter::create(lm);
    layer->addChild(lm->shooter, 303);
    lm->motion.functionBallCooldown = 1e9f;
    lm->motion.totalBallNum = 50;
    lm->motion.remainBallNum = 0;
    DLinkList* chain = makeChain({250, 278, 306, 370});
    addMarker(chain, 222);
    auto* s = engine::Director::getInstance()->getScheduler();
    s->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    s->schedule(lm, &LevelManager::checkFlyingBallUpdate, LevelManager::kTickInterval);
    int frames = 0;
    // The frame limit, 50 seconds of play, turns an ending that never comes into a failed check.
    while (lm->gameStatus != LevelManager::GameOver && frames < 3000) {
        step();
        ++frames;
        expectSound();
        // The last of the 400 points has index 399, and a ball beyond it would have no point to
        // stand on.
        for (int i : indices(chain)) ASSERT_LE(i, 399);
    }
    EXPECT_EQ(lm->gameStatus, LevelManager::GameOver);
    EXPECT_TRUE(chain->isEmpty());
    EXPECT_FALSE(scheduled(&LevelManager::ballRollingOut));
    EXPECT_FALSE(scheduled(&LevelManager::checkFlyingBallUpdate));
    EXPECT_FALSE(scheduled(&LevelManager::moveBallNormalUpdate));
    EXPECT_EQ(lm->shooter->canShoot, 0);
    step(10);  // the last shrink ends: nothing of the chain is left on the layer but the marker
    // Chain balls are added at Z order 300 and go down to 279 beneath a crossing, so the limit of
    // 300 counts them and leaves out balls drawn higher.
    int balls = 0;
    for (engine::Node* n : layer->getChildren())
        if (auto* b = dynamic_cast<Ball*>(n)) balls += b->type != LastBall && b->getZOrder() <= 300;
    EXPECT_EQ(balls, 0);
}

} // namespace

namespace {

class FunctionRoll : public ChainFixture {};

// Every 10 s (14 s after the near miss between 0.5 and 0.55) a chain of more than 9 balls has an
// even chance of a function ball; a shorter chain never gets one.
TEST_F(FunctionRoll, CooldownAndChance)
{
    useStraightPath(2000);
    lm->motion.totalBallNum = 100;
    lm->motion.remainBallNum = 0;
    // Nine balls are the longest chain that must not get a function ball. The cooldown is still
    // set back to 10 each time, so the roll is put off and not tried again on the next tick.
    DLinkList* shortChain = makeChain({100, 128, 156, 184, 212, 240, 268, 296, 324});
    addMarker(shortChain, 72);
    for (int i = 0; i < 50; ++i) {
        lm->motion.functionBallCooldown = 0;
        lm->moveBallNormalUpdate(kTick);
        ASSERT_FLOAT_EQ(lm->motion.functionBallCooldown, 10.0f);
    }
    for (MyNode* n = shortChain->head->next; n; n = n->next) EXPECT_EQ(n->ball->functionType, NoType);
    // The short chain has to go, so that every roll below is about the longer one.
    lm->chains->removeAllObjects();

    std::vector<int> at;
    // Twelve balls reach from 400 to 708. After 400 ticks at one index each the front is at 1108,
    // far from the end of the 2000 points, so no roll-out disturbs the count.
    for (int i = 0; i < 12; ++i) at.push_back(400 + 28 * i);
    DLinkList* chain = makeChain(at);
    addMarker(chain, 372);
    int made = 0, longWaits = 0;
    for (int i = 0; i < 400; ++i) {
        int before = 0;
        for (MyNode* n = chain->head->next; n; n = n->next) before += n->ball->functionType != NoType;
        // An expired cooldown makes a roll due on every tick, so 400 ticks stand for 400 rolls.
        lm->motion.functionBallCooldown = 0;
        lm->moveBallNormalUpdate(kTick);
        int after = 0;
        for (MyNode* n = chain->head->next; n; n = n->next) after += n->ball->functionType != NoType;
        if (after > before) {
            ++made;
            EXPECT_FLOAT_EQ(lm->motion.functionBallCooldown, 10.0f);
        } else if (lm->motion.functionBallCooldown == 14.0f) {
            ++longWaits;
        } else {
            EXPECT_FLOAT_EQ(lm->motion.functionBallCooldown, 10.0f);
        }
        EXPECT_EQ(chain->tail->ball->functionType, NoType) << "the front ball is never chosen";
        // The balls go back to plain colours after every roll, so each round starts without a
        // function ball and a new one shows up as after > before.
        for (MyNode* n = chain->head->next; n; n = n->next) n->ball->resetBallType(BallType(n->ball->type));
        for (MyNode* n = chain->head->next; n; n = n->next) n->ball->functionType = NoType;
    }
    // An even chance gives about 200 function balls in 400 rolls, and the near miss, 0.05 wide,
    // about 20 long waits. The limits leave room for chance on both sides.
    EXPECT_GT(made, 150);
    EXPECT_LT(made, 250);
    EXPECT_GT(longWaits, 5);
    EXPECT_LT(longWaits, 45);
}

class ShotHelpers : public ChainFixture {};

// An incoming ball 20 units behind a chain ball's point pushes it on until they are 56 apart.
TEST_F(ShotHelpers, PushForAnIncomingBall)
{
    useStraightPath(500);
    DLinkList* chain = makeChain({100, 128, 300});
    Ball* incoming = Ball::createWithType(Color2);
    // Points are 2 units apart, so index 100 is at x = 200 and the incoming ball is 20 units
    // behind it. A distance of 56 units is reached at x = 236, which is index 118; the touching
    // ball follows to 146 and the one at 300 is out of reach.
    incoming->setPosition(180, 300);
    lm->addBall(incoming, 300);
    auto* pair = engine::Array<Ball>::create();
    // The order in the pair matters: the incoming ball first, then the chain ball that has to make
    // way.
    pair->addObject(incoming);
    pair->addObject(ballAt(chain, 0));
    lm->motion.pushCollisionPairs->addObject(pair);
    engine::Director::getInstance()->getScheduler()->schedule(lm, &LevelManager::checkPushCollisionUpdate, LevelManager::kTickInterval);
    lm->checkPushCollisionUpdate(kTick);
    EXPECT_EQ(indices(chain), (std::vector<int>{118, 146, 300}));
    lm->checkPushCollisionUpdate(kTick);
    EXPECT_EQ(indices(chain), (std::vector<int>{118, 146, 300})) << "56 apart: clear";
    lm->motion.pushCollisionPairs->removeAllObjects();
    // An empty pair list is what ends the update. Being 56 apart does not, since the tick before
    // left the pair listed.
    lm->checkPushCollisionUpdate(kTick);
    EXPECT_FALSE(scheduled(&LevelManager::checkPushCollisionUpdate));
}

TEST_F(ShotHelpers, GapCheckListsSameColourGapsAndTheMarkerGap)
{
    useStraightPath(1000);
    // The ball at 260 is also across a gap, 72 from its neighbour, but their colours differ, so it
    // is not listed. The ball at 188 touches the one before it and has no gap to close.
    DLinkList* chain = makeChain({100, 160, 188, 260}, {Color1, Color1, Color2, Color3});
    addMarker(chain, 40);
    lm->motion.doAttractBallCheck(chain);
    ASSERT_EQ(lm->motion.attractedBalls->count(), 2u);
    EXPECT_EQ((*lm->motion.attractedBalls)[0], ballAt(chain, 0)) << "60 ahead of the marker";
    EXPECT_EQ((*lm->motion.attractedBalls)[1], ballAt(chain, 1)) << "same colour across the gap";
    // The marker shares no colour with the ball ahead of it, and a pull between different types is
    // dropped unless this flag is set.
    EXPECT_EQ(lm->motion.attractAnyway, 1);
    EXPECT_TRUE(scheduled(&LevelManager::attractBallUpdate));
    EXPECT_TRUE(scheduled(&LevelManager::doAttractBall));
}

TEST_F(ShotHelpers, EmissionReusesParkedBalls)
{
    useStraightPath(1000);
    lm->motion.functionBallCooldown = 1e9f;
    // One tick takes this ball from 27 to 28, just enough room for a new ball at index 0, so the
    // emission happens in the first tick.
    DLinkList* chain = makeChain({27});
    lm->motion.totalBallNum = lm->motion.remainBallNum = 10;
    Ball* parked = Ball::createWithType(Color6);
    lm->addBall(parked, 300);
    lm->addToCachedBallArray(parked);
    lm->moveBallNormalUpdate(kTick);
    EXPECT_EQ(chain->firstBall(), parked);
    EXPECT_EQ(parked->active, 1.0f);
    EXPECT_EQ(parked->list, chain);
    EXPECT_EQ(lm->motion.remainBallNum, 9);
    lm->moveBallNormalUpdate(kTick);
    EXPECT_EQ(parked->currentPositionInCurve, 1);
    // The ball must have left the parking position and be drawn at its path point, not merely
    // carry the right index.
    EXPECT_EQ(parked->getPosition(), (*lm->curvePoints)[1]->position);
    EXPECT_TRUE(lm->cachedBallArray->empty());
}

} // namespace

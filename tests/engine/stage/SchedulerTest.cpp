#include "engine/stage/Scheduler.h"

#include "engine/nodes/StageFixture.h"

#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using enginetest::kFrame;

namespace {

// Frames (1-based) on which a tick ran, with the time it was given.
struct Runs {
    std::vector<int> frames;
    std::vector<float> elapsed;
    int frame = 0;
    TickFn record()
    {
        return [this](float dt) {
            frames.push_back(frame);
            elapsed.push_back(dt);
        };
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    void run(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++runs.frame;
            scheduler.update(kFrame);
        }
    }
    Scheduler scheduler;
    Runs runs;
    int a = 0, b = 0, c = 0;  // target identities
};

struct IntervalCase {
    const char* name;
    float interval;
    std::vector<int> frames;  // over 10 frames
    float elapsed;            // given to every run
};
std::ostream& operator<<(std::ostream& os, const IntervalCase& c) { return os << c.name; }

class IntervalTest : public SchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

// The first frame only starts the clock; then a tick runs on the first frame at which its interval
// has passed and receives the time since its last run.
TEST_P(IntervalTest, RunsWhenTheIntervalHasPassed)
{
    const IntervalCase p = GetParam();
    scheduler.schedule(&a, "tick", runs.record(), p.interval);
    run(10);
    EXPECT_EQ(runs.frames, p.frames);
    for (float e : runs.elapsed) EXPECT_NEAR(e, p.elapsed, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, IntervalTest,
    ::testing::Values(IntervalCase{"every_frame", 0, {2, 3, 4, 5, 6, 7, 8, 9, 10}, kFrame},
                      IntervalCase{"one_frame", 1.0f / 60, {2, 3, 4, 5, 6, 7, 8, 9, 10}, kFrame},
                      IntervalCase{"every_second_frame", 0.025f, {3, 5, 7, 9}, 2 * kFrame},
                      IntervalCase{"every_third_frame", 0.05f, {4, 7, 10}, 3 * kFrame},
                      IntervalCase{"tenth", 0.1f, {7}, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

struct RepeatCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> frames;  // over 60 frames
};
std::ostream& operator<<(std::ostream& os, const RepeatCase& c) { return os << c.name; }

class RepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

// `repeat` extra runs after the first; the first after `delay` when there is one.
TEST_P(RepeatTest, RunsTheGivenNumberOfTimes)
{
    const RepeatCase p = GetParam();
    scheduler.schedule(&a, "tick", runs.record(), p.interval, p.repeat, p.delay);
    run(60);
    EXPECT_EQ(runs.frames, p.frames);
    EXPECT_FALSE(scheduler.isScheduled(&a, "tick"));
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, RepeatTest,
    ::testing::Values(RepeatCase{"once_after_delay", 1.0f, 0, 0.2f, {13}},
                      RepeatCase{"once_no_delay", 0, 0, 0, {2}},
                      RepeatCase{"three_times", 0.05f, 2, 0, {4, 7, 10}},
                      RepeatCase{"delay_then_interval", 0.1f, 1, 0.05f, {4, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, OnceAfterDelayGetsTheDelay)
{
    scheduler.schedule(&a, "attract", runs.record(), 1.0f, 0, 0.2f);
    run(200);
    ASSERT_EQ(runs.elapsed.size(), 1u);
    EXPECT_NEAR(runs.elapsed[0], 0.2f, 1e-5);
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyChangesItsInterval)
{
    scheduler.schedule(&a, "move", runs.record(), 0.05f);
    run(4);
    EXPECT_EQ(runs.frames, (std::vector<int>{4}));
    scheduler.schedule(&a, "move", runs.record(), 0.025f);
    EXPECT_FLOAT_EQ(scheduler.intervalOf(&a, "move"), 0.025f);
    run(6);
    EXPECT_EQ(runs.frames, (std::vector<int>{4, 6, 8, 10}));
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallback)
{
    int own = 0;
    scheduler.schedule(&a, "other", runs.record(), 0);
    scheduler.schedule(&a, "self", [&](float) {
        ++own;
        scheduler.unschedule(&a, "self");
    });
    run(10);
    EXPECT_EQ(own, 1);
    EXPECT_FALSE(scheduler.isScheduled(&a, "self"));
    EXPECT_EQ(runs.frames.size(), 9u);  // the other tick of the target went on
}

// Scheduling again from inside its own callback, after unscheduling, makes a fresh tick whose first
// frame only starts its clock.
TEST_F(SchedulerTest, RescheduleInsideItsOwnCallback)
{
    scheduler.schedule(&a, "tick", [&](float dt) {
        runs.record()(dt);
        scheduler.unschedule(&a, "tick");
        scheduler.schedule(&a, "tick", runs.record(), 0.05f);
    });
    run(10);
    EXPECT_EQ(runs.frames, (std::vector<int>{2, 6, 9}));
}

TEST_F(SchedulerTest, TickScheduledInsideACallbackStartsItsClockNextFrame)
{
    scheduler.schedule(&a, "first", [&](float) {
        if (!scheduler.isScheduled(&b, "late")) scheduler.schedule(&b, "late", runs.record(), 0);
    });
    run(5);
    EXPECT_EQ(runs.frames, (std::vector<int>{4, 5}));
}

// Pausing a target stops its update and every tick, also ticks added while paused; resuming carries
// on where they were.
TEST_F(SchedulerTest, PauseAndResumeATarget)
{
    int updates = 0, added = 0, other = 0;
    scheduler.scheduleUpdate(&a, 0, [&](float) { ++updates; });
    scheduler.schedule(&a, "tick", runs.record(), 0.05f);
    scheduler.schedule(&b, "tick", [&](float) { ++other; });
    run(4);  // tick at 4
    scheduler.pauseTarget(&a);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    scheduler.schedule(&a, "added", [&](float) { ++added; });
    run(20);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(runs.frames, (std::vector<int>{4}));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(other, 23);
    scheduler.resumeTarget(&a);
    run(6);  // frames 25..30
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(runs.frames, (std::vector<int>{4, 27, 30}));
    EXPECT_EQ(added, 5);
}

// The pause outlives unscheduling everything of the target and scheduling again.
TEST_F(SchedulerTest, PauseSurvivesUnscheduleAll)
{
    int calls = 0;
    scheduler.schedule(&a, "tick", [&](float) { ++calls; });
    scheduler.pauseTarget(&a);
    scheduler.unscheduleAll(&a);
    run(2);
    scheduler.schedule(&a, "tick", [&](float) { ++calls; });
    scheduler.scheduleUpdate(&a, 0, [&](float) { ++calls; });
    run(5);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&a);
    run(2);
    EXPECT_EQ(calls, 2 + 1);
}

// A target forgotten (destroyed) inside a frame and a new one at the same address in that frame:
// the newcomer gets its own pause state, not the old timers'.
TEST_F(SchedulerTest, ForgottenTargetReusedInTheSameFrameStartsFresh)
{
    int oldCalls = 0, newCalls = 0;
    scheduler.schedule(&b, "tick", [&](float) { ++oldCalls; });
    scheduler.schedule(&a, "swap", [&](float) {
        if (oldCalls == 0) return;
        scheduler.unschedule(&a, "swap");
        scheduler.forgetTarget(&b);
        scheduler.schedule(&b, "tick", [&](float) { ++newCalls; }, 0, kRepeatForever, 0, /*paused=*/true);
    });
    run(10);
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(newCalls, 0);
    EXPECT_TRUE(scheduler.isTargetPaused(&b));
}

// Lower priorities first, ties in the order of registration; one registered during the pass runs
// from the next frame on.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistration)
{
    std::string order;
    scheduler.scheduleUpdate(&a, 1, [&](float) { order += 'a'; });
    scheduler.scheduleUpdate(&b, -5, [&](float) {
        order += 'b';
        scheduler.scheduleUpdate(&c, -10, [&](float) { order += 'c'; });
    });
    int d = 0, e = 0;
    scheduler.scheduleUpdate(&d, 0, [&](float) { order += 'd'; });
    scheduler.scheduleUpdate(&e, 0, [&](float) { order += 'e'; });
    run(1);
    EXPECT_EQ(order, "bdea");
    order.clear();
    run(1);
    EXPECT_EQ(order, "cbdea");
}

TEST_F(SchedulerTest, UnscheduleUpdateInsideItsOwnUpdate)
{
    int calls = 0, after = 0;
    scheduler.scheduleUpdate(&a, 0, [&](float) {
        ++calls;
        scheduler.unscheduleUpdate(&a);
    });
    scheduler.scheduleUpdate(&b, 1, [&](float) { ++after; });
    run(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(after, 5);
}

TEST_F(SchedulerTest, UnscheduleEverythingInsideACallback)
{
    int calls = 0;
    scheduler.schedule(&a, "stop", [&](float) {
        ++calls;
        scheduler.unscheduleEverything();
    });
    scheduler.schedule(&b, "tick", [&](float) { ++calls; });
    scheduler.scheduleUpdate(&c, 0, [&](float) { ++calls; });
    run(5);
    EXPECT_EQ(calls, 3);  // c's update on frames 1 and 2, then a's tick on frame 2 stops everything
}

// Outside any callback (a director reset at exit): targets with updates and ticks, several of them,
// all stop and nothing is left to run.
TEST_F(SchedulerTest, UnscheduleEverythingFromOutside)
{
    int calls = 0;
    int targets[6] = {};
    for (int& t : targets) {
        scheduler.scheduleUpdate(&t, 0, [&](float) { ++calls; });
        scheduler.schedule(&t, "tick", [&](float) { ++calls; });
    }
    run(2);
    const int before = calls;
    scheduler.unscheduleEverything();
    run(3);
    EXPECT_EQ(calls, before);
    for (int& t : targets) EXPECT_FALSE(scheduler.isTargetPaused(&t));
}

// --- ticks of nodes -------------------------------------------------------------------------

struct Ticker : Node {
    int ticks = 0;
    int updates = 0;
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }
    static Ticker* create() { return autoreleased(new Ticker, true); }
};

class NodeTickTest : public enginetest::StageFixture {};

TEST_F(NodeTickTest, TicksRunOnlyWhileOnTheRunningScene)
{
    RefPtr<Ticker> n = Ticker::create();
    n->schedule(&Ticker::tick);
    n->scheduleUpdate();
    steps(5);
    EXPECT_EQ(n->ticks, 0);
    EXPECT_EQ(n->updates, 0);
    scene->addChild(n.get());
    steps(5);
    EXPECT_EQ(n->ticks, 4);  // the first frame starts the clock
    EXPECT_EQ(n->updates, 5);
    n->removeFromParentAndCleanup(false);
    steps(5);
    EXPECT_EQ(n->ticks, 4);
    EXPECT_EQ(n->updates, 5);
    scene->addChild(n.get());
    steps(5);
    EXPECT_EQ(n->ticks, 9);
    EXPECT_EQ(n->updates, 10);
    n->removeFromParent();  // with cleanup: unscheduled
    EXPECT_FALSE(n->isScheduled(&Ticker::tick));
    scene->addChild(n.get());
    steps(5);
    EXPECT_EQ(n->ticks, 9);
    EXPECT_EQ(n->updates, 10);
}

TEST_F(NodeTickTest, ScheduleOnceAndUnschedule)
{
    Ticker* n = Ticker::create();
    scene->addChild(n);
    n->scheduleOnce(&Ticker::tick, 0.1f);
    steps(60);
    EXPECT_EQ(n->ticks, 1);
    EXPECT_FALSE(n->isScheduled(&Ticker::tick));
    n->schedule(&Ticker::tick, 0.05f);
    steps(4);
    EXPECT_EQ(n->ticks, 2);
    n->unschedule(&Ticker::tick);
    steps(10);
    EXPECT_EQ(n->ticks, 2);
}

// A destroyed node's ticks are gone with it.
TEST_F(NodeTickTest, DestroyedNodeLeavesNoTicks)
{
    Ticker* n = Ticker::create();
    scene->addChild(n);
    n->schedule(&Ticker::tick);
    steps(2);
    const long before = Ref::liveCount();
    n->removeFromParentAndCleanup(false);  // no cleanup: the destructor must forget the ticks
    step();
    EXPECT_EQ(Ref::liveCount(), before - 1);
    steps(3);  // would call into the freed node
}

} // namespace

/*
 * Runs actions on nodes with a stage fixture that advances time by chosen steps, then compares
 * node state, call-backs fired and actions still running. One composite is first played under
 * several frame lengths and must end identically. A second group bypasses the stage and calls
 * startWithTarget, step and stop directly to check the unused time that step returns. The rest
 * covers start values, easing, stopping, pausing, leaving the stage and ownership. A step without
 * an argument is one frame, sixty to the second, so steps(30) is half a second.
 */
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

#include "engine/nodes/StageFixture.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using enginetest::kFrame;

namespace {

// One way to cut the test's second into frames. The product of frames and dt must reach 1 s, or
// the last call-back never falls due; 7 frames of 0.15 s make 1.05 s and so run past the end.
struct Slicing {
    const char* name;
    int frames;
    float dt;
};
// gtest prints parameters with this operator, so a failure shows the case name.
std::ostream& operator<<(std::ostream& os, const Slicing& s) { return os << s.name; }

// A log of call-backs with the frame (1-based) each fired on.
struct CallLog {
    // Both vectors grow together: entry i of each belongs to the same call.
    std::vector<std::string> names;
    std::vector<int> frames;
    int frame = 0;
    // The action keeps a pointer to this log, so the log must be alive whenever the action fires.
    // The frame number is read at that moment, not when the mark is made.
    FiniteTimeAction* mark(const std::string& name)
    {
        return CallFunc::create([this, name] {
            names.push_back(name);
            frames.push_back(frame);
        });
    }
};

// First frame of `dt` whose end reaches `seconds`.
int frameReaching(double seconds, float dt)
{
    // Adds up frame ends until one reaches the wanted time: for 0.35 s in frames of 0.15 s the
    // ends are 0.15, 0.30 and 0.45, so the answer is 3. The small tolerance accepts a sum that
    // falls short by rounding only. dt must be positive or the loop may never end.
    double t = 0;
    for (int k = 1;; ++k) {
        t += dt;
        if (t + 1e-6 >= seconds) return k;
    }
}

class SlicingTest : public enginetest::StageFixture, public ::testing::WithParamInterface<Slicing> {};

// One second of nested composites: every call-back fires once, on the frame its time falls in, and
// the end state is the same bit for bit whatever the frame length.
TEST_P(SlicingTest, CompositesEndInTheSameStateWithCallBacksFiredOnce)
{
    const Slicing s = GetParam();
    CallLog calls;
    Node* node = addNode();
    node->setPosition(10, 20);
    // The first move ends at 0.25 s and fires "a". The spawn lasts as long as its longest part,
    // 0.4 s, with "b" 0.1 s into it, at 0.35. Three turns of 0.05 s follow from 0.65, firing "c"
    // at 0.70, 0.75 and 0.80. "d" takes no time and shares 0.80 with the last "c"; the delay then
    // puts "e" at 1.0.
    node->runAction(Sequence::create(
        MoveBy::create(0.25f, Vec2(100, 0)), calls.mark("a"),
        Spawn::create(MoveBy::create(0.25f, Vec2(0, 50)), FadeTo::create(0.4f, 0),
                      Sequence::create(DelayTime::create(0.1f), calls.mark("b")), ScaleTo::create(0.1f, 2.0f)),
        Repeat::create(Sequence::create(RotateBy::create(0.05f, 30), calls.mark("c")), 3), calls.mark("d"),
        DelayTime::create(0.2f), calls.mark("e")));

    Node* looping = addNode();
    int loops = 0;
    looping->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&loops] { ++loops; }))));

    // The frame number is advanced before the step, so call-backs record the frame they fire in,
    // counted from 1.
    for (calls.frame = 1; calls.frame <= s.frames; ++calls.frame) step(s.dt);

    // The start (10, 20) plus 100 in x and 50 in y; the rotation below is three turns of 30.
    EXPECT_EQ(node->getPosition(), Vec2(110, 70));
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 2.0f);
    EXPECT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"a", "b", "c", "c", "c", "d", "e"}));
    const double due[] = {0.25, 0.35, 0.70, 0.75, 0.80, 0.80, 1.0};
    // An assertion, because the loop below reads seven entries and would run past a shorter
    // vector.
    ASSERT_EQ(calls.frames.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(calls.frames[i], frameReaching(due[i], s.dt)) << "call-back " << i << " " << calls.names[i];
    // A single 1 s step must play all four rounds. The 1.05 s of the uneven case still end before
    // a fifth round at 1.25 s.
    EXPECT_EQ(loops, 4);  // at 0.25, 0.5, 0.75 and 1.0 s
    EXPECT_EQ(looping->numberOfRunningActions(), 1u);
}

// The last argument makes the case name part of the test name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FrameSlicings, SlicingTest,
                         ::testing::Values(Slicing{"one_second", 1, 1.0f}, Slicing{"halves", 2, 0.5f},
                                           Slicing{"sixtieths", 60, 1.0f / 60.0f}, Slicing{"uneven", 7, 0.15f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- single actions, stepped by hand ----------------------------------------------------------

struct LeftoverCase {
    const char* name;
    // A function rather than a finished action: the table is built before the tests run, and this
    // delays creation until the test body.
    FiniteTimeAction* (*make)();
    float dt;
    bool done;
    float leftover;
};
std::ostream& operator<<(std::ostream& os, const LeftoverCase& c) { return os << c.name; }

class LeftoverTest : public enginetest::StageFixture, public ::testing::WithParamInterface<LeftoverCase> {};

// Instant and zero-length actions end on their first step (even one of 0 s) and hand all of it on;
// interval actions hand on what they did not use.
TEST_P(LeftoverTest, StepReturnsTheUnusedTime)
{
    const LeftoverCase c = GetParam();
    // No stage takes part here, so the test itself holds the action and its target for as long as
    // they are used.
    RefPtr<FiniteTimeAction> action = c.make();
    RefPtr<Node> node = Node::create();
    action->startWithTarget(node.get());
    const float left = action->step(c.dt);
    EXPECT_EQ(action->isDone(), c.done);
    EXPECT_NEAR(left, c.leftover, 1e-6);
    action->stop();
}

// Leftover is dt minus the action's length. The sequence lasts 0.1 + 0.2 = 0.3 s and leaves 0.2 of
// 0.5; the spawn counts only its longer part, also 0.3, and three rounds of 0.1 s give the same. A
// negative delay behaves like one of zero length. The casts give each lambda the exact return type
// that make needs; without them the lambdas would not convert to it.
INSTANTIATE_TEST_SUITE_P(
    Actions, LeftoverTest,
    ::testing::Values(
        LeftoverCase{"call_zero_dt", [] { return (FiniteTimeAction*)CallFunc::create(nullptr); }, 0.0f, true, 0.0f},
        LeftoverCase{"call", [] { return (FiniteTimeAction*)CallFunc::create([] {}); }, 0.1f, true, 0.1f},
        LeftoverCase{"zero_move_zero_dt", [] { return (FiniteTimeAction*)MoveTo::create(0, Vec2(5, 5)); }, 0.0f, true, 0.0f},
        LeftoverCase{"zero_delay", [] { return (FiniteTimeAction*)DelayTime::create(0); }, 0.1f, true, 0.1f},
        LeftoverCase{"negative_delay", [] { return (FiniteTimeAction*)DelayTime::create(-1); }, 0.1f, true, 0.1f},
        LeftoverCase{"empty_sequence", [] { return (FiniteTimeAction*)Sequence::create({}); }, 0.1f, true, 0.1f},
        LeftoverCase{"empty_spawn", [] { return (FiniteTimeAction*)Spawn::create({}); }, 0.1f, true, 0.1f},
        LeftoverCase{"repeat_zero_times", [] { return (FiniteTimeAction*)Repeat::create(DelayTime::create(1), 0); }, 0.1f, true, 0.1f},
        LeftoverCase{"move_overshot", [] { return (FiniteTimeAction*)MoveBy::create(0.25f, Vec2(1, 0)); }, 0.3f, true, 0.05f},
        LeftoverCase{"move_running", [] { return (FiniteTimeAction*)MoveBy::create(0.25f, Vec2(1, 0)); }, 0.2f, false, 0.0f},
        LeftoverCase{"sequence_overshot",
                     [] { return (FiniteTimeAction*)Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.2f)); },
                     0.5f, true, 0.2f},
        LeftoverCase{"spawn_overshot",
                     [] { return (FiniteTimeAction*)Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.3f)); },
                     0.5f, true, 0.2f},
        LeftoverCase{"repeat_overshot", [] { return (FiniteTimeAction*)Repeat::create(DelayTime::create(0.1f), 3); },
                     0.5f, true, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

class ActionsTest : public enginetest::StageFixture {};

TEST_F(ActionsTest, InstantActionsActOnTheirFirstFrame)
{
    Node* node = addNode();
    int calls = 0;
    Node* seen = nullptr;
    // The four actions are independent and run side by side, so a single step has to complete them
    // all.
    node->runAction(CallFunc::create([&calls] { ++calls; }));
    node->runAction(CallFuncN::create([&seen](Node* n) { seen = n; }));
    node->runAction(Hide::create());
    node->runAction(MoveTo::create(0, Vec2(7, 8)));
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, node);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->runAction(Show::create());
    // The extra frames also show that the finished call-back does not fire again.
    steps(3);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, ToAndByActionsStartFromTheStateAtTheirStart)
{
    Node* node = addNode();
    node->setPosition(100, 100);
    node->setScale(2);
    node->setOpacity(100);
    node->setRotation(350);
    // The second move has to take its start from where the first one ends, (200, 0), and not from
    // the node's position when the sequence was made.
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(200, 0)), MoveBy::create(0.5f, Vec2(-50, 10))));
    node->runAction(ScaleBy::create(0.5f, 3, 0.5f));
    node->runAction(FadeIn::create(0.5f));
    node->runAction(RotateTo::create(0.5f, 10));  // the short way: 20 degrees forward
    // Half of each 0.5 s action: x is between 100 and 200, y between 100 and 0. ScaleBy
    // multiplies, so x goes from 2 to 6 and y from 2 to 1, giving 4 and 1.5. Opacity is at 177.5
    // between 100 and 255, hence the tolerance of 1. Rotation passes 360 on its way from 350 to
    // 370.
    steps(15);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 4, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 1.5, 1e-4);
    EXPECT_NEAR(node->getOpacity(), 178, 1);
    EXPECT_NEAR(node->getRotation(), 360, 1e-3);
    steps(45);
    EXPECT_EQ(node->getPosition(), Vec2(150, 10));
    EXPECT_EQ(node->getScaleX(), 6.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    // The turn ran up to 370, but the end value is the angle that was asked for.
    EXPECT_EQ(node->getRotation(), 10.0f);
    node->runAction(Sequence::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 1), RotateBy::create(0.2f, -100)));
    steps(36);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getScale(), 1.0f);
    // 10 - 100 = -90: the result of a relative turn is not brought into the range 0 to 360.
    EXPECT_EQ(node->getRotation(), -90.0f);
}

TEST_F(ActionsTest, RepeatedMovesByAddUp)
{
    Node* node = addNode();
    auto* repeat = Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 5);
    node->runAction(repeat);
    // One step covers three whole moves and half of the fourth: 30 + 5 = 35.
    step(0.35f);
    EXPECT_NEAR(node->getPositionX(), 35, 1e-3);
    EXPECT_EQ(repeat->timesDone(), 3u);
    // Far more time than the 0.15 s still needed; no sixth round may start.
    step(1.0f);
    EXPECT_EQ(node->getPositionX(), 50.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// 1 - cos(t * pi / 2) of the way at time t.
TEST_F(ActionsTest, SineInEasing)
{
    Node* node = addNode();
    node->runAction(EaseSineIn::create(MoveTo::create(1.0f, Vec2(100, 0))));
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // Each pass plays another quarter of the 1 s move.
        steps(15);
        const double t = quarter / 4.0;
        EXPECT_NEAR(node->getPositionX(), 100 * (1 - std::cos(t * M_PI / 2)), 1e-3) << "t = " << t;
    }
    steps(15);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Easing a sequence eases its time: its call-back fires when the eased time passes it.
TEST_F(ActionsTest, SineInEasingOfASequence)
{
    Node* node = addNode();
    int calls = 0;
    // Both halves move at the same speed, 200 in 1 s altogether, so x is 200 times the eased time.
    // The call-back sits at 0.5 s of eased time, which comes later than 0.5 s of real time.
    node->runAction(EaseSineIn::create(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)),
                                                        CallFunc::create([&calls] { ++calls; }),
                                                        MoveBy::create(0.5f, Vec2(100, 0)))));
    steps(30);  // eased time 0.293 s
    EXPECT_NEAR(node->getPositionX(), 200 * (1 - std::cos(M_PI / 4)), 1e-3);
    EXPECT_EQ(calls, 0);
    steps(18);  // t = 0.8, eased time 0.691 s
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 200 * (1 - std::cos(0.4 * M_PI)), 1e-2);
    // Reaches t = 1, where eased and real time meet again; the call-back must not fire a second
    // time.
    steps(12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 200.0f);
}

TEST_F(ActionsTest, StopAllActionsFreezesTheNode)
{
    Node* node = addNode();
    bool fired = false;
    node->runAction(Sequence::create(MoveBy::create(1, Vec2(100, 0)), CallFunc::create([&fired] { fired = true; })));
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    node->runAction(FadeOut::create(1));
    steps(30);
    EXPECT_EQ(node->numberOfRunningActions(), 3u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The state is recorded after the stop. The 90 frames that follow would carry all three
    // one-second actions past their first second, so an action still alive would change a value or
    // set fired.
    const Vec2 p = node->getPosition();
    const float r = node->getRotation();
    const uint8_t o = node->getOpacity();
    steps(90);
    EXPECT_EQ(node->getPosition(), p);
    EXPECT_EQ(node->getRotation(), r);
    EXPECT_EQ(node->getOpacity(), o);
    EXPECT_FALSE(fired);
}

TEST_F(ActionsTest, StopByTagAndGetByTag)
{
    Node* node = addNode();
    Action* move = MoveBy::create(1, Vec2(100, 0));
    move->setTag(7);
    node->runAction(move);
    node->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node->getActionByTag(7), move);
    steps(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    steps(30);
    // The tagged move was stopped half way, while the untagged rotation went on to its end.
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getRotation(), 90.0f);
}

// A call-back that stops everything, or removes the node, ends the sequence right there, also when
// one big step covers the rest of it.
struct StopCase {
    // dt chooses between many small frames and one step over everything; removeNode chooses
    // whether RemoveSelf or stopAllActions does the stopping.
    const char* name;
    float dt;
    bool removeNode;
};
std::ostream& operator<<(std::ostream& os, const StopCase& c) { return os << c.name; }

class StopInsideTest : public enginetest::StageFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopInsideTest, NothingAfterTheStopRuns)
{
    const StopCase c = GetParam();
    // Held by the test because RemoveSelf makes the scene let go of the node, which is still
    // examined afterwards.
    RefPtr<Node> node = addNode();
    bool fired = false;
    // The cast gives both branches of the conditional one common type.
    FiniteTimeAction* stopper =
        c.removeNode ? (FiniteTimeAction*)RemoveSelf::create() : CallFuncN::create([](Node* n) { n->stopAllActions(); });
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), stopper, MoveBy::create(0.1f, Vec2(10, 0)),
                                     CallFunc::create([&fired] { fired = true; })));
    // A second action on the same node, due to fire at 0.5 s. The stop at 0.1 s in the first
    // action must end this one too, even when a single step of 1 s covers both times.
    node->runAction(Spawn::create(DelayTime::create(0.05f), Sequence::create(DelayTime::create(0.5f), CallFunc::create([&fired] { fired = true; }))));
    for (float t = 0; t < 1; t += c.dt) step(c.dt);
    // Only the move before the stop counts; 20 would mean that the sequence carried on.
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_FALSE(fired);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(node->getParent(), c.removeNode ? nullptr : scene);
}

INSTANTIATE_TEST_SUITE_P(Actions, StopInsideTest,
                         ::testing::Values(StopCase{"stop_frames", kFrame, false}, StopCase{"stop_one_step", 1.0f, false},
                                           StopCase{"remove_frames", kFrame, true},
                                           StopCase{"remove_one_step", 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A call-back may start a new action on its own node; the new one runs to its end.
TEST_F(ActionsTest, CallBackStartsAnotherAction)
{
    Node* node = addNode();
    // The new action is added while the sequence that starts it is still being stepped. The second
    // move must survive the end of that sequence and bring y to 10.
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFuncN::create([](Node* n) {
                                         n->runAction(MoveBy::create(0.1f, Vec2(0, 10)));
                                     })));
    steps(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitUntilItEnters)
{
    // Without a parent nothing else holds the node, and it must also outlive its removal from the
    // scene further down.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    steps(60);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    // The action is registered although no time passes for it.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    scene->addChild(node.get());
    steps(15);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    // Taken off the stage without cleanup: paused, and on again where it stopped.
    node->removeFromParentAndCleanup(false);
    steps(60);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    scene->addChild(node.get());
    // 15 frames before the removal and 15 now make up the full 0.5 s; the 60 frames off stage do
    // not count.
    steps(15);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, RemovalWithCleanupStopsTheActions)
{
    RefPtr<Node> node = addNode();
    node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    steps(15);
    node->removeFromParent();
    // removeFromParent cleans up, so adding the node again brings nothing back and x stays at the
    // half way value.
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    scene->addChild(node.get());
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

// A node paused on stage (a game pause) keeps actions started during the pause waiting as well.
TEST_F(ActionsTest, ActionsStartedOnAPausedNodeWaitForResume)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    steps(15);
    node->pauseSchedulerAndActions();
    // Started during the pause, this fade has all of its 0.5 s ahead after the resume, while the
    // move needs only the other 15 frames.
    node->runAction(FadeOut::create(0.5f));
    steps(60);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(node->getOpacity(), 255);
    node->resumeSchedulerAndActions();
    steps(30);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, PausedNodeWithoutActionsKeepsNewOnesWaiting)
{
    Node* node = addNode();
    // No action exists yet when the pause begins, so the paused state has to be remembered for
    // those that come later.
    node->pauseSchedulerAndActions();
    node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    steps(60);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    node->resumeSchedulerAndActions();
    steps(30);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

// One action object drives one node at a time; a second runAction of it elsewhere is refused.
TEST_F(ActionsTest, ARunningActionIsNotStartedOnASecondNode)
{
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> lines;
    // The sink refers to a local vector and is therefore taken out again before the test ends.
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    setLogQuiet(true);
    // The test keeps its own reference because the same object is run again after it has finished
    // on the first node.
    RefPtr<MoveBy> move = MoveBy::create(0.5f, Vec2(100, 0));
    a->runAction(move.get());
    b->runAction(move.get());
    setLogSink(nullptr);
    setLogQuiet(false);
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    // The refusal leaves exactly one line in the log.
    EXPECT_EQ(lines.size(), 1u);
    steps(30);
    EXPECT_EQ(a->getPositionX(), 100.0f);
    EXPECT_EQ(b->getPositionX(), 0.0f);
    // Ended, it may run again.
    b->runAction(move.get());
    // The reused action starts afresh from the second node's own position.
    steps(30);
    EXPECT_EQ(b->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, CreateWithoutARequiredActionIsNull)
{
    setLogQuiet(true);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    setLogQuiet(false);
    // Null parts of a sequence are skipped, so a trailing null is harmless.
    Sequence* s = Sequence::create(DelayTime::create(0.5f), nullptr);
    ASSERT_NE(s, nullptr);
    // The skipped null adds neither a part nor any duration.
    EXPECT_EQ(s->size(), 1u);
    EXPECT_EQ(s->getDuration(), 0.5f);
}

// Finished and stopped actions, their parts and their targets are all freed.
TEST_F(ActionsTest, NothingLeaksWhenActionsEndOrStop)
{
    // Compared with a count taken now and not with zero, since the stage has live objects of its
    // own.
    const long before = Ref::liveCount();
    {
        Node* a = addNode();
        Node* b = addNode();
        // This node removes itself from inside its own running action while the fade beside it is
        // unfinished, so the composite is stopped in the middle of its step.
        a->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), Spawn::create(FadeOut::create(0.1f), RemoveSelf::create())));
        b->runAction(RepeatForever::create(Sequence::create(RotateBy::create(0.1f, 10), DelayTime::create(0.1f))));
        steps(30);
        // The endless action would not finish by itself; removal with cleanup is what ends it.
        b->removeFromParent();
    }
    // One more frame, so that objects released only as a frame goes by are gone before the count.
    step();
    EXPECT_EQ(Ref::liveCount(), before);
}

} // namespace

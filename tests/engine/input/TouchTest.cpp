// Touch routing (priorities, claims, swallowing, removal during dispatch) and the back key.
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes "name:phase" for every call it gets.
struct Probe : TouchDelegate {
    // The log is borrowed, so it must outlive the probe. The claims flag is read afresh on each
    // touchBegan, which lets a test change the answer between two fingers.
    Probe(Log* log, std::string name, bool claims = true) : log(log), name(std::move(name)), claims(claims) {}
    Log* log;
    std::string name;
    bool claims;
    std::function<void(const char* phase)> hook;  // runs inside each call

    // The entry is written before the hook runs, so when a hook sends further events, their
    // entries come after the one that caused them.
    void note(const char* phase)
    {
        log->push_back(name + ":" + phase);
        if (hook) hook(phase);
    }
    // Handlers added with addTargetedDelegate get these single-touch calls and log lower-case
    // phases; the boolean returned here is what makes a claim.
    bool touchBegan(Touch*) override { note("began"); return claims; }
    void touchMoved(Touch*) override { note("moved"); }
    void touchEnded(Touch*) override { note("ended"); }
    void touchCancelled(Touch*) override { note("cancelled"); }
    // The list versions log a capital letter, so an expected log shows which way a handler was
    // registered. They return nothing, so a standard handler cannot claim a touch.
    void touchesBegan(const std::vector<Touch*>&) override { note("Began"); }
    void touchesMoved(const std::vector<Touch*>&) override { note("Moved"); }
    void touchesEnded(const std::vector<Touch*>&) override { note("Ended"); }
    void touchesCancelled(const std::vector<Touch*>&) override { note("Cancelled"); }
};

// Sends all three phases whatever the handlers answer, so a handler that follows a touch it should
// not follow shows up as an extra entry. The move and the end share one point, (11, 11) by
// default.
void tap(TouchDispatcher& td, int id = 1, Vec2 p = Vec2(10, 10))
{
    td.touchBegan(id, p);
    td.touchMoved(id, p + Vec2(1, 1));
    td.touchEnded(id, p + Vec2(1, 1));
}

// --- order of asking ----------------------------------------------------------------------------

struct OrderCase {
    const char* what;
    struct Reg { const char* name; int priority; bool targeted; };
    std::vector<Reg> registrations;  // in registration order
    Log expected;                    // began calls, in the order they are made
};

// Found by googletest through the argument's namespace; without it a failing case would be printed
// as raw bytes instead of its description.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class TouchOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TouchOrder, BeganAskedInPriorityOrder)
{
    const OrderCase& c = GetParam();
    TouchDispatcher td;
    Log log;
    // The dispatcher is handed raw pointers, so each probe sits on the heap, where its address
    // stays the same as the vector grows.
    std::vector<std::unique_ptr<Probe>> probes;
    for (const auto& r : c.registrations) {
        // The probes decline the touch. One that claimed it would swallow it, since the targeted
        // ones are registered as swallowing, and the handlers behind it would never be asked.
        probes.push_back(std::make_unique<Probe>(&log, r.name, false));
        if (r.targeted) td.addTargetedDelegate(probes.back().get(), r.priority, true);
        else td.addStandardDelegate(probes.back().get(), r.priority);
    }
    td.touchBegan(1, Vec2(5, 5));
    EXPECT_EQ(log, c.expected) << c.what;
}

// In the second case three handlers share -128 and are asked in reverse order of registration,
// then -1 follows. In the third, a targeted handler at 50 still comes before a standard one at
// -1000, so priority is compared within a kind, not across the two.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchOrder,
    ::testing::Values(
        OrderCase{"lower priority first, whatever the registration order",
                  {{"b", 0, true}, {"c", 1, true}, {"a", -128, true}},
                  {"a:began", "b:began", "c:began"}},
        OrderCase{"equal priorities: the later registration first",
                  {{"first", -128, true}, {"second", -128, true}, {"third", -128, true}, {"low", -1, true}},
                  {"third:began", "second:began", "first:began", "low:began"}},
        OrderCase{"targeted handlers before standard ones of any priority",
                  {{"std", -1000, false}, {"tgt", 50, true}},
                  {"tgt:began", "std:Began"}}));

// --- claiming and swallowing ----------------------------------------------------------------------

struct ClaimCase {
    const char* what;
    // The answers a and b give to began, and whether a is registered as swallowing. A swallow flag
    // has an effect only together with a claim, which the third and fourth cases check.
    bool aClaims, aSwallows, bClaims;
    Log expected;  // a at -10, b at 0 (both targeted, b swallows), s standard; one tap
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.what; }

class TouchClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(TouchClaim, OnlyClaimersFollowTheTouchAndSwallowingHidesIt)
{
    const ClaimCase& c = GetParam();
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a", c.aClaims), b(&log, "b", c.bClaims), s(&log, "s");
    // Registered in the reverse of the order in which they are asked, so the expected order comes
    // from kind and priority, not from the order of these calls.
    td.addStandardDelegate(&s, 0);
    td.addTargetedDelegate(&b, 0, true);
    td.addTargetedDelegate(&a, -10, c.aSwallows);
    tap(td);
    EXPECT_EQ(log, c.expected) << c.what;
}

// In the second case a lets the touch through, but b claims and swallows it, so s logs nothing. In
// the last, b declines and drops out after began, while a and s both get the later phases, a first
// in each.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchClaim,
    ::testing::Values(
        ClaimCase{"a claims and swallows: nobody else sees the touch", true, true, false,
                  {"a:began", "a:moved", "a:ended"}},
        ClaimCase{"a claims without swallowing: b is asked and follows too", true, false, true,
                  {"a:began", "b:began", "a:moved", "b:moved", "a:ended", "b:ended"}},
        ClaimCase{"a swallows but does not claim: b takes it", false, true, true,
                  {"a:began", "b:began", "b:moved", "b:ended"}},
        ClaimCase{"nobody claims: standard handlers get every phase", false, true, false,
                  {"a:began", "b:began", "s:Began", "s:Moved", "s:Ended"}},
        ClaimCase{"a non-swallowing claim still lets the standard handler see it", true, false, false,
                  {"a:began", "b:began", "s:Began", "a:moved", "s:Moved", "a:ended", "s:Ended"}}));

TEST(TouchDispatch, FingersAreRoutedIndependently)
{
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a"), b(&log, "b");
    td.addTargetedDelegate(&b, 0, true);
    td.addTargetedDelegate(&a, -1, true);
    a.claims = true;
    td.touchBegan(1, Vec2());
    a.claims = false;  // the second finger goes past a to b
    td.touchBegan(2, Vec2());
    // Finger 2 was claimed by b alone, so a sees neither this move nor the end of finger 2,
    // although it still holds finger 1. Ending finger 1 first must leave b's claim in place.
    td.touchMoved(2, Vec2(1, 0));
    td.touchEnded(1, Vec2());
    td.touchEnded(2, Vec2());
    EXPECT_EQ(log, (Log{"a:began", "a:began", "b:began", "b:moved", "a:ended", "b:ended"}));
}

TEST(TouchDispatch, ABeganForAFingerStillDownCancelsItsOldTouch)
{
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a");
    td.addTargetedDelegate(&a, 0, true);
    td.touchBegan(3, Vec2());
    td.touchBegan(3, Vec2(5, 5));  // the end of the first touch was lost
    td.touchEnded(3, Vec2(5, 5));
    td.touchEnded(3, Vec2(5, 5));  // no such touch any more: ignored
    // The old touch is cancelled before the new began is sent, so a handler never holds two
    // touches with one id. The second end adds no entry.
    EXPECT_EQ(log, (Log{"a:began", "a:cancelled", "a:began", "a:ended"}));
}

TEST(TouchDispatch, TouchesBeganWhileDispatchIsOffAreDropped)
{
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a");
    td.addTargetedDelegate(&a, 0, true);
    td.setDispatchEvents(false);
    tap(td);
    td.setDispatchEvents(true);
    // The one set of entries in the log comes from this tap: it proves that dispatch works again
    // and that the dropped finger left nothing behind.
    tap(td, 2);
    EXPECT_EQ(log, (Log{"a:began", "a:moved", "a:ended"}));
}

TEST(TouchDispatch, ResetForgetsFingersStillDown)
{
    // A touch left open by one scene (or test) must not reach the handlers that come after a reset.
    Director* d = Director::getInstance();
    // No handler is registered yet, but the finger stays down in the shared dispatcher. The
    // standard handler added below would log its move and end if the reset had kept it.
    d->getTouchDispatcher()->touchBegan(7, Vec2(1, 1));
    d->reset();
    Log log;
    Probe s(&log, "s");
    d->getTouchDispatcher()->addStandardDelegate(&s, 0);
    d->getTouchDispatcher()->touchMoved(7, Vec2(2, 2));
    d->getTouchDispatcher()->touchEnded(7, Vec2(2, 2));
    // The dispatcher is reached through the director singleton, which outlives this test, so it is
    // reset while s, a local object, still exists.
    d->reset();
    EXPECT_TRUE(log.empty());
}

TEST(TouchDispatch, CancelAllTouchesEndsEveryClaim)
{
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a");
    a.hook = [&](const char* phase) {
        if (std::string(phase) == "cancelled") td.cancelAllTouches();  // re-entrant call is harmless
    };
    td.addTargetedDelegate(&a, 0, true);
    td.touchBegan(1, Vec2());
    td.touchBegan(2, Vec2());
    // Two fingers are down, so two cancels are expected: the nested call made from the first must
    // neither cancel a finger twice nor make the loop miss the other. The late end of finger 1
    // then finds no touch.
    td.cancelAllTouches();
    td.touchEnded(1, Vec2());
    EXPECT_EQ(log, (Log{"a:began", "a:began", "a:cancelled", "a:cancelled"}));
}

TEST(TouchDispatch, EventsForTheSameFingerSentFromACallbackEndItOnlyOnce)
{
    // Regression: a nested end (or a new touch with the id) used to free the touch under the outer call.
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a");
    // Both nested calls run while the outer touchEnded is still delivering. The outer call must
    // finish with its own touch and leave the new one with the same id open, which the last
    // touchEnded then closes.
    a.hook = [&](const char* phase) {
        if (std::string(phase) != "ended") return;
        td.touchEnded(1, Vec2());      // already ending: ignored
        td.touchBegan(1, Vec2(3, 3));  // a new finger with the same id
    };
    td.addTargetedDelegate(&a, 0, true);
    td.touchBegan(1, Vec2());
    td.touchEnded(1, Vec2());
    // Without this, the final end would run the hook again and open a third touch.
    a.hook = nullptr;
    td.touchEnded(1, Vec2(3, 3));
    EXPECT_EQ(log, (Log{"a:began", "a:ended", "a:began", "a:ended"}));
}

// --- changes during a dispatch ----------------------------------------------------------------------

TEST(TouchDispatch, HandlerRemovedInsideItsOwnBeganIsNeverCalledAgain)
{
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a"), b(&log, "b", false);
    // The phase is not checked, so the hook runs in the very first began, before touchBegan has
    // returned its claim to the dispatcher.
    a.hook = [&](const char*) { td.removeDelegate(&a); };
    td.addTargetedDelegate(&b, 0, true);
    td.addTargetedDelegate(&a, -1, true);  // claims and swallows, then is gone
    tap(td);
    tap(td, 2);
    EXPECT_FALSE(td.hasDelegate(&a));
    // a's claim did not stick, so its swallow did not hide the touch from b.
    EXPECT_EQ(log, (Log{"a:began", "b:began", "b:began"}));
}

TEST(TouchDispatch, HandlerRemovedInsideItsMoveGetsNoEnd)
{
    TouchDispatcher td;
    Log log;
    Probe a(&log, "a");
    // Here the claim was accepted before the handler left, unlike a removal inside began, so the
    // open touch has to drop a handler it already follows.
    a.hook = [&](const char* phase) {
        if (std::string(phase) == "moved") td.removeDelegate(&a);
    };
    td.addTargetedDelegate(&a, 0, true);
    tap(td);
    EXPECT_EQ(log, (Log{"a:began", "a:moved"}));
}

TEST(TouchDispatch, HandlerRemovedByAnEarlierOneIsSkippedAndOneAddedWaitsForTheNextTouch)
{
    TouchDispatcher td;
    Log log;
    // All three decline and none swallows, so a missing entry means that a handler was not asked,
    // not that another hid the touch from it.
    Probe first(&log, "first", false), removed(&log, "removed", false), added(&log, "added", false);
    first.hook = [&](const char* phase) {
        if (std::string(phase) != "began") return;
        td.removeDelegate(&removed);
        // At -5 this handler sorts ahead of first at -1. It still misses the touch being
        // delivered, and is asked first for the next one.
        td.addTargetedDelegate(&added, -5, false);
    };
    td.addTargetedDelegate(&removed, 0, false);
    td.addTargetedDelegate(&first, -1, false);
    td.touchBegan(1, Vec2());
    // Cleared so that the second touch does not add the same handler again.
    first.hook = nullptr;
    td.touchBegan(2, Vec2());
    EXPECT_EQ(log, (Log{"first:began", "added:began", "first:began"}));
}

// --- layers on stage ------------------------------------------------------------------------------

class ProbeLayer : public Layer {
public:
    // The caller gets an autoreleased pointer and owns no reference, so the layer has to be given
    // to a parent or retained to outlive the pool.
    static ProbeLayer* create(Log* log, const std::string& name)
    {
        auto* l = new ProbeLayer;
        l->log_ = log;
        l->name_ = name;
        return autoreleased(l, l->init());
    }
    std::function<void()> onBegan;
    // Claims every touch it is asked about, after running the hook, so a test can change the stage
    // in the middle of began.
    bool touchBegan(Touch*) override
    {
        log_->push_back(name_ + ":began");
        if (onBegan) onBegan();
        return true;
    }
    void touchEnded(Touch*) override { log_->push_back(name_ + ":ended"); }
    // The other list callbacks are not overridden, so a standard layer logs one entry for a whole
    // tap.
    void touchesBegan(const std::vector<Touch*>&) override { log_->push_back(name_ + ":Began"); }
    void keyBackClicked() override { log_->push_back(name_ + ":back"); }

private:
    Log* log_ = nullptr;
    std::string name_;
};

// The step after runWithScene puts the scene on stage before a test begins, so a layer added to it
// registers its handlers at once. The reset keeps open touches and handlers from reaching the next
// test.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        step();
    }
    void TearDown() override { Director::getInstance()->reset(); }
    static void step() { Director::getInstance()->step(1.0f / 60); }
    static TouchDispatcher* td() { return Director::getInstance()->getTouchDispatcher(); }
    static KeypadDispatcher* keys() { return Director::getInstance()->getKeypadDispatcher(); }
    // Touch mode and priority are set while the layer is still off stage; addChild then registers
    // it. For a standard layer the priority argument is not used.
    ProbeLayer* addLayer(const std::string& name, bool targeted = true, int priority = 0)
    {
        ProbeLayer* l = ProbeLayer::create(&log_, name);
        if (targeted) l->setTouchTargeted(priority, true);
        l->setTouchEnabled(true);
        scene_->addChild(l);
        return l;
    }
    Scene* scene_ = nullptr;
    Log log_;
};

TEST_F(StageTest, LayerHandlersLiveOnlyWhileOnStage)
{
    ProbeLayer* offStage = ProbeLayer::create(&log_, "off");
    offStage->setTouchEnabled(true);
    EXPECT_FALSE(td()->hasDelegate(offStage));

    ProbeLayer* l = addLayer("l");
    EXPECT_TRUE(td()->hasDelegate(l));
    td()->touchBegan(1, Vec2(10, 10));
    // The scene's reference goes with removeFromParent. This one keeps the layer alive to be added
    // again below, and is given back once the scene holds it.
    l->retain();
    l->removeFromParent();  // leaves in the middle of its touch
    td()->touchEnded(1, Vec2(10, 10));
    tap(*td(), 2);
    EXPECT_FALSE(td()->hasDelegate(l));
    EXPECT_EQ(log_, (Log{"l:began"}));

    scene_->addChild(l);  // back on stage: registered again
    l->release();
    tap(*td(), 3);
    EXPECT_EQ(log_, (Log{"l:began", "l:began", "l:ended"}));
}

TEST_F(StageTest, LayerDestroyedByAnEarlierHandlerIsNotCalled)
{
    ProbeLayer* victim = addLayer("victim", true, 0);
    ProbeLayer* killer = addLayer("killer", true, -10);
    killer->setTouchTargeted(-10, false);  // lets the touch go on to the victim's priority
    killer->onBegan = [&] { victim->removeFromParent(); };  // its last reference goes
    step();  // the scene holds the only references now
    // Counted after the step, so the pool no longer holds the layers and the difference of one
    // shows that the victim was really destroyed, not just detached.
    const long before = Ref::liveCount();
    tap(*td());
    EXPECT_EQ(Ref::liveCount(), before - 1);
    EXPECT_EQ(log_, (Log{"killer:began", "killer:ended"}));
}

TEST_F(StageTest, TouchTargetedSwitchesAStandardLayerAtOnce)
{
    ProbeLayer* l = addLayer("l", false);
    tap(*td());
    // The layer is already registered as a standard handler, so the switch has to replace that
    // registration. Were the old one kept, a second Began could appear beside the lower-case
    // entries.
    l->setTouchTargeted(-1, true);
    EXPECT_TRUE(l->isTouchTargeted());
    EXPECT_EQ(l->getTouchPriority(), -1);
    tap(*td(), 2);
    l->setTouchEnabled(false);
    tap(*td(), 3);
    EXPECT_EQ(log_, (Log{"l:Began", "l:began", "l:ended"}));
}

TEST_F(StageTest, BackKeyReachesEveryLayerOnStageWithKeyInputOn)
{
    ProbeLayer* a = addLayer("a");
    ProbeLayer* b = addLayer("b");
    ProbeLayer* mute = addLayer("mute");
    ProbeLayer* nested = ProbeLayer::create(&log_, "nested");
    a->addChild(nested);
    // Enabling in this order gives the expected order of the log. The mute layer is on stage too,
    // but its key input is never turned on, so it must not appear.
    for (ProbeLayer* l : {a, b, nested}) l->setKeypadEnabled(true);
    (void)mute;
    keys()->dispatchBackClicked();
    EXPECT_EQ(log_, (Log{"a:back", "b:back", "nested:back"}));

    log_.clear();
    a->removeFromParent();  // takes the nested layer with it
    keys()->dispatchBackClicked();
    b->setKeypadEnabled(false);
    keys()->dispatchBackClicked();
    // One entry from two dispatches: the first reaches b alone, because a and nested have left,
    // and the second comes after b turned its key input off.
    EXPECT_EQ(log_, (Log{"b:back"}));
}

TEST_F(StageTest, BackKeyHandlerMayRemoveLayersDuringTheDispatch)
{
    // A back key that closes a dialog: the dialog leaves while the key is being delivered.
    struct Closer : public Layer {
        std::function<void()> onBack;
        void keyBackClicked() override { onBack(); }
    };
    ProbeLayer* dialog = addLayer("dialog");
    // Created with new, so this code owns a reference, which it releases once the scene has taken
    // its own.
    auto* closer = new Closer;
    closer->init();
    closer->onBack = [&] { dialog->removeFromParent(); };
    scene_->addChild(closer);
    closer->release();
    // The closer registers after the dialog; move it first so the dialog's turn comes later.
    dialog->setKeypadEnabled(false);
    closer->setKeypadEnabled(true);
    dialog->setKeypadEnabled(true);
    // The closer's turn comes first and takes the dialog off stage, so the dialog's own handler,
    // next in line, must be skipped.
    keys()->dispatchBackClicked();
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(keys()->hasDelegate(dialog));
}

TEST_F(StageTest, BackKeyHandlerMayDropEveryDelegateDuringTheDispatch)
{
    struct Key : public KeypadDelegate {
        std::function<void()> onBack;
        int backs = 0;
        void keyBackClicked() override
        {
            ++backs;
            // The second delegate has no hook, and calling an empty std::function would throw.
            if (onBack) onBack();
        }
    };
    KeypadDispatcher keypad;
    Key first, second;
    // Empties the list while it is being walked: the dispatch must neither go on to second nor
    // bring first back afterwards.
    first.onBack = [&] { keypad.removeAllDelegates(); };
    keypad.addDelegate(&first);
    keypad.addDelegate(&second);
    keypad.dispatchBackClicked();
    EXPECT_EQ(first.backs, 1);
    EXPECT_EQ(second.backs, 0);
    EXPECT_FALSE(keypad.hasDelegate(&first));
    EXPECT_FALSE(keypad.hasDelegate(&second));
    // Registering again shows that the clearing lasts no longer than the dispatch it happened in:
    // the next back key reaches second as usual.
    keypad.addDelegate(&second);
    keypad.dispatchBackClicked();
    EXPECT_EQ(second.backs, 1);
}

} // namespace

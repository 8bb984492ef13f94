#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/director/Transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene that logs its stage events and counts its per-frame updates and the frames on which its
// child's action ran.
class ProbeScene : public Scene {
public:
    static ProbeScene* create(const std::string& name, std::vector<std::string>* events)
    {
        auto* s = new ProbeScene;
        s->name_ = name;
        s->events_ = events;
        return autoreleased(s, s->init());
    }
    bool init() override
    {
        if (!Scene::init()) return false;
        scheduleUpdate();
        Node* child = Node::create();
        addChild(child);
        child->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0), CallFunc::create([this] { ++actionFrames; }))));
        return true;
    }
    void update(float) override
    {
        ++updates;
        if (onUpdate) onUpdate(this);
    }
    void onEnter() override
    {
        log("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        log("entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onOutgoingSceneGone() override
    {
        log("gone");
        Scene::onOutgoingSceneGone();
    }
    void onExitTransitionDidStart() override
    {
        log("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override
    {
        log("exit");
        Scene::onExit();
    }
    void cleanup() override
    {
        log("cleanup");
        Scene::cleanup();
    }

    int updates = 0;
    int actionFrames = 0;
    std::function<void(ProbeScene*)> onUpdate;

private:
    void log(const char* what) { events_->push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>* events_ = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director->reset();
        director->setRenderer(&renderer);
        probeObjects = probeSize();
        AutoreleasePool::instance().drain();
        base = Ref::liveCount();
    }
    void TearDown() override
    {
        director->reset();
        director->setRenderer(nullptr);
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i) director->step(kFrame);
    }
    // Objects one probe scene is made of.
    long probeSize()
    {
        const long before = Ref::liveCount();
        RefPtr<ProbeScene> s = ProbeScene::create("x", &scratch);
        return Ref::liveCount() - before;
    }
    std::vector<std::string> takeEvents()
    {
        std::vector<std::string> e;
        e.swap(events);
        return e;
    }
    bool touchOn() const { return director->getTouchDispatcher()->isDispatchEvents(); }

    Director* director = Director::getInstance();
    RecordingRenderer renderer;
    std::vector<std::string> events, scratch;
    long base = 0;
    long probeObjects = 0;
};

using Events = std::vector<std::string>;

TEST_F(DirectorTest, RunWithSceneEntersAtTheNextStep)
{
    ProbeScene* a = ProbeScene::create("A", &events);
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    steps(1);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(takeEvents(), (Events{"A.enter", "A.gone", "A.entered"}));
    steps(3);
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(a->actionFrames, 3);
    EXPECT_EQ(renderer.frames, 4);
    EXPECT_EQ(director->getTotalFrames(), 4u);
}

// The incoming scene enters when the fade starts and the outgoing one leaves when it ends; both run
// meanwhile and touches are off.
TEST_F(DirectorTest, FadeTransitionLifecycle)
{
    ProbeScene* a = ProbeScene::create("A", &events);
    director->runWithScene(a);
    steps(1);
    takeEvents();
    ProbeScene* b = ProbeScene::create("B", &events);
    auto* fade = TransitionFade::create(0.5f, b);
    director->replaceScene(fade);
    steps(1);
    EXPECT_EQ(takeEvents(), (Events{"A.exitStart", "B.enter"}));
    EXPECT_TRUE(director->isInTransition());
    EXPECT_EQ(fade->outgoing(), a);
    EXPECT_EQ(fade->incoming(), b);
    EXPECT_FALSE(touchOn());
    const int aUpdates = a->updates, aActions = a->actionFrames;
    // Fade to black over the first half, from black over the second: the last quad is the veil.
    int shown = 0;
    // The incoming scene hears that it is drawn alone in the frame it is first shown, halfway.
    for (int frame : {14, 15, 29}) {
        steps(frame - shown);
        shown = frame;
        const float p = frame / 30.0f;
        const float darkness = p < 0.5f ? p * 2 : (1 - p) * 2;
        ASSERT_FALSE(renderer.quads.empty());
        EXPECT_NEAR(renderer.quads.back().color.a, 255 * darkness, 1) << "frame " << frame;
        EXPECT_EQ(takeEvents(), frame == 15 ? Events{"B.gone"} : Events{}) << "frame " << frame;
    }
    EXPECT_TRUE(director->isInTransition());
    EXPECT_FALSE(touchOn());
    EXPECT_EQ(a->updates, aUpdates + 29);
    EXPECT_EQ(a->actionFrames, aActions + 29);
    EXPECT_EQ(b->updates, 29);
    EXPECT_EQ(b->actionFrames, 29);
    steps(1);  // 0.5 s
    EXPECT_EQ(takeEvents(), (Events{"A.exit", "A.cleanup", "B.entered"}));
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_FALSE(director->isInTransition());
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(director->sceneStackSize(), 1u);
    steps(5);
    EXPECT_EQ(b->updates, 35);
    EXPECT_TRUE(takeEvents().empty());
    // The outgoing scene and the transition are gone.
    EXPECT_EQ(Ref::liveCount(), base + probeObjects);
}

struct ReplaceCase {
    const char* name;
    float fade;  // seconds, 0: no transition
    bool push;
};
std::ostream& operator<<(std::ostream& os, const ReplaceCase& c) { return os << c.name; }

class SceneChangeTest : public DirectorTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Replacing frees the old scene with everything in it; pushing keeps it, stopped, for the pop.
TEST_P(SceneChangeTest, OldSceneIsFreedOrKept)
{
    const ReplaceCase c = GetParam();
    RefPtr<ProbeScene> a = ProbeScene::create("A", &events);
    director->runWithScene(a.get());
    steps(3);
    ProbeScene* b = ProbeScene::create("B", &events);
    Scene* next = c.fade > 0 ? (Scene*)TransitionFade::create(c.fade, b) : b;
    if (c.push) director->pushScene(next);
    else director->replaceScene(next);
    steps(int(c.fade * 60) + 2);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    Events ev = takeEvents();
    const bool cleaned = std::find(ev.begin(), ev.end(), "A.cleanup") != ev.end();
    EXPECT_EQ(cleaned, !c.push);
    const int aUpdates = a->updates;
    steps(5);
    EXPECT_EQ(a->updates, aUpdates);  // stopped either way
    if (!c.push) {
        a = nullptr;
        EXPECT_EQ(Ref::liveCount(), base + probeObjects);
        return;
    }
    EXPECT_EQ(director->sceneStackSize(), 2u);
    director->popScene();
    steps(1);
    EXPECT_EQ(director->getRunningScene(), a.get());
    ev = takeEvents();
    EXPECT_EQ(ev, (Events{"B.exitStart", "B.exit", "B.cleanup", "A.enter", "A.gone", "A.entered"}));
    steps(5);
    EXPECT_EQ(a->updates, aUpdates + 5);  // its own ticks survived the push
    EXPECT_EQ(director->sceneStackSize(), 1u);
    EXPECT_EQ(Ref::liveCount(), base + probeObjects);
}

INSTANTIATE_TEST_SUITE_P(Director, SceneChangeTest,
                         ::testing::Values(ReplaceCase{"replace", 0, false}, ReplaceCase{"replace_fade", 0.5f, false},
                                           ReplaceCase{"push", 0, true}, ReplaceCase{"push_fade", 0.25f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second change while the fade runs ends both of its scenes; nothing is left behind.
TEST_F(DirectorTest, ReplacingDuringAFade)
{
    director->runWithScene(ProbeScene::create("A", &events));
    steps(1);
    director->replaceScene(TransitionFade::create(0.5f, ProbeScene::create("B", &events)));
    steps(10);
    ProbeScene* c = ProbeScene::create("C", &events);
    takeEvents();
    director->replaceScene(c);
    steps(1);
    Events ev = takeEvents();
    for (const char* e : {"A.exit", "A.cleanup", "B.exit", "B.cleanup", "C.enter", "C.entered"})
        EXPECT_NE(std::find(ev.begin(), ev.end(), e), ev.end()) << e;
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(touchOn());
    steps(60);
    EXPECT_EQ(c->updates, 60);
    EXPECT_EQ(Ref::liveCount(), base + probeObjects);
}

// A change asked for in the very frame the fade ends (before its tick) replaces the fade's incoming
// scene, which must not stay running off stage.
TEST_F(DirectorTest, ReplacingInTheFrameTheFadeEnds)
{
    director->runWithScene(ProbeScene::create("A", &events));
    steps(1);
    ProbeScene* b = ProbeScene::create("B", &events);
    RefPtr<ProbeScene> c = ProbeScene::create("C", &events);
    b->onUpdate = [&c](ProbeScene* self) {
        if (self->updates == 30) Director::getInstance()->replaceScene(c.get());
    };
    director->replaceScene(TransitionFade::create(0.5f, b));
    steps(31);
    EXPECT_EQ(director->getRunningScene(), c.get());
    Events ev = takeEvents();
    for (const char* e : {"A.exit", "A.cleanup", "B.entered", "B.exit", "B.cleanup", "C.enter", "C.entered"})
        EXPECT_NE(std::find(ev.begin(), ev.end(), e), ev.end()) << e;
    EXPECT_TRUE(touchOn());
    steps(5);
    EXPECT_EQ(c->updates, 5);
    EXPECT_EQ(Ref::liveCount(), base + probeObjects);
}

TEST_F(DirectorTest, EndReleasesEverything)
{
    director->runWithScene(ProbeScene::create("A", &events));
    steps(3);
    takeEvents();
    director->end();
    EXPECT_FALSE(director->isEnded());
    steps(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->sceneStackSize(), 0u);
    const Events ev = takeEvents();
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(Events(ev.begin(), ev.begin() + 3), (Events{"A.exitStart", "A.exit", "A.cleanup"}));
    EXPECT_EQ(Ref::liveCount(), base);
}

TEST_F(DirectorTest, PoppingTheLastSceneEnds)
{
    director->runWithScene(ProbeScene::create("A", &events));
    steps(1);
    director->popScene();
    steps(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(Ref::liveCount(), base);
}

TEST_F(DirectorTest, StoppedAnimationRunsNothing)
{
    ProbeScene* a = ProbeScene::create("A", &events);
    director->runWithScene(a);
    steps(1);
    director->stopAnimation();
    steps(10);
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(renderer.frames, 1);
    director->startAnimation();
    steps(2);
    EXPECT_EQ(a->updates, 2);
}

// update advances the game without drawing; draw shows the last update without advancing it, and
// also works while the animation is stopped (a window that needs repainting).
TEST_F(DirectorTest, UpdateAdvancesAndDrawShows)
{
    ProbeScene* a = ProbeScene::create("A", &events);
    director->runWithScene(a);
    for (int i = 0; i < 4; ++i) director->update(kFrame);
    EXPECT_EQ(a->updates, 3);  // it entered at the end of the first
    EXPECT_EQ(renderer.frames, 0);
    director->draw();
    director->draw();
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(director->getTotalFrames(), 4u);
    director->stopAnimation();
    director->update(kFrame);
    director->draw();
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(renderer.frames, 3);
    EXPECT_EQ(director->getTotalFrames(), 4u);
}

// A frame that stops the animation or ends the director is still drawn; the change applies to the
// frames after it.
TEST_F(DirectorTest, StepDrawsTheFrameThatStopsOrEnds)
{
    ProbeScene* a = ProbeScene::create("A", &events);
    director->runWithScene(a);
    steps(1);
    a->onUpdate = [](ProbeScene*) { Director::getInstance()->stopAnimation(); };
    steps(1);
    EXPECT_EQ(renderer.frames, 2);
    steps(1);
    EXPECT_EQ(renderer.frames, 2);
    director->startAnimation();
    a->onUpdate = [](ProbeScene*) { Director::getInstance()->end(); };
    steps(1);
    EXPECT_EQ(renderer.frames, 3);
    steps(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(renderer.frames, 3);
}

// Touch and key handler that writes what it gets into a shared log.
struct InputLog : TouchDelegate, KeypadDelegate {
    explicit InputLog(Events* log) : log_(log) {}
    bool touchBegan(Touch* t) override { return note("began", t); }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    void keyBackClicked() override
    {
        log_->push_back("back");
        if (onBack) onBack();
    }
    void keyMenuClicked() override { log_->push_back("menu"); }
    bool note(const char* what, Touch* t)
    {
        log_->push_back(std::string(what) + " " + std::to_string(t->getID()) + " at " +
                        std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
        return true;
    }
    std::function<void()> onBack;
    Events* log_;
};

class DirectorInputTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        scene = ProbeScene::create("A", &events);
        scene->onUpdate = [this](ProbeScene*) { events.push_back("update"); };
        director->runWithScene(scene);
        steps(1);
        listen();
        takeEvents();
    }
    void TearDown() override
    {
        input()->setListener(nullptr);
        DirectorTest::TearDown();
    }
    void listen()
    {
        addHandler();
        input()->setListener([this](const InputEvent& e) { seen.push_back(e); });
    }
    void addHandler()
    {
        director->getTouchDispatcher()->addTargetedDelegate(&handler, 0, true);
        director->getKeypadDispatcher()->addDelegate(&handler);
    }
    InputQueue* input() { return director->getInputQueue(); }

    ProbeScene* scene = nullptr;
    InputLog handler{&events};
    std::vector<InputEvent> seen;
};

using Kind = InputEvent::Kind;

// What the platform queued between frames reaches the handlers at the start of the next update,
// in order and before its ticks; the listener sees each event stamped with that frame.
TEST_F(DirectorInputTest, QueuedInputGoesOutFirstInTheNextUpdateInOrder)
{
    input()->touchBegan(1, Vec2(10, 20));
    input()->touchBegan(2, Vec2(30, 40));
    input()->touchMoved(1, Vec2(11, 21));
    input()->backKey();
    input()->touchEnded(1, Vec2(12, 22));
    input()->menuKey();
    input()->touchCancelled(2, Vec2(31, 41));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(input()->pending().size(), 7u);

    director->update(kFrame);
    EXPECT_EQ(takeEvents(), (Events{"began 1 at 10,20", "began 2 at 30,40", "moved 1 at 11,21", "back",
                                    "ended 1 at 12,22", "menu", "cancelled 2 at 31,41", "update"}));
    const unsigned frame = director->getTotalFrames();
    EXPECT_EQ(seen, (std::vector<InputEvent>{
                        {Kind::TouchBegan, 1, Vec2(10, 20), frame}, {Kind::TouchBegan, 2, Vec2(30, 40), frame},
                        {Kind::TouchMoved, 1, Vec2(11, 21), frame}, {Kind::BackKey, 0, Vec2(), frame},
                        {Kind::TouchEnded, 1, Vec2(12, 22), frame}, {Kind::MenuKey, 0, Vec2(), frame},
                        {Kind::TouchCancelled, 2, Vec2(31, 41), frame}}));
    EXPECT_TRUE(input()->pending().empty());
    director->update(kFrame);
    EXPECT_EQ(takeEvents(), Events{"update"});
}

// Input queued while a frame runs, by a tick or by a handler of that frame's input, belongs to the
// next frame.
TEST_F(DirectorInputTest, InputQueuedDuringAFrameLandsInTheNext)
{
    scene->onUpdate = [this](ProbeScene* self) {
        events.push_back("update");
        if (self->updates == 1) input()->backKey();
    };
    handler.onBack = [this] { input()->touchBegan(3, Vec2(5, 5)); };
    steps(1);  // the scene's first update queues the back key
    steps(1);  // which goes out here, and its handler queues a touch
    steps(1);  // which goes out here
    EXPECT_EQ(takeEvents(), (Events{"update", "back", "update", "began 3 at 5,5", "update"}));
    ASSERT_EQ(seen.size(), 2u);
    const unsigned last = director->getTotalFrames();
    EXPECT_EQ(seen[0].frame, last - 1);
    EXPECT_EQ(seen[1].frame, last);
}

// While the animation is stopped input waits for the frames to resume; a reset drops what waits
// but keeps the listener.
TEST_F(DirectorInputTest, InputWaitsWhileStoppedAndAResetDropsIt)
{
    director->stopAnimation();
    input()->backKey();
    director->update(kFrame);
    EXPECT_TRUE(events.empty());
    director->startAnimation();
    director->update(kFrame);
    EXPECT_EQ(takeEvents(), (Events{"back", "update"}));

    input()->backKey();
    director->reset();
    EXPECT_TRUE(input()->pending().empty());
    takeEvents();
    seen.clear();
    addHandler();  // the reset removed it
    input()->menuKey();
    director->update(kFrame);
    EXPECT_EQ(takeEvents(), Events{"menu"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].frame, 1u);
}

// The time scale reaches ticks and actions once: half speed halves both, and a reset restores it.
TEST_F(DirectorTest, TimeScaleSlowsTicksAndActionsAlike)
{
    ProbeScene* a = ProbeScene::create("A", &events);
    std::vector<float> dts;
    director->runWithScene(a);
    Node* mover = Node::create();
    a->addChild(mover);
    steps(1);
    mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    director->getScheduler()->schedule(a, "dt", [&](float dt) { dts.push_back(dt); });
    director->setTimeScale(0.5f);
    steps(61);  // the tick's first frame only starts its clock
    EXPECT_NEAR(mover->getPosition().x, 30, 0.6);
    ASSERT_EQ(dts.size(), 60u);
    for (float dt : dts) EXPECT_FLOAT_EQ(dt, kFrame * 0.5f);
    director->reset();
    EXPECT_EQ(director->getTimeScale(), 1.0f);
}

} // namespace

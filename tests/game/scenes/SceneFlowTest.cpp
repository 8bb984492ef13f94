// The flow between screens: a change builds the next screen through its factory, fades for the
// given time, refuses a second change while the first is under way, and leaves the running scene
// alone when the next one cannot be built.
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/LoadingLayer.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
// Tests a screen flow whose state is static, driving it through stub factories and a Director
// stepped by hand. Each stub scene carries a tag computed from its arguments, so the running
// scene's tag shows which factory ran and with what. A test requests a change, steps frames, then
// checks the tag, the count of builds and whether a change is still under way. The later tests add
// a file gate whose answer they set through a global, to hold a change back under a loading bar.
int g_builds = 0;

Scene* taggedScene(int tag)
{
    Scene* scene = Scene::create();
    scene->setTag(tag);
    ++g_builds;
    return scene;
}
Scene* welcome(const ScreenArgs&) { return taggedScene(1); }
// Packs the arguments into decimal places: level 12, score 7 and stars 2 give 12000 + 100 + 70 + 2
// = 12172. The fixed 100 keeps these tags apart from the welcome scene's 1.
Scene* won(const ScreenArgs& args) { return taggedScene(1000 * args.level + 100 + args.score * 10 + args.stars); }
Scene* broken(const ScreenArgs&) { return nullptr; }

class SceneFlowTest : public ::testing::Test {
protected:
    // Screen::Help is left without a factory on purpose: the unbuildable-screens test depends on
    // that.
    void SetUp() override
    {
        g_builds = 0;
        SceneFlow::clearFactories();
        SceneFlow::setFactory(Screen::Welcome, welcome);
        SceneFlow::setFactory(Screen::LevelWon, won);
        SceneFlow::setFactory(Screen::LevelFailed, broken);
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        SceneFlow::clearFactories();
    }
    // The loading bars on the running scene.
    static std::vector<LoadingLayer*> bars()
    {
        // Looks only at direct children and needs a running scene, so step at least once after the
        // first change before calling it.
        std::vector<LoadingLayer*> found;
        for (Node* n : Director::getInstance()->getRunningScene()->getChildren())
            if (auto* bar = dynamic_cast<LoadingLayer*>(n)) found.push_back(bar);
        return found;
    }
    static int runningTag() { return Director::getInstance()->getRunningScene()->getTag(); }
    static void steps(int n)
    {
        // A fixed 1/60 s step makes fades countable in frames, whatever the speed of the machine.
        for (int i = 0; i < n; ++i) Director::getInstance()->step(1.0f / 60);
    }
};

TEST_F(SceneFlowTest, FirstScreenRunsAtOnceAndLaterOnesFadeForTheirTime)
{
    ASSERT_TRUE(SceneFlow::go(Screen::Welcome, 0));
    steps(1);
    EXPECT_EQ(runningTag(), 1);
    EXPECT_FALSE(SceneFlow::isChanging());

    // The braces fill score, stars, a third value the tag ignores, and level, in that order. Tests
    // that leave out the level get 0, hence tags such as 111.
    ASSERT_TRUE(SceneFlow::go(Screen::LevelWon, 0.5f, {7, 2, 0, 12}));
    steps(1);
    EXPECT_TRUE(SceneFlow::isChanging());
    steps(28);  // 0.5 s is 30 frames: still fading
    EXPECT_TRUE(SceneFlow::isChanging());
    // 1 + 28 + 3 = 32 frames, just past the 30 of the fade.
    steps(3);
    EXPECT_FALSE(SceneFlow::isChanging());
    EXPECT_EQ(runningTag(), 12172) << "built with the level, score and stars given";
}

TEST_F(SceneFlowTest, SecondChangeDuringAFadeIsRefused)
{
    SceneFlow::go(Screen::Welcome, 0);
    steps(1);
    ASSERT_TRUE(SceneFlow::go(Screen::LevelWon, 0.8f, {1, 1, 0}));
    EXPECT_FALSE(SceneFlow::go(Screen::LevelWon, 0.8f, {2, 2, 0}));  // same frame
    steps(10);
    EXPECT_FALSE(SceneFlow::go(Screen::Welcome, 0.8f));  // mid-fade
    // With the 10 before, 70 frames against the 48 of a 0.8 s fade.
    steps(60);
    EXPECT_EQ(runningTag(), 111);
    // One welcome and one won scene: the refused changes never reached a factory.
    EXPECT_EQ(g_builds, 2);
    EXPECT_TRUE(SceneFlow::go(Screen::Welcome, 0.8f));  // over: allowed again
}

TEST_F(SceneFlowTest, UnbuildableScreensLeaveTheRunningSceneAlone)
{
    SceneFlow::go(Screen::Welcome, 0);
    steps(1);
    // Kept as a pointer because a rebuilt welcome scene would carry the same tag 1.
    Scene* before = Director::getInstance()->getRunningScene();
    EXPECT_FALSE(SceneFlow::go(Screen::LevelFailed, 0.5f));  // factory fails
    EXPECT_FALSE(SceneFlow::go(Screen::Help, 0.5f));         // no factory
    EXPECT_EQ(SceneFlow::build(Screen::Count), nullptr);
    EXPECT_FALSE(SceneFlow::isChanging());
    // Longer than the 0.5 s asked for, so a change that started despite the refusal would show by
    // now.
    steps(40);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), before);
}

TEST_F(SceneFlowTest, PushKeepsTheOldSceneOnTheStack)
{
    SceneFlow::go(Screen::Welcome, 0);
    steps(1);
    Scene* first = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(SceneFlow::push(Screen::LevelWon, 0.5f, {3, 1, 0}));
    steps(40);
    EXPECT_EQ(runningTag(), 131);
    Director::getInstance()->popScene();
    steps(1);
    // The same object comes back, not a fresh build of the screen.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
}
// A host's fetches: the files asked about, and the share it answers.
struct Fetches {
    std::vector<std::vector<std::string>> asked;
    float share = 0;
};
// Global because the gate lambdas capture nothing; SetUp doesn't reset it, so each test using it
// must.
Fetches g_fetches;

// The star count in the name shows that the change's arguments reach the file list: 2 stars ask
// for "stars2.png".
std::vector<std::string> wonFiles(const ScreenArgs& a) { return {"panel.png", "stars" + std::to_string(a.stars) + ".png"}; }
std::vector<std::string> noFiles(const ScreenArgs&) { return {}; }

TEST_F(SceneFlowTest, AScreenWhoseFilesAreMissingWaitsUnderALoadingBarThenGoesOn)
{
    g_fetches = Fetches{};
    SceneFlow::setFiles(Screen::LevelWon, wonFiles);
    SceneFlow::setFileGate([](const std::vector<std::string>& files) {
        g_fetches.asked.push_back(files);
        return g_fetches.share;
    });
    SceneFlow::go(Screen::Welcome, 0);  // no files named: at once
    steps(1);
    ASSERT_EQ(runningTag(), 1);
    EXPECT_TRUE(g_fetches.asked.empty());

    g_fetches.share = 0.25f;
    ASSERT_TRUE(SceneFlow::go(Screen::LevelWon, 0.5f, {3, 2, 0}));
    EXPECT_EQ(g_fetches.asked.at(0), (std::vector<std::string>{"panel.png", "stars2.png"}));
    EXPECT_EQ(g_builds, 1) << "not built before its files are there";
    EXPECT_TRUE(SceneFlow::isChanging());
    EXPECT_FALSE(SceneFlow::go(Screen::Welcome, 0)) << "a second change waits its turn";
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_FLOAT_EQ(bars()[0]->share(), 0.25f);
    g_fetches.share = 0.75f;
    // As many frames as the whole fade, yet the old scene still runs: waiting time doesn't count
    // towards the fade.
    steps(30);
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_FLOAT_EQ(bars()[0]->share(), 0.75f);
    EXPECT_EQ(runningTag(), 1);

    g_fetches.share = 1;
    steps(1);
    EXPECT_TRUE(bars().empty());
    steps(40);  // the fade
    EXPECT_EQ(runningTag(), 132);
    EXPECT_FALSE(SceneFlow::isChanging());
}

TEST_F(SceneFlowTest, TheFirstScreenWaitsOnAnEmptySceneAndFilesAlreadyThereCostNoWait)
{
    g_fetches = Fetches{};
    SceneFlow::setFiles(Screen::LevelWon, wonFiles);
    SceneFlow::setFiles(Screen::Welcome, noFiles);
    SceneFlow::setFileGate([](const std::vector<std::string>& files) {
        g_fetches.asked.push_back(files);
        return g_fetches.share;
    });
    ASSERT_TRUE(SceneFlow::go(Screen::LevelWon, 0, {1, 1, 0}));
    steps(1);
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(runningTag(), -1) << "an empty scene under the bar";
    EXPECT_EQ(bars().size(), 1u);
    g_fetches.share = 1;
    steps(2);
    EXPECT_EQ(runningTag(), 111);

    // Forgets the requests of the wait above, so the checks below count only new ones. The share
    // stays 1.
    g_fetches.asked.clear();
    ASSERT_TRUE(SceneFlow::go(Screen::Welcome, 0));  // an empty list asks nothing
    steps(1);
    EXPECT_TRUE(g_fetches.asked.empty());
    ASSERT_TRUE(SceneFlow::go(Screen::LevelWon, 0, {2, 2, 0}));  // all there: no bar
    EXPECT_EQ(g_fetches.asked.size(), 1u);
    // Checked before any step, so not even a passing bar is put up when the first answer is 1.
    EXPECT_TRUE(bars().empty());
    steps(1);
    EXPECT_EQ(runningTag(), 122);
}
} // namespace

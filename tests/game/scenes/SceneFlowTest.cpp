// The flow between screens: a change builds the next screen through its factory, fades for the
// given time, refuses a second change while the first is under way, and leaves the running scene
// alone when the next one cannot be built.
#include "Classes/scenes/SceneFlow.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
int g_builds = 0;

Scene* taggedScene(int tag)
{
    Scene* scene = Scene::create();
    scene->setTag(tag);
    ++g_builds;
    return scene;
}
Scene* welcome(const ScreenArgs&) { return taggedScene(1); }
Scene* won(const ScreenArgs& args) { return taggedScene(1000 * args.level + 100 + args.score * 10 + args.stars); }
Scene* broken(const ScreenArgs&) { return nullptr; }

class SceneFlowTest : public ::testing::Test {
protected:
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
    static int runningTag() { return Director::getInstance()->getRunningScene()->getTag(); }
    static void steps(int n)
    {
        for (int i = 0; i < n; ++i) Director::getInstance()->step(1.0f / 60);
    }
};

TEST_F(SceneFlowTest, FirstScreenRunsAtOnceAndLaterOnesFadeForTheirTime)
{
    ASSERT_TRUE(SceneFlow::go(Screen::Welcome, 0));
    steps(1);
    EXPECT_EQ(runningTag(), 1);
    EXPECT_FALSE(SceneFlow::isChanging());

    ASSERT_TRUE(SceneFlow::go(Screen::LevelWon, 0.5f, {7, 2, 0, 12}));
    steps(1);
    EXPECT_TRUE(SceneFlow::isChanging());
    steps(28);  // 0.5 s is 30 frames: still fading
    EXPECT_TRUE(SceneFlow::isChanging());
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
    steps(60);
    EXPECT_EQ(runningTag(), 111);
    EXPECT_EQ(g_builds, 2);
    EXPECT_TRUE(SceneFlow::go(Screen::Welcome, 0.8f));  // over: allowed again
}

TEST_F(SceneFlowTest, UnbuildableScreensLeaveTheRunningSceneAlone)
{
    SceneFlow::go(Screen::Welcome, 0);
    steps(1);
    Scene* before = Director::getInstance()->getRunningScene();
    EXPECT_FALSE(SceneFlow::go(Screen::LevelFailed, 0.5f));  // factory fails
    EXPECT_FALSE(SceneFlow::go(Screen::Help, 0.5f));         // no factory
    EXPECT_EQ(SceneFlow::build(Screen::Count), nullptr);
    EXPECT_FALSE(SceneFlow::isChanging());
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
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
}
} // namespace

// The desktop loop in this process, under the offscreen video driver: how it steps the director and
// what it does when the render device is lost.
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/UserDefault.h"
#include "engine/backends/SdlRenderer.h"
#include "platform/desktop/DesktopApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Clock : Scene {
    std::vector<float> steps;
    void update(float dt) override { steps.push_back(dt); }
};

class DesktopAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Director::getInstance()->reset();
    }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(DesktopAppTest, PacedFramesStepByTheAnimationIntervalExactly)
{
    desktop::Options options;
    options.frames = 12;
    desktop::DesktopApp app(options);
    ASSERT_TRUE(app.init());
    Director* d = Director::getInstance();
    d->setAnimationInterval(1.0 / 30);
    auto* clock = new Clock;
    clock->init();
    clock->autorelease();
    clock->scheduleUpdate();
    d->runWithScene(clock);
    clock->retain();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.presentedFrames(), 12u);
    // The first frame only starts the scheduler's clock; every later one is exactly one interval,
    // however long the real frame took.
    ASSERT_GE(clock->steps.size(), 11u);
    for (float dt : clock->steps) EXPECT_FLOAT_EQ(dt, 1.0f / 30);
    clock->release();
    d->setAnimationInterval(1.0 / 60);
}

TEST_F(DesktopAppTest, ALostDeviceMakesTheSurfaceAnewAndTexturesComeBack)
{
    desktop::Options options;
    options.frames = 3;
    desktop::DesktopApp app(options);
    ASSERT_TRUE(app.init());
    std::vector<std::string> calls;
    app.setHooks({[&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); },
                  [&](int w, int h) {
                      calls.push_back("surface " + std::to_string(w) + "x" + std::to_string(h));
                      Director::getInstance()->reloadDeviceObjects();
                      calls.push_back("textures " + std::to_string(app.renderer()->cachedTextureCount()));
                  }});
    Scene* scene = Scene::create();
    Texture2D* tex = Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255), "white");
    Sprite* sprite = Sprite::createWithTexture(tex);
    sprite->setPosition(Vec2(640, 360));
    scene->addChild(sprite);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->step(1.0f / 60);
    EXPECT_EQ(app.renderer()->cachedTextureCount(), 1u);

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    EXPECT_EQ(app.run(), 0);
    int w = 0, h = 0;
    app.surfaceSize(&w, &h);
    EXPECT_EQ(calls, (std::vector<std::string>{"surface " + std::to_string(w) + "x" + std::to_string(h), "textures 0"}));
    // Drawn again after the reset, so uploaded again.
    EXPECT_EQ(app.renderer()->cachedTextureCount(), 1u);
}

// The game's Exit ends the director: the loop stops with status 0 and the settings store is on
// disk by then. Closing the window does the same before another frame is drawn.
TEST_F(DesktopAppTest, TheDirectorsEndOrAClosedWindowStopsTheLoopWithTheStoreWritten)
{
    struct EndsAtFrame : Scene {
        int frames = 0, endAt = 0;
        void update(float) override
        {
            if (++frames == endAt) Director::getInstance()->end();
        }
    };
    const std::string store =
        (std::filesystem::temp_directory_path() / ("desktop-end-" + std::to_string(getpid()) + ".xml")).string();
    auto stored = [&store] {
        std::ifstream in(store);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "window closed" : "director ended");
        UserDefault::destroyInstance();
        std::filesystem::remove(store);
        UserDefault::getInstance()->setFilePath(store);
        UserDefault::getInstance()->setIntegerForKey("smallnum", closeWindow ? 17 : 9);

        desktop::Options options;  // no frame limit: the loop runs until something ends it
        desktop::DesktopApp app(options);
        ASSERT_TRUE(app.init());
        auto* scene = new EndsAtFrame;
        scene->init();
        scene->autorelease();
        scene->endAt = closeWindow ? 0 : 5;
        scene->scheduleUpdate();
        Director::getInstance()->runWithScene(scene);
        if (closeWindow) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        EXPECT_EQ(app.run(), 0);
        if (closeWindow) {
            EXPECT_EQ(app.presentedFrames(), 0u) << "at once";
        } else {
            EXPECT_TRUE(Director::getInstance()->isEnded());
            EXPECT_LE(app.presentedFrames(), 6u) << "no frame after the one that ended it";
        }
        EXPECT_NE(stored().find(closeWindow ? "17" : "9"), std::string::npos) << stored();
        Director::getInstance()->reset();
    }
    UserDefault::destroyInstance();
    std::filesystem::remove(store);
}

} // namespace

// The desktop loop in this process, under the offscreen video driver: how it steps the director and
// what it does when the render device is lost.
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/UserDefault.h"
#include "engine/backends/SdlRenderer.h"
#include "engine/backends/SdlScreenshot.h"
#include "platform/desktop/DesktopApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

struct Clock : Scene {
    std::vector<float> steps;
    void update(float dt) override { steps.push_back(dt); }
};

// Stalls once for longer than several frames, so the loop has to catch up; notes the renderer the
// director holds during every update, and every visit (one per drawn frame).
struct Staller : Scene {
    int updates = 0, visits = 0;
    std::vector<const Renderer*> renderers;
    void update(float) override
    {
        renderers.push_back(Director::getInstance()->getRenderer());
        if (++updates == 3) std::this_thread::sleep_for(std::chrono::milliseconds(90));
    }
    void visit(Renderer& renderer, const AffineTransform& parent) override
    {
        ++visits;
        Scene::visit(renderer, parent);
    }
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
    // --frames 12 is twelve game frames, whether a slow moment made some of them catch-up steps.
    EXPECT_EQ(app.steppedFrames(), 12u);
    EXPECT_LE(app.presentedFrames(), 12u);
    // The first frame only starts the scheduler's clock; every later one is exactly one interval,
    // however long the real frame took.
    ASSERT_EQ(clock->steps.size(), 11u);
    for (float dt : clock->steps) EXPECT_FLOAT_EQ(dt, 1.0f / 30);
    clock->release();
    d->setAnimationInterval(1.0 / 60);
}

// After a stall the loop runs catch-up updates and draws only the frame it shows; the director keeps
// its renderer throughout. The catch-up updates are frames of the count: --frames 8 is eight game
// frames, as it is headless, or a run recorded in a window would not end where its replay does.
TEST_F(DesktopAppTest, CatchUpUpdatesDrawNothing)
{
    desktop::Options options;
    options.frames = 8;
    desktop::DesktopApp app(options);
    ASSERT_TRUE(app.init());
    Director* d = Director::getInstance();
    auto* scene = new Staller;
    scene->init();
    scene->autorelease();
    scene->scheduleUpdate();
    d->runWithScene(scene);
    scene->retain();
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.steppedFrames(), 8u);
    EXPECT_EQ(scene->updates, 8 - 1);  // the first frame only starts the scheduler's clock
    // 90 ms is more than four frames: the next shown frame comes after four updates.
    EXPECT_LE(app.presentedFrames(), 8u - 3u);
    EXPECT_EQ(scene->visits, int(app.presentedFrames()));
    for (const Renderer* r : scene->renderers) EXPECT_EQ(r, app.renderer());
    scene->release();
}

// A click waiting when the loop starts goes through the director's input queue and out with the
// first frame.
TEST_F(DesktopAppTest, MouseInputIsDispatchedWithTheNextFrame)
{
    desktop::Options options;
    options.frames = 2;
    desktop::DesktopApp app(options);
    ASSERT_TRUE(app.init());
    Director* d = Director::getInstance();
    std::vector<InputEvent> seen;
    d->getInputQueue()->setListener([&](const InputEvent& e) { seen.push_back(e); });
    d->runWithScene(Scene::create());
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 640;
        e.button.y = 180;
        SDL_PushEvent(&e);
    }
    EXPECT_EQ(app.run(), 0);
    d->getInputQueue()->setListener(nullptr);
    // 1280 x 720 window: window y 180 is design y 540.
    EXPECT_EQ(seen, (std::vector<InputEvent>{{InputEvent::Kind::TouchBegan, 0, Vec2(640, 540), 1},
                                              {InputEvent::Kind::TouchEnded, 0, Vec2(640, 540), 1}}));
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
                  },
                  nullptr});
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

// A page's animation callback drives the loop one pass at a time, at times it reads itself: each
// pass tells whether it drew, had nothing due yet, stood still in the background or ended.
TEST_F(DesktopAppTest, PassesAtGivenTimesDrawWaitIdleAndEnd)
{
    struct Counter : Scene {
        int updates = 0, visits = 0;
        void update(float) override { ++updates; }
        void visit(Renderer& renderer, const AffineTransform& parent) override
        {
            ++visits;
            Scene::visit(renderer, parent);
        }
    };
    using Pass = desktop::DesktopApp::Pass;
    desktop::DesktopApp app(desktop::Options{});
    ASSERT_TRUE(app.init());
    Director* d = Director::getInstance();
    const double dt = d->getAnimationInterval();
    auto* scene = new Counter;
    scene->init();
    scene->autorelease();
    scene->scheduleUpdate();
    d->runWithScene(scene);
    scene->retain();

    struct Step {
        double at;        // seconds
        bool animating;   // the background hook's state before the pass
        Pass expected;
        int visits;       // pictures drawn so far
        int updates;      // scene updates so far (the first frame only starts the scheduler's clock)
    };
    const double t = 50.0;
    const std::vector<Step> steps = {
        {t, true, Pass::Drawn, 1, 0},                // the first picture at once
        {t + 0.25 * dt, true, Pass::Waiting, 1, 0},  // too early for the next
        {t + dt, true, Pass::Drawn, 2, 1},
        {t + 4 * dt, true, Pass::Drawn, 3, 4},       // three intervals late: three updates, one picture
        {t + 5 * dt, false, Pass::Idle, 3, 4},       // in the background
        {t + 60 * dt, false, Pass::Idle, 3, 4},
        {t + 61 * dt, true, Pass::Waiting, 3, 4},    // back: the clock starts again from here
        {t + 62 * dt, true, Pass::Drawn, 4, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at - t);
        if (s.animating) d->startAnimation();
        else d->stopAnimation();
        EXPECT_EQ(app.runPass(s.at), s.expected);
        EXPECT_EQ(scene->visits, s.visits);
        EXPECT_EQ(scene->updates, s.updates);
    }
    EXPECT_NEAR(app.secondsToNextStep(), dt, 1e-9);
    d->end();
    EXPECT_EQ(app.runPass(t + 63 * dt), Pass::Ended);
    EXPECT_EQ(app.runPass(t + 64 * dt), Pass::Ended);
    scene->release();
}

namespace {

void expectNearPoint(Vec2 got, Vec2 want)
{
    EXPECT_NEAR(got.x, want.x, 1.5);
    EXPECT_NEAR(got.y, want.y, 1.5);
}

class DesktopWindowTest : public DesktopAppTest {
protected:
    void SetUp() override
    {
        DesktopAppTest::SetUp();
        char tmpl[] = "/tmp/desktop_window_app_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        Director::getInstance()->setPlatformPolicy(std::nullopt);
        Director::getInstance()->setFrameSize(1280, 720);
        DesktopAppTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    desktop::Options options(desktop::Options::Screen screen = desktop::Options::Screen::Remembered)
    {
        desktop::Options o;
        o.frames = 2;
        o.dataDir = dir_;
        o.screen = screen;
        return o;
    }
    std::string dir_;
};

// The window opens as the last run left it, the options override that, and the run's end writes it.
TEST_F(DesktopWindowTest, SizeAndModeAreRememberedAndTheOptionsOverrideThem)
{
    using Screen = desktop::Options::Screen;
    ASSERT_TRUE(desktop::saveWindowSettings(desktop::windowSettingsPath(dir_), desktop::WindowSettings{1000, 600, false}));
    {
        desktop::DesktopApp app(options());
        ASSERT_TRUE(app.init());
        int w = 0, h = 0;
        SDL_GetWindowSize(app.window(), &w, &h);
        EXPECT_EQ(w, 1000);
        EXPECT_EQ(h, 600);
        EXPECT_FALSE(app.isFullscreen());
        app.toggleFullscreen();  // F11
        EXPECT_TRUE(app.isFullscreen());
        EXPECT_EQ(app.run(), 0);
    }
    desktop::WindowSettings saved = desktop::loadWindowSettings(desktop::windowSettingsPath(dir_));
    EXPECT_TRUE(saved.fullscreen);
    EXPECT_EQ(saved.width, 1000);  // the windowed size is kept for the way back
    EXPECT_EQ(saved.height, 600);
    for (Screen screen : {Screen::Windowed, Screen::Remembered, Screen::Fullscreen}) {
        desktop::DesktopApp app(options(screen));
        ASSERT_TRUE(app.init());
        // The windowed run is what the next plain start remembers.
        EXPECT_EQ(app.isFullscreen(), screen == Screen::Fullscreen) << int(screen);
        EXPECT_EQ(app.run(), 0);
    }
    EXPECT_TRUE(desktop::loadWindowSettings(desktop::windowSettingsPath(dir_)).fullscreen);

    // A screenshot run always draws 1280 x 720 and leaves the remembered window alone.
    desktop::Options shot = options();
    shot.screenshot = dir_ + "/shot.png";
    std::filesystem::remove(desktop::windowSettingsPath(dir_));
    desktop::DesktopApp app(shot);
    ASSERT_TRUE(app.init());
    EXPECT_FALSE(app.isFullscreen());
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(app.saveWindowSettings());
    EXPECT_FALSE(std::filesystem::exists(desktop::windowSettingsPath(dir_)));
}

// The picture keeps its shape in a square window (bars above and below), or --stretch fills it.
TEST_F(DesktopWindowTest, ASquareWindowShowsThePictureBetweenBarsUnlessStretched)
{
    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch ? "stretched" : "kept in shape");
        std::filesystem::remove(desktop::windowSettingsPath(dir_));
        desktop::saveWindowSettings(desktop::windowSettingsPath(dir_), desktop::WindowSettings{800, 800, false});
        desktop::Options o = options();
        o.stretch = stretch;
        desktop::DesktopApp app(o);
        ASSERT_TRUE(app.init());
        Director* d = Director::getInstance();
        EXPECT_EQ(d->getResolutionPolicy(), stretch ? ResolutionPolicy::ExactFit : ResolutionPolicy::ShowAll);
        // A white sheet over the whole design area.
        Scene* scene = Scene::create();
        Sprite* sheet = Sprite::createWithTexture(Texture2D::createWithPixels(4, 4, std::vector<uint8_t>(64, 255)));
        sheet->setScaleX(1280 / 4.0f);
        sheet->setScaleY(720 / 4.0f);
        sheet->setPosition(Vec2(640, 360));
        scene->addChild(sheet);
        d->runWithScene(scene);
        ASSERT_EQ(app.run(), 0);
        // One more frame, read back before it is presented.
        d->draw();
        int w = 0, h = 0;
        ASSERT_TRUE(engine::renderOutputSize(app.sdlRenderer(), &w, &h));
        PixelImage img = readRenderPixels(app.sdlRenderer());
        ASSERT_EQ(img.width, w);
        const int bar = stretch ? 0 : (h - w * 9 / 16) / 2;
        EXPECT_EQ(img.at(w / 2, h / 2).r, 255);
        EXPECT_EQ(img.at(w / 2, bar + 3).r, 255);
        if (!stretch) {
            EXPECT_EQ(img.at(w / 2, bar - 3).r, 0);
            EXPECT_EQ(img.at(w / 2, h - bar + 3).r, 0);
        }
        // Touch agrees: the window's middle is the game's middle, the top edge of the picture its top.
        expectNearPoint(d->convertToGL(Vec2(float(w) / 2, float(h) / 2)), Vec2(640, 360));
        int ww = 0, wh = 0;
        SDL_GetWindowSize(app.window(), &ww, &wh);
        expectNearPoint(d->convertToGL(Vec2(float(ww) / 2, stretch ? 0.f : float(wh - ww * 9 / 16) / 2)), Vec2(640, 720));
        Director::getInstance()->reset();
    }
}

} // namespace

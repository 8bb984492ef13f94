// The phone's native side of the GL view, driven as the activity's GL thread drives it, with a real
// OpenGL ES context (EGL on Mesa) and the generated assets: the first surface starts the game, a
// surface made again restores the renderer and keeps the running screen, frames follow real time,
// touches and the back key reach the game's input queue in design units.
#include "gles/EglPbuffer.h"

#include "Classes/app/AppEntry.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "engine/backends/GlesRenderer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefault.h"
#include "jni/PhoneSurface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace engine;
using glestest::EglPbuffer;
using glestest::Picture;

namespace {

// The touch tests below map this surface onto a 1280x720 design area, so one pixel is 4/3 design
// units. View y counts down from the top and design y counts up from the bottom. Changing either
// size means recomputing the expected locations in those tests.
constexpr int kW = 960, kH = 540;
constexpr double kFrame = 1.0 / 60;

// Share of pixels, from 0 to 1, whose red, green and blue add up to more than 24. Alpha is left
// out, so an opaque black pixel still counts as dark. An empty picture gives 0 instead of a
// division by zero.
double litShare(const Picture& p)
{
    std::size_t lit = 0;
    // Adding 3 to the index, rather than subtracting it from the unsigned size, keeps an empty
    // picture from wrapping round, and a last group of fewer than four values is not read.
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        if (p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2] > 24) ++lit;
    return p.rgba.empty() ? 0 : double(lit) / double(p.rgba.size() / 4);
}

// The director, caches, settings and phone surface are singletons that outlive a test, so SetUp
// brings them to a known state and TearDown empties them again. Time is the fixture's own clock,
// which makes the frame timing repeatable.
class PhoneSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* env = std::getenv("MARBLE_ASSETS");
        // An unset or empty variable falls back to the directory compiled into the test.
        const std::string assets = env && env[0] ? env : MARBLE_ASSET_DIR;
        // Skipping comes before any singleton is touched, so there is nothing to undo and started_
        // stays false.
        if (!std::filesystem::exists(assets + "/jklmainpage.plist")) GTEST_SKIP() << "no generated assets in " << assets;
        ASSERT_EQ(surface_.error(), "");
        setLogQuiet(true);
        previousRoot_ = FileUtils::getInstance()->resourceRoot();
        // The process id keeps test processes that run at the same time from sharing one settings
        // file.
        settings_ = std::string(MARBLE_BINARY_DIR) + "/screens/UserDefault-phone-" + std::to_string(getpid()) + ".xml";
        std::filesystem::create_directories(std::string(MARBLE_BINARY_DIR) + "/screens");
        // The settings object an earlier test may have left goes before the new paths are set.
        UserDefault::destroyInstance();
        Director::getInstance()->reset();
        PhoneSurface::instance().setPaths(assets, settings_);
        sharedKivUserDefaultManager()->soundEffectOn = false;
        sharedKivUserDefaultManager()->musicOn = false;
        // Set last, so that TearDown undoes a set-up only when it ran to its end.
        started_ = true;
    }

    // Takes the game down before the singletons it runs on. The GL context is a member of the
    // fixture, so it still exists while all of this runs.
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed.
        if (!started_) return;
        appentry::shutdown();
        Director* director = Director::getInstance();
        director->reset();
        director->setOpenGLView(nullptr);
        director->startAnimation();
        PhoneSurface::instance().reset();
        LevelManager::purgeLevelManager();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        UserDefault::destroyInstance();
        // The file is deleted once the settings object that uses it is gone.
        std::filesystem::remove(settings_);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(previousRoot_);
        setLogQuiet(false);
    }

    // Whether the settings file on disk holds `key`.
    bool storedOnDisk(const std::string& key) const
    {
        // Reads the file itself, not UserDefault, so a value held only in memory is not found. A
        // file that does not exist yet reads as empty text and gives false. Only the key is looked
        // for, not its value.
        std::ifstream in(settings_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find(key) != std::string::npos;
    }

    // Display frames at 60 Hz from `now_` on.
    void frames(int count, double period = kFrame)
    {
        for (int i = 0; i < count; ++i) {
            // The clock moves on before each drawing and keeps its value between calls, so several
            // calls in one test form one continuous run of time.
            now_ += period;
            // drawFrame answers false once the game has ended, so this helper suits only tests in
            // which the game is still alive, whether running or in the background.
            EXPECT_TRUE(PhoneSurface::instance().drawFrame(now_));
        }
    }

    // Built before SetUp and destroyed after TearDown, so the GL context outlasts both.
    EglPbuffer surface_{kW, kH};
    std::string previousRoot_, settings_;
    // In seconds. It starts well away from zero, as a real clock would.
    double now_ = 1000;
    bool started_ = false;
};

TEST_F(PhoneSurfaceTest, FirstSurfaceStartsTheGameAndALaterOneRestoresItsPicture)
{
    PhoneSurface& phone = PhoneSurface::instance();
    Director* director = Director::getInstance();
    phone.surfaceCreated(kW, kH);
    phone.surfaceChanged(kW, kH);
    ASSERT_NE(director->getOpenGLView(), nullptr) << "the start hook did not run";
    ASSERT_NE(phone.renderer(), nullptr);
    EXPECT_EQ(director->getRenderer(), phone.renderer());
    frames(60);
    // Kept so that the screen after the context loss can be compared by identity, not just by its
    // looks.
    Scene* screen = director->getRunningScene();
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(litShare(surface_.read()), 0.3) << "the first screen is drawn";

    // Back from the background in a new context: same screen, textures uploaded again.
    phone.enterBackground();
    // Names of textures made in the old context mean nothing in the new one.
    ASSERT_TRUE(surface_.recreate()) << surface_.error();
    phone.surfaceCreated(kW, kH);
    // Checked before any frame is drawn: the renderer must have dropped its old textures by now,
    // or the next frame would use dead names.
    EXPECT_EQ(phone.renderer()->cachedTextureCount(), 0u);
    phone.enterForeground();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), screen) << "the surface made again rebuilt the screen";
    // Read before the second renderer draws over the same surface.
    const Picture restored = surface_.read();
    glestest::keepPicture("phone first screen after the surface was made again", restored);
    EXPECT_GT(phone.renderer()->cachedTextureCount(), 0u);

    // A renderer new to this context draws the same state the same way.
    {
        GlesRenderer fresh;
        fresh.setOutputSize(kW, kH);
        director->setRenderer(&fresh);
        // Drawing directly, without drawFrame, leaves the test clock where it is, so both pictures
        // show the same moment.
        director->draw();
        // The director must get the phone's renderer back before the block ends and destroys the
        // local one.
        director->setRenderer(phone.renderer());
        EXPECT_TRUE(surface_.read().rgba == restored.rgba) << "the restored renderer draws differently";
    }
    EXPECT_GT(litShare(restored), 0.3);
}

TEST_F(PhoneSurfaceTest, GameStepsFollowRealTimeWhateverTheDisplayRate)
{
    PhoneSurface& phone = PhoneSurface::instance();
    Director* director = Director::getInstance();
    phone.surfaceCreated(kW, kH);
    // One frame first, so that the first case is measured from a frame already drawn.
    frames(1);
    struct Case {
        const char* label;
        int displayFrames;
        double period;
        // One step of slack either way around 60 absorbs rounding in the added-up periods.
        unsigned low, high;  // game steps expected
    };
    // At 30 Hz a display frame has to yield about two game steps, at 120 Hz about one for every
    // two frames. In the last case a single frame arrives after a full second: catching up would
    // take 60 steps, but at most 4 are accepted.
    const Case cases[] = {
        {"60 Hz, one second", 60, 1.0 / 60, 59, 61},
        {"120 Hz, one second", 120, 1.0 / 120, 59, 61},
        {"30 Hz, one second", 30, 1.0 / 30, 59, 61},
        {"a one-second stall is not fast-forwarded", 1, 1.0, 1, 4},
    };
    for (const Case& c : cases) {
        // The cases share one running game, so each measures the difference from its own start.
        const unsigned before = director->getTotalFrames();
        frames(c.displayFrames, c.period);
        const unsigned steps = director->getTotalFrames() - before;
        EXPECT_GE(steps, c.low) << c.label;
        EXPECT_LE(steps, c.high) << c.label;
    }
}

TEST_F(PhoneSurfaceTest, BackgroundStopsTheGameCancelsTheFingerDownAndStoresProgress)
{
    PhoneSurface& phone = PhoneSurface::instance();
    Director* director = Director::getInstance();
    phone.surfaceCreated(kW, kH);
    frames(30);
    phone.touch(PhoneSurface::TouchPhase::Began, 3, 480, 270);
    phone.touch(PhoneSurface::TouchPhase::Moved, 3, 240, 135);
    UserDefault::getInstance()->setIntegerForKey("phoneBackgroundCheck", 7);
    // Shows that the value is still only in memory; otherwise finding it on disk later would prove
    // nothing.
    ASSERT_FALSE(storedOnDisk("phoneBackgroundCheck"));
    phone.enterBackground();
    EXPECT_TRUE(storedOnDisk("phoneBackgroundCheck")) << "progress only in memory while the app is in the background";
    const auto& pending = director->getInputQueue()->pending();
    // No frame has been drawn since the touches, so the queue still holds the press, the move and
    // the added cancellation.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[2].kind, InputEvent::Kind::TouchCancelled);
    EXPECT_EQ(pending[2].touchId, 3);
    // The last position was pixel (240, 135): x is 240 * 4/3 = 320, and y is 720 - 135 * 4/3 =
    // 540.
    EXPECT_EQ(pending[2].location, Vec2(320, 540)) << "cancelled where the finger last was";
    const unsigned before = director->getTotalFrames();
    // The display may keep asking for frames in the background; drawFrame still answers true but
    // must take no step.
    frames(60);
    EXPECT_EQ(director->getTotalFrames(), before) << "the game ran in the background";
    // Back in front after a long time away: the game goes on at its pace, with no burst of steps.
    now_ += 600;
    phone.enterForeground();
    frames(2);
    // The 600 seconds away would be 36000 steps at 60 a second, yet two frames may bring no more
    // than two.
    EXPECT_LE(director->getTotalFrames() - before, 2u);
    EXPECT_GE(director->getTotalFrames() - before, 1u);
}

TEST_F(PhoneSurfaceTest, TouchesAndTheBackKeyAreQueuedInDesignUnits)
{
    PhoneSurface& phone = PhoneSurface::instance();
    Director* director = Director::getInstance();
    phone.surfaceCreated(kW, kH);
    phone.surfaceChanged(kW, kH);
    frames(1);
    using Phase = PhoneSurface::TouchPhase;
    phone.touch(Phase::Began, 0, 0, 0);            // view's top-left: the design area's top-left
    phone.touch(Phase::Moved, 7, 10, 10);           // no such finger: ignored
    phone.touch(Phase::Began, 1, 960, 540);         // a second finger at the bottom-right
    phone.touch(Phase::Moved, 0, 480, 270);
    phone.touch(Phase::Ended, 0, 480, 270);
    phone.touch(Phase::Ended, 0, 480, 270);         // already up: ignored
    phone.touch(Phase::Cancelled, 1, 960, 540);
    phone.backKey();
    using Kind = InputEvent::Kind;
    // Eight calls leave six events, in the order of the calls. The bottom-right pixel (960, 540)
    // becomes (1280, 0), and the centre (480, 270) becomes (640, 360).
    const std::vector<InputEvent> expected = {
        InputEvent::touch(Kind::TouchBegan, 0, Vec2(0, 720)),   InputEvent::touch(Kind::TouchBegan, 1, Vec2(1280, 0)),
        InputEvent::touch(Kind::TouchMoved, 0, Vec2(640, 360)), InputEvent::touch(Kind::TouchEnded, 0, Vec2(640, 360)),
        InputEvent::touch(Kind::TouchCancelled, 1, Vec2(1280, 0)), InputEvent::key(Kind::BackKey),
    };
    // No frame is drawn between the calls and this check, so the game has not yet taken anything
    // from the queue.
    EXPECT_EQ(director->getInputQueue()->pending(), expected);
}

// A finger on the welcome menu's Play button (design (640, 270), pixel (480, 337.5) of this surface)
// takes the player on, through the queue and the menu's own touch handling.
TEST_F(PhoneSurfaceTest, TapOnPlayLeavesTheWelcomeMenu)
{
    PhoneSurface& phone = PhoneSurface::instance();
    Director* director = Director::getInstance();
    phone.surfaceCreated(kW, kH);
    phone.surfaceChanged(kW, kH);
    frames(30);
    Scene* welcome = director->getRunningScene();
    ASSERT_NE(welcome, nullptr);
    // Without this reference the scene could be freed and a new one placed at the same address,
    // which would make the comparison below fail wrongly.
    welcome->retain();  // only compared with, after it has left
    // Pixel row 337 lands at design y 720 - 337 * 4/3, about 270.7, close to the button's centre.
    phone.touch(PhoneSurface::TouchPhase::Began, 0, 480, 337);
    // Lets the menu handle the press in its own frames before the release arrives.
    frames(2);
    phone.touch(PhoneSurface::TouchPhase::Ended, 0, 480, 337);
    // One and a half seconds, leaving room for the change of screen.
    frames(90);
    EXPECT_NE(director->getRunningScene(), welcome) << "the tap on Play did not change the screen";
    welcome->release();
}

TEST_F(PhoneSurfaceTest, EndedGameStoresProgressAndTellsTheActivityToFinish)
{
    PhoneSurface& phone = PhoneSurface::instance();
    phone.surfaceCreated(kW, kH);
    frames(2);
    UserDefault::getInstance()->setIntegerForKey("phoneEndCheck", 3);
    Director::getInstance()->end();
    bool running = true;
    // The end may take effect a few frames after it was asked for, so up to three are allowed, and
    // the loop stops at the first false.
    for (int i = 0; i < 3 && running; ++i) running = phone.drawFrame(now_ += kFrame);
    EXPECT_FALSE(running);
    EXPECT_TRUE(storedOnDisk("phoneEndCheck"));
    EXPECT_FALSE(phone.drawFrame(now_ += kFrame)) << "an ended game stays ended";
}

} // namespace

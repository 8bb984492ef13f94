// The OpenGL ES 2.0 renderer drawing for real (EGL on Mesa, no display): the same scenes drawn by it
// and by the SDL renderer give the same pictures within a small tolerance (edges and filtering differ
// a little between GL paths), and a context lost and made again draws the same picture again.
#include "gles/EglPbuffer.h"

#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "engine/backends/GlesRenderer.h"
#include "engine/render/TestQuads.h"
#include "engine/backends/SdlRenderer.h"
#include "engine/backends/SdlScreenshot.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/UserDefault.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace engine;
using glestest::EglPbuffer;
using glestest::Picture;

namespace {

// Draws one whole frame into the renderer, from beginFrame to endFrame.
using Frame = std::function<void(Renderer&)>;
using Commands = std::function<void(Renderer&)>;

// The commands are copied into the returned frame, so a temporary lambda may be passed; what it
// captures by reference or pointer must still outlive the frame.
Frame framed(Commands commands)
{
    return [commands](Renderer& r) {
        r.beginFrame();
        commands(r);
        r.endFrame();
    };
}

// The SDL renderer's picture of `frame` at w x h, through SDL's offscreen video driver, into a target
// texture as the desktop program's screenshots are made. Everything SDL made is gone afterwards, so
// its GL context never meets the test's own.
Picture drawWithSdl(const char* driver, int w, int h, const Frame& frame)
{
    // Stays empty on failure, and compare() then returns its worst values, so the caller's checks
    // fail as well.
    Picture p;
    // SDL picks its video driver when the subsystem starts, so the variable has to be set first.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ADD_FAILURE() << SDL_GetError();
        return p;
    }
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    // The hint is read when the renderer is created, so it comes before that call. Renderer and
    // texture are made only if the object before them exists, which leads a failure at any stage
    // to the one else branch.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_Texture* target = sdl ? SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    if (target && SDL_SetRenderTarget(sdl, target) == 0) {
        {
            // The inner scope ends the wrapper before the SDL objects it draws with are destroyed.
            // The pixels are read while the target texture is still the render target.
            SdlRenderer r(sdl);
            frame(r);
            PixelImage img = readRenderPixels(sdl);
            p.width = img.width;
            p.height = img.height;
            p.rgba = img.rgba;
        }
    } else {
        ADD_FAILURE() << driver << ": " << SDL_GetError();
    }
    // Torn down in reverse order: destroying an SDL renderer frees its textures too, so the
    // texture must go before it.
    if (target) SDL_DestroyTexture(target);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return p;
}

Picture drawWithGles(EglPbuffer& surface, GlesRenderer& r, const Frame& frame)
{
    frame(r);
    return surface.read();
}

// The starting values are the worst possible, so a comparison that cannot be made fails each limit
// instead of passing as equal.
struct Difference {
    double mean = 255;     // mean absolute channel difference
    double outliers = 1;   // share of pixels with a channel more than 48 apart
    double lit = 0;        // share of pixels that are not black in `a`
};

// Compares red, green and blue pixel by pixel and leaves alpha out, as the output is opaque.
// Channel differences of 0, 50 and 10 add 60 to the sum and, as 50 is over 48, one outlier.
Difference compare(const Picture& a, const Picture& b)
{
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return d;
    double sum = 0;
    std::size_t outliers = 0, lit = 0;
    const std::size_t pixels = a.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += diff;
            worst = std::max(worst, diff);
        }
        if (worst > 48) ++outliers;
        if (a.rgba[i * 4] + a.rgba[i * 4 + 1] + a.rgba[i * 4 + 2] > 24) ++lit;
    }
    d.mean = sum / double(pixels * 3);
    d.outliers = double(outliers) / double(pixels);
    d.lit = double(lit) / double(pixels);
    return d;
}

using testquads::solid;
using testquads::textured;

// A transform that turns and scales a quad about its centre at `at`.
AffineTransform turned(Size size, Vec2 at, float degrees, float scale)
{
    // A node does the calculation. With its anchor in the middle, the position is the centre: 300
    // x 300 at scale 1.2 covers 360 x 360 around `at`, before the turn.
    RefPtr<Node> node(Node::create());
    node->setContentSize(size);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(at);
    node->setRotation(degrees);
    node->setScale(scale);
    return node->nodeToParentTransform();
}

// Tests hand raw pointers from checker_ and picture_ to their lambdas, which works because the
// fixture holds both until TearDown. The resource root is shared state, so it is saved in SetUp
// and put back.
class GlesRendererTest : public ::testing::Test {
protected:
    static constexpr int kW = 960, kH = 540;

    void SetUp() override
    {
        const char* env = std::getenv("MARBLE_ASSETS");
        assets_ = env && env[0] ? env : MARBLE_ASSET_DIR;
        previousRoot_ = FileUtils::getInstance()->resourceRoot();
        FileUtils::getInstance()->setResourceRoot(assets_);
        // 2 x 2 texels: top row red, green; bottom row blue, white.
        checker_ = RefPtr<Texture2D>(Texture2D::createWithPixels(
            2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, "checker"));
        // Without the file picture_ stays null, and the tests that use it skip or fall back on the
        // checker.
        if (std::filesystem::exists(assets_ + "/jklgameplay.png")) {
            setLogQuiet(true);
            picture_ = RefPtr<Texture2D>(TextureCache::getInstance()->addImage("jklgameplay.png"));
            setLogQuiet(false);
        }
    }
    void TearDown() override
    {
        picture_ = RefPtr<Texture2D>();
        checker_ = RefPtr<Texture2D>();
        TextureCache::getInstance()->removeAllTextures();
        // No director steps here, so the frame's autorelease pool is drained by hand: the textures
        // made in a test go with it.
        AutoreleasePool::instance().drain();
        if (!previousRoot_.empty()) FileUtils::getInstance()->setResourceRoot(previousRoot_);
    }

    // Draws `scene` with SDL's GL renderer and with the GLES renderer and compares the pictures.
    void expectSamePicture(const char* label, const Frame& frame)
    {
        // The SDL picture is finished before the pbuffer exists, so the two GL contexts are never
        // alive together.
        Picture reference = drawWithSdl("opengl", kW, kH, frame);
        EglPbuffer surface(kW, kH);
        ASSERT_EQ(surface.error(), "") << label;
        Picture picture;
        {
            // The renderer ends inside this block, while the context that owns its GL objects is
            // still there.
            GlesRenderer r;
            r.setOutputSize(kW, kH);
            picture = drawWithGles(surface, r, frame);
        }
        glestest::keepPicture(std::string(label) + " sdl", reference);
        glestest::keepPicture(std::string(label) + " gles", picture);
        Difference d = compare(reference, picture);
        EXPECT_LT(d.mean, 1.5) << label;
        // Of the 518400 pixels, 0.4 percent lets about 2070 be far off, which leaves room for
        // edges.
        EXPECT_LT(d.outliers, 0.004) << label;
        EXPECT_GT(d.lit, 0.05) << label << ": the scene draws next to nothing, the comparison proves little";
    }

    std::string assets_, previousRoot_;
    RefPtr<Texture2D> checker_, picture_;
};

TEST_F(GlesRendererTest, ScenesLookAsTheSdlRendererDrawsThem)
{
    const Texture2D* checker = checker_.get();
    const std::pair<const char*, Commands> scenes[] = {
        {"solids and blend functions", [](Renderer& r) {
             r.drawQuad(solid(Rect(0, 0, 1280, 720), Color4B(200, 30, 0, 255)));
             r.drawQuad(solid(Rect(0, 0, 400, 720), Color4B(0, 0, 255, 128)));
             r.drawQuad(solid(Rect(800, 0, 480, 720), Color4B(0, 120, 0, 255), BlendFunc::additive()));
             r.drawQuad(solid(Rect(800, 0, 480, 360), Color4B(0, 120, 0, 128), BlendFunc::additive()));
             r.drawQuad(solid(Rect(420, 100, 360, 200), Color4B(100, 100, 100, 160), BlendFunc::premultiplied()));
             // Over the first quad's (200, 30, 0) this gives 200 * 128 / 255 = 100 for red and
             // leaves green at 30.
             r.drawQuad(solid(Rect(420, 400, 360, 200), Color4B(128, 255, 128, 255),
                              BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ZERO}));  // multiplies
             r.drawQuad(solid(Rect(600, 300, 100, 100), Color4B(255, 255, 255, 0)));  // invisible
         }},
        {"textures tinted, turned and scaled", [checker](Renderer& r) {
             r.drawQuad(textured(checker, Rect(0, 0, 640, 720)));
             r.drawQuad(textured(checker, Rect(640, 0, 640, 720), Color4B(255, 128, 0, 200)));
             QuadCommand q = textured(checker, Rect(0, 0, 300, 300), Color4B(255, 255, 255, 180));
             q.transform = turned(Size(300, 300), Vec2(640, 360), 30, 1.2f);
             r.drawQuad(q);
         }},
        {"nested and empty clips", [checker](Renderer& r) {
             r.pushClip(Rect(0, 0, 640, 720));
             // The two clips overlap in x 320 to 640 and y 0 to 360, which is all that the white
             // quad may fill.
             r.pushClip(Rect(320, 0, 1280, 360));
             QuadCommand q = solid(Rect(0, 0, 1280, 720), Color4B(255, 255, 255, 255));
             // applyClip puts the current clip into the command, so it is called while the clips
             // are still pushed.
             r.applyClip(q);
             r.drawQuad(q);
             r.popClip();
             r.popClip();
             r.pushClip(Rect(100, 500, 50, 50));
             // These two do not overlap, so the textured quad has to vanish completely.
             r.pushClip(Rect(900, 100, 50, 50));
             QuadCommand hidden = textured(checker, Rect(0, 0, 1280, 720));
             r.applyClip(hidden);
             r.drawQuad(hidden);
             r.popClip();
             r.popClip();
             // Carries no clip, so it would be missing if the empty one stayed in force.
             r.drawQuad(solid(Rect(1000, 500, 200, 150), Color4B(0, 255, 0, 255)));
         }},
        {"strips, solid and textured", [checker](Renderer& r) {
             StripCommand s;
             const Color4B c(0, 0, 255, 255);
             // In a strip each vertex after the second closes a triangle with the two before it,
             // so these five make three. Colours run between vertices, here from blue to a
             // translucent red at the tip.
             s.vertices = {{Vec2(100, 100), Vec2(), c}, {Vec2(100, 300), Vec2(), c}, {Vec2(500, 120), Vec2(), c},
                           {Vec2(500, 320), Vec2(), c}, {Vec2(700, 60), Vec2(), Color4B(255, 0, 0, 100)}};
             r.drawStrip(s);
             StripCommand t;
             t.texture = checker;
             t.blend = BlendFunc::additive();
             t.vertices = {{Vec2(200, 400), Vec2(0, 1), c}, {Vec2(200, 700), Vec2(0, 0), c},
                           {Vec2(1200, 400), Vec2(1, 1), Color4B(255, 255, 255, 255)},
                           {Vec2(1200, 700), Vec2(1, 0), Color4B(255, 255, 255, 255)}};
             r.drawStrip(t);
         }},
    };
    for (const auto& [label, commands] : scenes) expectSamePicture(label, framed(commands));
}

// A decoded picture from the game's files: a whole sprite sheet, and many quads cut from it.
TEST_F(GlesRendererTest, DecodedPictureLooksAsTheSdlRendererDrawsIt)
{
    if (!picture_) GTEST_SKIP() << "no generated assets in " << assets_;
    const Texture2D* sheet = picture_.get();
    expectSamePicture("sprite sheet", framed([sheet](Renderer& r) {
        r.drawQuad(textured(sheet, Rect(0, 0, 1280, 720)));
        // Cuts the sheet into 12 columns and 10 rows. Quad 25 is column 1, row 2: u is 1/12, v is
        // 0.2, the centre is (60 + 105, 40 + 140) = (165, 180) and the turn is 175 degrees.
        for (int i = 0; i < 120; ++i) {
            QuadCommand q = textured(sheet, Rect(0, 0, 96, 96), Color4B(255, 255, 255, 220));
            const float u = float(i % 12) / 12, v = float(i / 12) / 10;
            // Corners run from bottom left counterclockwise, and v grows downwards, so the lower
            // pair takes v + 0.1.
            q.uv[0] = Vec2(u, v + 0.1f);
            q.uv[1] = Vec2(u + 1.0f / 12, v + 0.1f);
            q.uv[2] = Vec2(u + 1.0f / 12, v);
            q.uv[3] = Vec2(u, v);
            q.transform = turned(Size(96, 96), Vec2(60 + 105.0f * (i % 12), 40 + 70.0f * (i / 12)), float(i * 7), 0.8f);
            r.drawQuad(q);
        }
    }));
}

// The game's own scene, visited by the director into each renderer in turn.
TEST_F(GlesRendererTest, GameSceneLooksAsTheSdlRendererDrawsIt)
{
    if (!picture_) GTEST_SKIP() << "no generated assets in " << assets_;
    // The process id keeps test processes running at once from sharing one settings file.
    const std::string settings = std::string(MARBLE_BINARY_DIR) + "/screens/UserDefault-gles-" + std::to_string(getpid()) + ".xml";
    std::filesystem::create_directories(std::string(MARBLE_BINARY_DIR) + "/screens");
    setLogQuiet(true);
    // The old settings object goes first, so the new one is pointed at the test's file before the
    // level is built.
    UserDefault::destroyInstance();
    UserDefault::getInstance()->setFilePath(settings);
    Director* director = Director::getInstance();
    director->reset();
    // A fixed seed, set before the level is built, makes the numbers drawn from this generator the
    // same on each run.
    srand48(5);
    sharedKivUserDefaultManager()->soundEffectOn = false;
    sharedKivUserDefaultManager()->musicOn = false;
    director->runWithScene(GameLayer::sceneForLevel(1));
    // 90 frames are one and a half seconds. Both renderers then draw the scene without a step in
    // between, so they see the same state.
    for (int i = 0; i < 90; ++i) director->step(1.0f / 60);
    expectSamePicture("game scene level 1", [director](Renderer& r) {
        director->setRenderer(&r);
        director->draw();
        director->setRenderer(nullptr);
    });
    // The settings file is removed only after the settings object is gone. Sprite frames are
    // cleared here because TearDown clears just the textures.
    LevelManager::purgeLevelManager();
    director->reset();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    UserDefault::destroyInstance();
    std::filesystem::remove(settings);
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    setLogQuiet(false);
}

// The phone's surface made again after a trip to the background: every GL object is gone with the
// old context, and the renderer makes its program, buffer and textures anew.
TEST_F(GlesRendererTest, ContextMadeAgainDrawsTheSamePictureAgain)
{
    const Texture2D* checker = checker_.get();
    // With no sheet both textured quads use the checker, and the cached count is 1 instead of 2.
    const Texture2D* sheet = picture_ ? picture_.get() : checker;
    const Frame frame = framed([checker, sheet](Renderer& r) {
        r.drawQuad(textured(sheet, Rect(0, 0, 1280, 720)));
        QuadCommand q = textured(checker, Rect(0, 0, 400, 400), Color4B(255, 255, 255, 200));
        q.transform = turned(Size(400, 400), Vec2(640, 360), 20, 1);
        r.drawQuad(q);
        r.drawQuad(solid(Rect(100, 100, 200, 100), Color4B(0, 200, 0, 255), BlendFunc::additive()));
    });
    EglPbuffer surface(kW, kH);
    ASSERT_EQ(surface.error(), "");
    GlesRenderer r;
    r.setOutputSize(kW, kH);
    const Picture first = drawWithGles(surface, r, frame);
    EXPECT_EQ(r.cachedTextureCount(), picture_ ? 2u : 1u);
    for (int round = 1; round <= 2; ++round) {
        // The new context must be current before the renderer is told. reloadDeviceObjects forgets
        // the old textures and drawing loads them again, hence a count of 0 and then the full one.
        ASSERT_TRUE(surface.recreate()) << surface.error();
        r.reloadDeviceObjects();
        EXPECT_EQ(r.cachedTextureCount(), 0u) << "round " << round;
        const Picture again = drawWithGles(surface, r, frame);
        Difference d = compare(first, again);
        // The same renderer and GL path draw both pictures, so no tolerance is needed.
        EXPECT_EQ(d.mean, 0.0) << "round " << round;
        EXPECT_GT(d.lit, 0.3) << "round " << round;
        EXPECT_EQ(r.cachedTextureCount(), picture_ ? 2u : 1u) << "round " << round;
    }
}

// A texture the game lets go during a frame still draws in that frame; its GL copy goes when the next
// frame starts.
TEST_F(GlesRendererTest, TextureReleasedDuringAFrameIsFreedAtTheNextFrame)
{
    EglPbuffer surface(64, 64);
    ASSERT_EQ(surface.error(), "");
    GlesRenderer r;
    r.setOutputSize(64, 64);
    RefPtr<Texture2D> kept(Texture2D::createWithPixels(1, 1, {0, 0, 255, 255}));
    Texture2D* dropped = Texture2D::createWithPixels(1, 1, {0, 200, 0, 255});
    // After the drain this is the only reference left, so the release further down really destroys
    // the texture. `kept` survives the drain through its RefPtr.
    dropped->retain();
    AutoreleasePool::instance().drain();
    r.beginFrame();
    r.drawQuad(textured(dropped, Rect(0, 0, 1280, 720)));
    r.drawQuad(textured(kept.get(), Rect(0, 0, 640, 360)));
    dropped->release();  // from game code, with the batch still open
    r.endFrame();
    const Picture picture = surface.read();
    // Design y runs up and picture rows run down: (48, 16) is upper right, where only the dropped
    // texture drew, and (16, 48) is lower left, covered by the kept one.
    EXPECT_EQ(picture.at(48, 16)[1], 200) << "the released texture did not draw in its frame";
    EXPECT_EQ(picture.at(16, 48)[2], 255);
    EXPECT_EQ(r.cachedTextureCount(), 2u);
    framed([](Renderer&) {})(r);
    EXPECT_EQ(r.cachedTextureCount(), 1u);
}

TEST_F(GlesRendererTest, ConsecutiveCommandsWithOneStateShareADrawCall)
{
    RefPtr<Texture2D> a(Texture2D::createWithPixels(1, 1, {255, 255, 255, 255}));
    RefPtr<Texture2D> b(Texture2D::createWithPixels(1, 1, {255, 0, 255, 255}));
    // A call can be shared while texture, blend and clip stay the same. The second case runs a
    // twice, b, b additive, b clipped and two solids, which makes five.
    const std::pair<int, Commands> cases[] = {
        {1, [&](Renderer& r) {
             for (int i = 0; i < 300; ++i) r.drawQuad(textured(a.get(), Rect(float(i), 0, 10, 10)));
         }},
        {5, [&](Renderer& r) {
             r.drawQuad(textured(a.get(), Rect(0, 0, 10, 10)));
             r.drawQuad(textured(a.get(), Rect(20, 0, 10, 10)));
             r.drawQuad(textured(b.get(), Rect(40, 0, 10, 10)));  // texture changes
             QuadCommand add = textured(b.get(), Rect(60, 0, 10, 10));
             add.blend = BlendFunc::additive();
             r.drawQuad(add);  // blend changes
             r.pushClip(Rect(0, 0, 500, 500));
             QuadCommand clipped = add;
             r.applyClip(clipped);
             r.drawQuad(clipped);  // clip changes
             r.popClip();
             r.drawQuad(solid(Rect(0, 0, 5, 5), Color4B(1, 2, 3, 255)));  // solid
             r.drawQuad(solid(Rect(9, 0, 5, 5), Color4B(1, 2, 3, 255)));
         }},
        {0, [&](Renderer& r) {
             r.drawQuad(solid(Rect(0, 0, 5, 5), Color4B(1, 2, 3, 0)));  // invisible
             StripCommand tooShort;
             tooShort.vertices.resize(2);
             r.drawStrip(tooShort);
         }},
    };
    EglPbuffer surface(64, 64);
    ASSERT_EQ(surface.error(), "");
    GlesRenderer r;
    r.setOutputSize(64, 64);
    // One renderer serves all cases, so the 0 after the 5 also shows that the count restarts with
    // each frame.
    for (const auto& [calls, commands] : cases) {
        framed(commands)(r);
        EXPECT_EQ(r.drawCallsLastFrame(), calls);
    }
}

} // namespace

// The SDL renderer drawing for real, under the offscreen video driver (no X server), on each renderer
// the desktop program may pick. Pixels differ a little between renderers: colours are compared
// with a tolerance and samples stay a few pixels away from edges.
#include "engine/nodes/Node.h"
#include "engine/base/Ref.h"
#include "engine/backends/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/Image.h"
#include "engine/backends/SdlScreenshot.h"
#include "engine/render/TestQuads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;
using testquads::solid;
using testquads::textured;

namespace {

struct Target {
    const char* driver;
    bool texture;  // draw into a target texture instead of the window
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.driver << (t.texture ? " into a texture" : " into the window"); }

std::string targetName(const ::testing::TestParamInfo<Target>& info)
{
    return std::string(info.param.driver) + (info.param.texture ? "_texture" : "_window");
}

// 640 x 480 is not 16:9: the 1280 x 720 design area is stretched by 0.5 across and 2/3 down.
constexpr int kW = 640, kH = 480;

class SdlRendererTest : public ::testing::TestWithParam<Target> {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetUp() override
    {
        window_ = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        int index = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == GetParam().driver) index = i;
        }
        if (index < 0) GTEST_SKIP() << GetParam().driver << " is not compiled into this SDL";
        sdl_ = SDL_CreateRenderer(window_, index, 0);
        ASSERT_NE(sdl_, nullptr) << GetParam().driver << ": " << SDL_GetError();
        if (GetParam().texture) {
            target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kW, kH);
            ASSERT_NE(target_, nullptr) << SDL_GetError();
            ASSERT_EQ(SDL_SetRenderTarget(sdl_, target_), 0) << SDL_GetError();
        }
        r_ = std::make_unique<SdlRenderer>(sdl_);
    }
    void TearDown() override
    {
        AutoreleasePool::instance().drain(); // the nodes and textures a test made
        r_.reset();
        if (target_) SDL_DestroyTexture(target_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
    }

    // Draws `body` as one frame and reads the result back.
    template <class F>
    PixelImage frame(F body)
    {
        r_->beginFrame();
        body();
        r_->endFrame();
        PixelImage img = readRenderPixels(sdl_);
        EXPECT_EQ(img.width, kW);
        EXPECT_EQ(img.height, kH);
        return img;
    }

    // The pixel that shows design point (x, y).
    static SDL_Color designPixel(const PixelImage& img, float x, float y)
    {
        return img.at(int(x * kW / 1280.0f), int((720.0f - y) * kH / 720.0f));
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<SdlRenderer> r_;
};

#define EXPECT_RGB(c, R, G, B)                                                          \
    do {                                                                                \
        SDL_Color c_ = (c);                                                             \
        EXPECT_NEAR(c_.r, R, 3);                                                        \
        EXPECT_NEAR(c_.g, G, 3);                                                        \
        EXPECT_NEAR(c_.b, B, 3);                                                        \
    } while (0)

TEST_P(SdlRendererTest, SolidQuadLandsWhereTheDesignAreaIsStretchedToTheWindow)
{
    PixelImage img = frame([&] { r_->drawQuad(solid(Rect(320, 180, 320, 180), Color4B(255, 0, 0, 255))); });
    // Design (320..640, 180..360) is pixels x 160..320, y 240..360 (y down).
    EXPECT_RGB(img.at(163, 243), 255, 0, 0);
    EXPECT_RGB(img.at(316, 356), 255, 0, 0);
    EXPECT_RGB(img.at(156, 300), 0, 0, 0);
    EXPECT_RGB(img.at(324, 300), 0, 0, 0);
    EXPECT_RGB(img.at(240, 236), 0, 0, 0);  // above: the y axis is flipped
    EXPECT_RGB(img.at(240, 364), 0, 0, 0);
}

// Kept in shape on the 4:3 output, the design area is 640 x 360 pixels with 60-pixel bars above
// and below; nothing reaches the bars, even a quad covering far more than the design area, and a
// clip rectangle lands inside the picture.
TEST_P(SdlRendererTest, ShowAllCentresThePictureBetweenBarsThatStayClear)
{
    r_->setResolutionPolicy(ResolutionPolicy::ShowAll);
    PixelImage img = frame([&] {
        r_->drawQuad(solid(Rect(-500, -500, 2280, 1720), Color4B(0, 0, 255, 255)));
        r_->pushClip(Rect(0, 0, 640, 360));
        QuadCommand q = solid(Rect(0, 0, 1280, 720), Color4B(255, 0, 0, 255));
        r_->applyClip(q);
        r_->drawQuad(q);
        r_->popClip();
    });
    EXPECT_EQ(r_->viewport(), Rect(0, 60, 640, 360));
    EXPECT_RGB(img.at(320, 30), 0, 0, 0);    // top bar
    EXPECT_RGB(img.at(320, 450), 0, 0, 0);   // bottom bar
    EXPECT_RGB(img.at(320, 64), 0, 0, 255);  // the design area's top edge
    EXPECT_RGB(img.at(600, 100), 0, 0, 255);
    // Design (0..640, 0..360) is the bottom-left quarter: pixels x 0..320, y 240..420.
    EXPECT_RGB(img.at(10, 410), 255, 0, 0);
    EXPECT_RGB(img.at(310, 245), 255, 0, 0);
    EXPECT_RGB(img.at(330, 300), 0, 0, 255);
    EXPECT_RGB(img.at(100, 235), 0, 0, 255);
}

TEST_P(SdlRendererTest, RotatedQuadIsADiamond)
{
    auto node = RefPtr<Node>(Node::create());
    node->setContentSize(Size(200, 200));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(640, 360));
    node->setRotation(45);
    QuadCommand q = solid(Rect(0, 0, 200, 200), Color4B(255, 0, 0, 255));
    q.transform = node->nodeToParentTransform();
    PixelImage img = frame([&] { r_->drawQuad(q); });
    EXPECT_RGB(designPixel(img, 640, 360), 255, 0, 0);
    // The half diagonal is 141 units: the tips of the diamond reach beyond the unrotated square...
    EXPECT_RGB(designPixel(img, 640 + 128, 360), 255, 0, 0);
    EXPECT_RGB(designPixel(img, 640, 360 - 128), 255, 0, 0);
    // ...and its flanks miss the unrotated square's corners.
    EXPECT_RGB(designPixel(img, 640 + 88, 360 + 88), 0, 0, 0);
    EXPECT_RGB(designPixel(img, 640 - 88, 360 - 88), 0, 0, 0);
}

TEST_P(SdlRendererTest, ClipRectanglesCutAndNest)
{
    PixelImage img = frame([&] {
        r_->pushClip(Rect(0, 0, 640, 720));
        r_->pushClip(Rect(320, 0, 1280, 360));  // intersects to x 320..640, y 0..360
        QuadCommand q = solid(Rect(0, 0, 1280, 720), Color4B(255, 255, 255, 255));
        r_->applyClip(q);
        r_->drawQuad(q);
        r_->popClip();
        r_->popClip();
        QuadCommand free = solid(Rect(1000, 600, 100, 100), Color4B(0, 255, 0, 255));
        r_->applyClip(free);
        r_->drawQuad(free);
    });
    EXPECT_RGB(designPixel(img, 330, 10), 255, 255, 255);
    EXPECT_RGB(designPixel(img, 630, 350), 255, 255, 255);
    EXPECT_RGB(designPixel(img, 310, 100), 0, 0, 0);
    EXPECT_RGB(designPixel(img, 650, 100), 0, 0, 0);
    EXPECT_RGB(designPixel(img, 500, 370), 0, 0, 0);
    EXPECT_RGB(designPixel(img, 1050, 650), 0, 255, 0);  // after the pops nothing clips
}

// SDL takes an empty clip rectangle as "clipping off": an empty clip must still hide everything.
TEST_P(SdlRendererTest, EmptyClipDrawsNothing)
{
    PixelImage img = frame([&] {
        r_->pushClip(Rect(0, 0, 100, 100));
        r_->pushClip(Rect(500, 500, 100, 100));  // no overlap
        QuadCommand q = solid(Rect(0, 0, 1280, 720), Color4B(255, 255, 255, 255));
        r_->applyClip(q);
        r_->drawQuad(q);
        r_->popClip();
        r_->popClip();
    });
    EXPECT_RGB(designPixel(img, 50, 50), 0, 0, 0);
    EXPECT_RGB(designPixel(img, 640, 360), 0, 0, 0);
}

TEST_P(SdlRendererTest, AlphaAndAdditiveBlending)
{
    PixelImage img = frame([&] {
        r_->drawQuad(solid(Rect(0, 0, 1280, 720), Color4B(200, 0, 0, 255)));
        r_->drawQuad(solid(Rect(0, 0, 400, 720), Color4B(0, 0, 255, 128)));                           // over
        r_->drawQuad(solid(Rect(800, 0, 480, 720), Color4B(0, 120, 0, 255), BlendFunc::additive()));  // adds
        r_->drawQuad(solid(Rect(800, 0, 480, 360), Color4B(0, 120, 0, 128), BlendFunc::additive()));  // adds half
        // A copy replaces what lies beneath, whatever its own alpha.
        r_->drawQuad(solid(Rect(400, 360, 400, 360), Color4B(0, 60, 90, 128), BlendFunc{BlendFunc::ONE, BlendFunc::ZERO}));
    });
    EXPECT_RGB(designPixel(img, 200, 360), 99, 0, 128);
    EXPECT_RGB(designPixel(img, 600, 200), 200, 0, 0);
    EXPECT_RGB(designPixel(img, 600, 600), 0, 60, 90);
    EXPECT_RGB(designPixel(img, 1000, 600), 200, 120, 0);
    EXPECT_RGB(designPixel(img, 1000, 100), 200, 180, 0);
}

TEST_P(SdlRendererTest, TexturesAreTintedAndNotMirrored)
{
    // 2 x 2 texels: top row red, green; bottom row blue, white.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    RefPtr<Texture2D> tex(Texture2D::createWithPixels(2, 2, px));
    ASSERT_TRUE(tex);
    PixelImage img = frame([&] {
        r_->drawQuad(textured(tex.get(), Rect(0, 0, 640, 720)));
        r_->drawQuad(textured(tex.get(), Rect(640, 0, 640, 720), Color4B(255, 128, 0, 255)));
    });
    EXPECT_RGB(designPixel(img, 40, 680), 255, 0, 0);    // top left
    EXPECT_RGB(designPixel(img, 600, 680), 0, 255, 0);   // top right
    EXPECT_RGB(designPixel(img, 40, 40), 0, 0, 255);     // bottom left
    EXPECT_RGB(designPixel(img, 600, 40), 255, 255, 255);
    EXPECT_RGB(designPixel(img, 1240, 40), 255, 128, 0);  // tinted white
    EXPECT_RGB(designPixel(img, 680, 680), 255, 0, 0);    // tinted red keeps red
}

TEST_P(SdlRendererTest, StripsFillTheirTriangles)
{
    StripCommand s;
    Color4B c(0, 0, 255, 255);
    s.vertices = {{Vec2(100, 100), Vec2(), c}, {Vec2(100, 300), Vec2(), c}, {Vec2(500, 100), Vec2(), c}, {Vec2(500, 300), Vec2(), c}};
    PixelImage img = frame([&] { r_->drawStrip(s); });
    EXPECT_RGB(designPixel(img, 120, 280), 0, 0, 255);
    EXPECT_RGB(designPixel(img, 480, 120), 0, 0, 255);
    EXPECT_RGB(designPixel(img, 520, 200), 0, 0, 0);
}

TEST_P(SdlRendererTest, ConsecutiveCommandsWithOneStateShareACall)
{
    RefPtr<Texture2D> a(Texture2D::createWithPixels(1, 1, {255, 255, 255, 255}));
    RefPtr<Texture2D> b(Texture2D::createWithPixels(1, 1, {255, 0, 255, 255}));
    auto count = [&](auto body) {
        frame(body);
        return r_->geometryCallsLastFrame();
    };
    EXPECT_EQ(count([&] { for (int i = 0; i < 300; ++i) r_->drawQuad(textured(a.get(), Rect(float(i), 0, 10, 10))); }), 1);
    EXPECT_EQ(count([&] {
        r_->drawQuad(textured(a.get(), Rect(0, 0, 10, 10)));
        r_->drawQuad(textured(a.get(), Rect(20, 0, 10, 10)));
        r_->drawQuad(textured(b.get(), Rect(40, 0, 10, 10)));  // texture changes
        QuadCommand add = textured(b.get(), Rect(60, 0, 10, 10));
        add.blend = BlendFunc::additive();
        r_->drawQuad(add);  // blend changes
        r_->pushClip(Rect(0, 0, 500, 500));
        QuadCommand clipped = textured(b.get(), Rect(80, 0, 10, 10));
        clipped.blend = BlendFunc::additive();
        r_->applyClip(clipped);
        r_->drawQuad(clipped);  // clip changes
        r_->popClip();
        r_->drawQuad(solid(Rect(0, 0, 5, 5), Color4B(1, 2, 3, 255)));  // solid
        r_->drawQuad(solid(Rect(9, 0, 5, 5), Color4B(1, 2, 3, 255)));
    }), 5);
}

// A texture destroyed during a frame (as game code may) keeps its copy until the next frame starts:
// the frame it was drawn in still shows it, the next one frees the copy.
TEST_P(SdlRendererTest, DestroyedTexturesLeaveTheCacheAtTheNextFrame)
{
    Texture2D* t = Texture2D::createWithPixels(1, 1, {0, 200, 0, 255});
    t->retain();
    AutoreleasePool::instance().drain();
    PixelImage img = frame([&] {
        r_->drawQuad(textured(t, Rect(0, 0, 1280, 720)));
        t->release();
        EXPECT_EQ(r_->cachedTextureCount(), 1u);
    });
    EXPECT_RGB(designPixel(img, 640, 360), 0, 200, 0);
    EXPECT_EQ(r_->cachedTextureCount(), 1u);
    frame([] {});
    EXPECT_EQ(r_->cachedTextureCount(), 0u);
}

// At program end textures may outlive the renderer: their copies went with it, and destroying them
// afterwards touches nothing of it.
TEST_P(SdlRendererTest, TexturesOutlivingTheRendererAreFreedWithoutIt)
{
    const long before = Ref::liveCount();
    Texture2D* t = Texture2D::createWithPixels(1, 1, {255, 255, 255, 255});
    t->retain();
    AutoreleasePool::instance().drain();
    frame([&] { r_->drawQuad(textured(t, Rect(0, 0, 10, 10))); });
    r_.reset();
    t->release();
    EXPECT_EQ(Ref::liveCount(), before);
    r_ = std::make_unique<SdlRenderer>(sdl_);
    frame([] {});
    EXPECT_EQ(r_->cachedTextureCount(), 0u);
}

// After the device lost its textures, every texture is uploaded again and draws as before.
TEST_P(SdlRendererTest, ReloadingDeviceObjectsUploadsTexturesAgain)
{
    RefPtr<Texture2D> tex(Texture2D::createWithPixels(1, 1, {0, 200, 0, 255}));
    auto draw = [&] {
        return frame([&] {
            r_->drawQuad(textured(tex.get(), Rect(0, 0, 640, 720)));
            r_->drawQuad(solid(Rect(640, 0, 640, 720), Color4B(0, 0, 200, 255)));
        });
    };
    draw();
    EXPECT_EQ(r_->cachedTextureCount(), 1u);
    r_->reloadDeviceObjects();
    EXPECT_EQ(r_->cachedTextureCount(), 0u);
    PixelImage img = draw();
    EXPECT_EQ(r_->cachedTextureCount(), 1u);
    EXPECT_RGB(designPixel(img, 300, 360), 0, 200, 0);
    EXPECT_RGB(designPixel(img, 1000, 360), 0, 0, 200);
}

// A picture read from a file lets go of its CPU pixels once uploaded; after the device lost its
// textures it is read from the file again and draws as before. Without the file it draws nothing.
TEST_P(SdlRendererTest, FilePicturesAreUploadedFromTheFileAgainAfterADeviceLoss)
{
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("sdl-renderer-" + std::to_string(::getpid()) + "-" + targetName({GetParam(), 0}) + ".png")).string();
    Image green;
    ASSERT_TRUE(green.initWithPixels(2, 2, std::vector<uint8_t>{0, 200, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255}));
    ASSERT_TRUE(green.saveToPNG(file));
    RefPtr<Texture2D> tex(TextureCache::getInstance()->addImage(file));
    ASSERT_TRUE(tex);
    RefPtr<Texture2D> madeUp(Texture2D::createWithPixels(1, 1, {0, 0, 200, 255}));
    auto draw = [&] {
        return frame([&] {
            r_->drawQuad(textured(tex.get(), Rect(0, 0, 640, 720)));
            r_->drawQuad(textured(madeUp.get(), Rect(640, 0, 640, 720)));
        });
    };
    EXPECT_RGB(designPixel(draw(), 300, 360), 0, 200, 0);
    EXPECT_FALSE(tex->hasPixels());
    EXPECT_TRUE(madeUp->hasPixels());
    r_->reloadDeviceObjects();
    PixelImage again = draw();
    EXPECT_RGB(designPixel(again, 300, 360), 0, 200, 0);
    EXPECT_RGB(designPixel(again, 1000, 360), 0, 0, 200);
    EXPECT_FALSE(tex->hasPixels());

    std::filesystem::remove(file);
    r_->reloadDeviceObjects();
    setLogQuiet(true);
    PixelImage gone = draw();
    setLogQuiet(false);
    EXPECT_RGB(designPixel(gone, 300, 360), 0, 0, 0);
    EXPECT_RGB(designPixel(gone, 1000, 360), 0, 0, 200);
    TextureCache::getInstance()->removeTextureForKey(file);
}

TEST_P(SdlRendererTest, QuarterTurnedPicturesShowTurnedOnEveryRenderer)
{
    // 8 x 8 texels in four colours: red top left, green top right, blue bottom left, white bottom right.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t c[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
            const uint8_t* p = c[(y >= 4) * 2 + (x >= 4)];
            rgba.insert(rgba.end(), p, p + 4);
        }
    RefPtr<Texture2D> tex(Texture2D::createWithPixels(8, 8, rgba));
    // The same picture a quarter turn anticlockwise, twice: by the quad's transform, and as a frame
    // stored on its side (the texture coordinates turned instead).
    QuadCommand byTransform = textured(tex.get(), Rect(0, 0, 200, 200));
    byTransform.transform = AffineTransform{0, 1, -1, 0, 600, 200};
    QuadCommand bySheet = textured(tex.get(), Rect(700, 200, 200, 200));
    const Vec2 uv[4] = {byTransform.uv[0], byTransform.uv[1], byTransform.uv[2], byTransform.uv[3]};
    for (int i = 0; i < 4; ++i) bySheet.uv[i] = uv[(i + 3) % 4];
    const PixelImage img = frame([&] {
        r_->drawQuad(byTransform);
        r_->drawQuad(bySheet);
    });
    for (float left : {400.0f, 700.0f}) {
        SCOPED_TRACE(left);
        EXPECT_RGB(designPixel(img, left + 50, 350), 0, 255, 0);     // top left: was top right
        EXPECT_RGB(designPixel(img, left + 150, 350), 255, 255, 255); // top right: was bottom right
        EXPECT_RGB(designPixel(img, left + 50, 250), 255, 0, 0);     // bottom left: was top left
        EXPECT_RGB(designPixel(img, left + 150, 250), 0, 0, 255);    // bottom right: was bottom left
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlRendererTest,
                         ::testing::Values(Target{"opengl", false}, Target{"opengl", true}, Target{"opengles2", true},
                                           Target{"software", false}),
                         targetName);

} // namespace

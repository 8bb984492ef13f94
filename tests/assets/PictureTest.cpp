// What the game's code relies on in the pictures: sizes, shared animation frames, the ball centre,
// digits within their spacing, card regions, and tracks drawn where the balls roll.
#include "AssetTree.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using assets::format;

engine::SpriteFrame* frame(const std::string& name) { return assets::loadedFrames().spriteFrameByName(name); }

// The RGBA bytes of pixel (x, y) of a frame, y down from the frame's top.
const uint8_t* pixelAt(engine::SpriteFrame* f, int x, int y)
{
    const engine::Rect& r = f->rect();
    const engine::Texture2D* t = f->texture();
    // A frame laid on its side is stored turned a quarter clockwise.
    if (f->isRotated()) std::tie(x, y) = std::make_tuple(int(r.size.width) - 1 - y, x);
    const size_t i = (size_t(r.origin.y + float(y)) * size_t(t->pixelsWide()) + size_t(r.origin.x + float(x))) * 4;
    return &t->pixels()[i];
}

// Straight alpha (0..1).
float alphaAt(engine::SpriteFrame* f, int x, int y) { return float(pixelAt(f, x, y)[3]) / 255.f; }

float lumaAt(engine::SpriteFrame* f, int x, int y)
{
    const uint8_t* p = pixelAt(f, x, y);
    return (0.3f * float(p[0]) + 0.59f * float(p[1]) + 0.11f * float(p[2])) / 255.f;
}

engine::Size sizeOf(const std::string& name)
{
    engine::SpriteFrame* f = frame(name);
    return f ? f->originalSize() : engine::Size();
}

// Mean absolute difference of luminance between two frames of one size.
float difference(const std::string& a, const std::string& b)
{
    engine::SpriteFrame *fa = frame(a), *fb = frame(b);
    const int w = int(fa->originalSize().width), h = int(fa->originalSize().height);
    float sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sum += std::fabs(lumaAt(fa, x, y) - lumaAt(fb, x, y));
    return sum / float(w * h);
}

std::string spinFrame(int colour, int frameNo) { return format(frameNo <= 9 ? "jklmarb%dhd0%d.png" : "jklmarb%dhd%d.png", colour, frameNo); }

TEST(AssetPictures, BallPicturesAre56AcrossWithTheirCentreAt28)
{
    std::vector<std::string> balls{"ydlastballbg.png"};
    for (int c = 1; c <= 7; ++c) {
        for (int f = 1; f <= 48; ++f) balls.push_back(spinFrame(c, f));
        for (const char* k : {"pause", "bomb", "backward", "lightning", "samecolor", "slowdown", "aim", "arrow"})
            balls.push_back(format("jkl%d", c) + k + ".png");
    }
    for (const char* k : {"pause", "bomb", "backward", "goal", "color", "lightning", "samecolor", "slowdown", "aim", "arrow"})
        balls.push_back(std::string("jklsuper") + k + ".png");
    for (const std::string& name : balls) {
        SCOPED_TRACE(name);
        engine::SpriteFrame* f = frame(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->originalSize().width, 56);
        EXPECT_EQ(f->originalSize().height, 56);
        // The disc fills the picture round its middle, where the halo is centred: opaque at (28, 28),
        // clear in the corners, coverage balanced about the middle.
        EXPECT_GT(alphaAt(f, 28, 28), 0.99f);
        EXPECT_LT(alphaAt(f, 1, 1), 0.05f);
        EXPECT_LT(alphaAt(f, 54, 54), 0.05f);
        float sx = 0, sy = 0, sa = 0;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x) {
                const float a = alphaAt(f, x, y);
                sx += a * (float(x) + 0.5f), sy += a * (float(y) + 0.5f), sa += a;
            }
        EXPECT_NEAR(sx / sa, 28, 0.5);
        EXPECT_NEAR(sy / sa, 28, 0.5);
    }
    const engine::Size halo = sizeOf("ydballeffectbg.png");
    EXPECT_GT(halo.width, 56);
    EXPECT_EQ(halo.width, halo.height);
}

// The icon that flares up over a new function ball is shown from five times down to once the 40
// pixels it ends at: its picture is that large already, so nothing is blown up. It is white light
// (the game tints it and adds it), with no dark edge and nothing cut off at its border.
TEST(AssetPictures, AppearingIconsAreLargeSoftWhiteGlows)
{
    for (const char* k : {"pause", "bomb", "backward", "lightning", "samecolor", "slowdown", "aim", "arrow"}) {
        const std::string name = std::string("jkl") + k + ".png";
        SCOPED_TRACE(name);
        engine::SpriteFrame* f = frame(name);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->originalSize().width, 200);
        ASSERT_EQ(f->originalSize().height, 200);
        float darkest = 1, edge = 0, opaque = 0, soft = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const float a = alphaAt(f, x, y);
                if (a > 0.1f) darkest = std::min(darkest, lumaAt(f, x, y));
                if (x == 0 || y == 0 || x == 199 || y == 199) edge = std::max(edge, a);
                opaque += a > 0.9f;
                soft += a > 0.02f && a < 0.5f;
            }
        EXPECT_GT(darkest, 0.95f) << "no dark outline";
        EXPECT_LT(edge, 0.02f) << "the glow fades out inside the picture";
        EXPECT_GT(opaque, 400) << "a solid core the shape reads by";
        EXPECT_GT(soft, opaque) << "wrapped in a soft glow";
    }
}

// 48 frames turn the marking visibly and loop: frame 48 leads back into frame 1 as smoothly as any
// other step.
TEST(AssetPictures, SpinFramesRollAndLoop)
{
    for (int c = 1; c <= 7; ++c) {
        SCOPED_TRACE(c);
        float maxStep = 0;
        for (int f = 1; f < 48; ++f) {
            const float d = difference(spinFrame(c, f), spinFrame(c, f + 1));
            EXPECT_GT(d, 0.002f) << "frames " << f << " and " << f + 1 << " look the same";
            maxStep = std::max(maxStep, d);
        }
        EXPECT_LT(difference(spinFrame(c, 48), spinFrame(c, 1)), maxStep * 1.5f);
        EXPECT_GT(difference(spinFrame(c, 1), spinFrame(c, 13)), maxStep);
    }
}

// Colour-blind players tell the colours apart by their symbols: the resting pictures differ in
// shape, not only in hue (compared as brightness patterns with their mean and spread removed; two
// plain balls under the same shading would measure close to 0).
TEST(AssetPictures, ColoursDifferInShapeNotOnlyInHue)
{
    auto pattern = [](int c) {
        engine::SpriteFrame* f = frame(spinFrame(c, 1));
        std::vector<float> v;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x) v.push_back(lumaAt(f, x, y));
        float mean = 0;
        for (float l : v) mean += l;
        mean /= float(v.size());
        float spread = 0;
        for (float& l : v) l -= mean, spread += l * l;
        spread = std::sqrt(spread / float(v.size()));
        for (float& l : v) l /= spread;
        return v;
    };
    for (int a = 1; a <= 7; ++a)
        for (int b = a + 1; b <= 7; ++b) {
            const std::vector<float> pa = pattern(a), pb = pattern(b);
            float d = 0;
            for (size_t i = 0; i < pa.size(); ++i) d += std::fabs(pa[i] - pb[i]);
            EXPECT_GT(d / float(pa.size()), 0.1f) << "colours " << a << " and " << b;
        }
}

TEST(AssetPictures, AnimationFramesShareTheirSize)
{
    struct Family { const char* pattern; int from, to; int group; };
    std::vector<Family> families;
    for (int c = 1; c <= 7; ++c) families.push_back({"zm%db%d.png", 1, 9, c});
    families.push_back({"ydbomb_%d.png", 1, 6, -1});
    families.push_back({"sbglight%d.png", 1, 6, -1});
    for (const Family& fam : families) {
        auto name = [&](int i) { return fam.group > 0 ? format(fam.pattern, fam.group, i) : format(fam.pattern, i); };
        const engine::Size first = sizeOf(name(fam.from));
        EXPECT_GT(first.width, 0) << name(fam.from);
        for (int i = fam.from + 1; i <= fam.to; ++i) {
            EXPECT_EQ(sizeOf(name(i)).width, first.width) << name(i);
            EXPECT_EQ(sizeOf(name(i)).height, first.height) << name(i);
        }
    }
}

// Digits are laid out at a fixed spacing from their bottom-left corners: each picture must be no
// wider than the spacing and its glyph must not be cut at either side.
TEST(AssetPictures, DigitsFitTheirSpacing)
{
    struct Family { const char* pattern; int spacing; };
    const Family families[] = {{"jklbnum%d.png", 22}, {"jkltarnum%d.png", 32}, {"eglvlnum%d.png", 21}, {"gp%d.png", 21}};
    for (const Family& fam : families) {
        const engine::Size first = sizeOf(format(fam.pattern, 0));
        for (int d = 0; d <= 9; ++d) {
            const std::string name = format(fam.pattern, d);
            SCOPED_TRACE(name);
            engine::SpriteFrame* f = frame(name);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->originalSize().width, first.width);
            EXPECT_EQ(f->originalSize().height, first.height);
            EXPECT_LE(f->originalSize().width, fam.spacing);
            float edge = 0, ink = 0;
            const int w = int(f->originalSize().width), h = int(f->originalSize().height);
            for (int y = 0; y < h; ++y) {
                edge = std::max({edge, alphaAt(f, 0, y), alphaAt(f, w - 1, y)});
                for (int x = 0; x < w; ++x) ink += alphaAt(f, x, y);
            }
            EXPECT_LT(edge, 0.2f);
            EXPECT_GT(ink, float(w * h) * 0.1f);
        }
    }
}

// The theme card is centred at (640, 340) on screen; its tap region, x 429..846 and y 198..486,
// must lie on the picture, close to its edges. A locked card shows its lock picture instead, centred
// at (208, 153) of the card, which must cover the same region. The bonus card (5) is never locked.
TEST(AssetPictures, ThemeCardsFitTheirTapRegionAndLock)
{
    auto covers = [](float left, float right, float bottom, float top) {
        EXPECT_LE(left, 429.f);
        EXPECT_GE(right, 846.f);
        EXPECT_LE(bottom, 198.f);
        EXPECT_GE(top, 486.f);
        EXPECT_LT(429 - left, 12.f);
        EXPECT_LT(right - 846, 12.f);
        EXPECT_LT(198 - bottom, 12.f);
        EXPECT_LT(top - 486, 12.f);
    };
    for (int t = 1; t <= 5; ++t) {
        SCOPED_TRACE(t);
        const engine::Size card = sizeOf(format("jklmodelbg%d.png", t));
        const float left = 640 - card.width / 2, bottom = 340 - card.height / 2;
        covers(left, left + card.width, bottom, bottom + card.height);
        if (t == 1 || t == 5) continue;
        const engine::Size lock = sizeOf(format("jklmodelbg%d_lock.png", t));
        const float lockLeft = left + 208 - lock.width / 2, lockBottom = bottom + 153 - lock.height / 2;
        covers(lockLeft, lockLeft + lock.width, lockBottom, lockBottom + lock.height);
    }
}

TEST(AssetPictures, FullScreenPicturesHaveTheirLayoutSize)
{
    EXPECT_EQ(sizeOf("jklmainpagebg.png").width, 1280);
    EXPECT_EQ(sizeOf("jklmainpagebg.png").height, 720);
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(sizeOf(format("jklmap%d_coverbg.png", t)).width, 960);
        EXPECT_EQ(sizeOf(format("jklmap%d_coverbg.png", t)).height, 540);
        engine::Image floor;
        ASSERT_TRUE(floor.initWithFile(assets::path(format("jklmaps/jklmap%d.jpg", t))));
        EXPECT_EQ(floor.width(), 960);
        EXPECT_EQ(floor.height(), 540);
    }
    // The dimming sheet covers the 800 x 480 panels, and the screen at scale 2.
    engine::Image dim;
    ASSERT_TRUE(dim.initWithFile(assets::path("exit/bgbg.png")));
    EXPECT_GE(dim.width(), 800);
    EXPECT_GE(dim.height(), 480);
    // The top bar spans the screen.
    EXPECT_GE(sizeOf("jkltopmenubg.png").width, 1280);
}

// The turret is drawn over the balls it holds: it must leave the middle ball (at its centre) and
// the loaded ball (78 below the centre at rotation 0) visible.
TEST(AssetPictures, ShooterLeavesItsBallsVisible)
{
    engine::SpriteFrame* f = frame("ballshooter.png");
    ASSERT_NE(f, nullptr);
    const int cx = int(f->originalSize().width) / 2, cy = int(f->originalSize().height) / 2;
    EXPECT_LT(alphaAt(f, cx, cy), 0.05f);
    for (int dy = 60; dy <= 96; dy += 6) EXPECT_LT(alphaAt(f, cx, cy + dy), 0.05f) << dy;
    EXPECT_GT(alphaAt(f, cx + 31, cy), 0.9f); // the ring round the middle ball
    EXPECT_GE(sizeOf("ydlinebg.png").height, 1000);
}

std::vector<engine::Vec2> sampled(const engine::Vec2* controls, int count)
{
    auto* points = new engine::Array<CurvePoint>();
    Bezier::buildPath(controls, count, points);
    std::vector<engine::Vec2> out;
    for (std::size_t i = 0; i < points->count(); ++i) out.push_back((*points)[i]->position);
    points->release();
    return out;
}

// Each level picture (shown at 4/3 over the floor) is opaque all along the level's sampled path,
// dark at its end (the hole), and leaves most of the floor showing.
TEST(AssetPictures, LevelPicturesDrawTheTrackAlongThePath)
{
    for (int level = 1; level <= 48; ++level) {
        SCOPED_TRACE(level);
        const int t = std::min(4, (level - 1) / 10 + 1);
        engine::Image img;
        ASSERT_TRUE(img.initWithFile(assets::path(format("jklmaps/jklmap%dlvl%d.png", t, level - 10 * (t - 1)))));
        ASSERT_EQ(img.width(), 960);
        ASSERT_EQ(img.height(), 540);
        auto px = [&](engine::Vec2 design, int k) {
            const int x = int(design.x * 0.75f), y = int((720 - design.y) * 0.75f);
            return img.pixels()[(size_t(y) * 960 + size_t(x)) * 4 + size_t(k)];
        };
        auto inside = [](engine::Vec2 d) { return d.x >= 4 && d.x <= 1276 && d.y >= 4 && d.y <= 716; };
        const LevelRow& row = levelRow(level);
        const std::vector<engine::Vec2> path = sampled(row.controlPoints, row.controlPointCount);
        ASSERT_FALSE(path.empty());
        int off = 0;
        for (const engine::Vec2& p : path)
            if (inside(p) && px(p, 3) < 230) ++off;
        EXPECT_EQ(off, 0) << "points of the path with no track under them";
        // The hole: under the cave picture where the table places the cave, else at the path's end.
        const engine::Vec2 hole = levelHasCavePlacement(level) ? row.cavePosition : path.back();
        if (inside(hole)) {
            const float luma = 0.3f * float(px(hole, 0)) + 0.59f * float(px(hole, 1)) + 0.11f * float(px(hole, 2));
            EXPECT_LT(luma, 40.f) << "no hole under the cave at (" << hole.x << ", " << hole.y << ")";
        }
        // The track is a band no wider than about 64 pixels (channel and rim) along the path; the
        // holes and at most 14 small pieces of scenery come on top; the rest of the picture is clear.
        double onScreen = 0;
        for (size_t i = 1; i < path.size(); ++i)
            if (inside(path[i])) onScreen += double((path[i] - path[i - 1]).length()) * 0.75;
        size_t opaque = 0;
        for (size_t i = 3; i < img.pixels().size(); i += 4) opaque += img.pixels()[i] > 128;
        EXPECT_LT(double(opaque), onScreen * 64 + 30000);
        EXPECT_GT(double(opaque), onScreen * 30);
    }
    engine::AutoreleasePool::instance().drain();
}

} // namespace

// The generator's sheet packing: a frame may be laid on its side to keep the texture small, and the
// game still draws every frame with exactly the pixels the generator drew.
#include "AssetTree.h"

#include "Generator.h"
#include "Output.h"
#include "Sheet.h"

#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

gen::Frame blank(const std::string& name, int w, int h) { return {name, gen::Canvas(w, h)}; }

// The texels a packed frame occupies, as stored.
struct Region {
    int x, y, w, h;
};
Region regionOf(const gen::PackedFrame& f) { return {f.x, f.y, f.rotated ? f.h : f.w, f.rotated ? f.w : f.h}; }

TEST(SheetPacking, LaysAFrameOnItsSideOnlyWhenTheTextureShrinks)
{
    struct Case {
        const char* what;
        std::vector<gen::Frame> frames;
        int maxHeight;           // the texture is no taller than this; 0: not checked
        std::string turned;      // the one frame laid on its side; empty: none
    };
    std::vector<gen::Frame> lineAndBar{blank("line", 24, 1400), blank("bar", 1298, 118)};
    for (int i = 0; i < 30; ++i) lineAndBar.push_back(blank("d" + std::to_string(i), 22 + i, 40));
    const Case cases[] = {
        {"a long thin frame among short ones", lineAndBar, 400, "line"},
        {"squares only", {blank("a", 200, 200), blank("b", 56, 56), blank("c", 56, 56)}, 0, ""},
        {"one wide frame alone", {blank("cover", 960, 540)}, 544, ""},
        {"frames that pack flat already", {blank("a", 300, 40), blank("b", 200, 40), blank("c", 100, 20)}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gen::PackResult pack = gen::packFrames(c.frames, 1);
        ASSERT_TRUE(pack.ok);
        ASSERT_EQ(pack.frames.size(), c.frames.size());
        if (c.maxHeight) {
            EXPECT_LE(pack.height, c.maxHeight);
        }
        std::vector<Region> placed;
        for (size_t i = 0; i < pack.frames.size(); ++i) {
            const gen::PackedFrame& f = pack.frames[i];
            SCOPED_TRACE(f.name);
            // Listed in the order given, with the picture's own size whichever way it is stored.
            EXPECT_EQ(f.name, c.frames[i].name);
            EXPECT_EQ(f.w, c.frames[i].image.width());
            EXPECT_EQ(f.h, c.frames[i].image.height());
            EXPECT_EQ(f.rotated, f.name == c.turned);
            const Region r = regionOf(f);
            // Inside the texture with the padding pixel all round, and clear of every other frame's.
            EXPECT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.w + 1 <= pack.width && r.y + r.h + 1 <= pack.height);
            for (const Region& o : placed)
                EXPECT_TRUE(r.x + r.w + 1 < o.x || o.x + o.w + 1 < r.x || r.y + r.h + 1 < o.y || o.y + o.h + 1 < r.y);
            placed.push_back(r);
        }
    }
}

// The straight RGBA8 texel a sprite shows at the centre of its picture's pixel (x, y), y down from
// the picture's top: the drawn quad's texture coordinates carried across the pixel grid.
const uint8_t* drawnPixel(const engine::QuadCommand& q, const engine::Texture2D& t, int x, int y)
{
    const float s = (float(x) + 0.5f) / q.local.size.width, u = 1 - (float(y) + 0.5f) / q.local.size.height;
    const engine::Vec2 uv = q.uv[0] * ((1 - s) * (1 - u)) + q.uv[1] * (s * (1 - u)) + q.uv[2] * (s * u) + q.uv[3] * ((1 - s) * u);
    const size_t tx = size_t(std::floor(uv.x * float(t.pixelsWide()))), ty = size_t(std::floor(uv.y * float(t.pixelsHigh())));
    return &t.pixels()[(ty * size_t(t.pixelsWide()) + tx) * 4];
}

// The frames the effect pictures put on the play sheet, the aim line among them, drawn again by
// the generator and compared pixel for pixel with what a sprite of the generated sheet shows.
TEST(SheetPacking, SpritesOfThePlaySheetShowTheGeneratorsPictures)
{
    engine::SpriteFrameCache& cache = assets::loadedFrames();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("marble_sheet_frames_" + std::to_string(::getpid()));
    gen::Output out(root.string());
    std::vector<gen::Job> jobs;
    gen::addEffectJobs(jobs);
    gen::runJobs(jobs, out, 4);
    std::filesystem::remove_all(root);
    const std::vector<gen::Frame> drawn = out.takeFrames()["jklgameplay.plist"];
    ASSERT_FALSE(drawn.empty());
    bool sawAimLine = false;
    for (const gen::Frame& g : drawn) {
        SCOPED_TRACE(g.name);
        engine::SpriteFrame* f = cache.spriteFrameByName(g.name);
        ASSERT_NE(f, nullptr);
        ASSERT_FALSE(f->texture()->pixels().empty());
        if (g.name == "ydlinebg.png") {
            sawAimLine = true;
            // The 1400 pixel line no longer sets the sheet's height.
            EXPECT_LT(f->texture()->pixelsHigh(), g.image.height());
        }
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(f);
        engine::RecordingRenderer r;
        r.beginFrame();
        sprite->visit(r, engine::AffineTransform::identity());
        ASSERT_EQ(r.quads.size(), 1u);
        const engine::QuadCommand& q = r.quads[0];
        ASSERT_EQ(q.local.size, engine::Size(float(g.image.width()), float(g.image.height())));
        const std::vector<uint8_t> want = g.image.toRGBA8();
        int wrong = 0;
        for (int y = 0; y < g.image.height(); ++y)
            for (int x = 0; x < g.image.width(); ++x) {
                const uint8_t* got = drawnPixel(q, *f->texture(), x, y);
                const uint8_t* w = &want[(size_t(y) * size_t(g.image.width()) + size_t(x)) * 4];
                // Clear pixels may keep any colour.
                const bool same = got[3] == w[3] && (w[3] == 0 || std::equal(got, got + 3, w));
                if (!same && wrong++ < 3) ADD_FAILURE() << "pixel " << x << "," << y << " differs";
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(sawAimLine);
    engine::AutoreleasePool::instance().drain();
}

} // namespace

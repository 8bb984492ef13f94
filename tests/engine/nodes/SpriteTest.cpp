/*
 * Checks the quads that sprites hand to the renderer: where their corners land, which texture
 * coordinates they carry, their tint and their order. A test builds textures in memory, puts
 * sprites under a fresh scene and visits it with a recording renderer, so no running director
 * scene or real drawing is needed. Quad corners and texture coordinates share one order:
 * bottom-left, bottom-right, top-right, top-left, with texture v growing downwards. Cases that
 * change or split a picture are compared with a second sprite drawn plainly, not with fixed
 * numbers.
 */
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

Texture2D* makeTexture(int w, int h)
{
    // Four bytes per texel, all 255, give opaque white. Widening w first makes the whole product a
    // size_t.
    return Texture2D::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255));
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink refers to this fixture's list, so it is removed again in TearDown before the
        // list goes away.
        setLogSink([this](const std::string& line) { lines.push_back(line); });
        setLogQuiet(true);
    }
    void TearDown() override
    {
        setLogSink(nullptr);
        setLogQuiet(false);
        Director::getInstance()->reset();
    }
    // Draws one sprite on a scene and returns its quad.
    QuadCommand drawOne(Sprite* s)
    {
        // The sprite becomes a child of this new scene, so it must not have a parent yet; each
        // call needs a sprite of its own.
        Scene* scene = Scene::create();
        scene->addChild(s);
        RecordingRenderer r;
        r.beginFrame();
        scene->visit(r, AffineTransform::identity());
        // A fatal assertion cannot be used in a function that returns a value, so a wrong count is
        // only recorded and an empty result falls back to a default quad.
        EXPECT_EQ(r.quads.size(), 1u);
        return r.quads.empty() ? QuadCommand() : r.quads[0];
    }
    std::vector<std::string> lines;
};

void expectNear(Vec2 a, Vec2 b)
{
    // The tolerance absorbs float rounding from the sine and cosine of the turn.
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(SpriteTest, placedByAnchorRotationAndScale)
{
    // Only two opposite corners are compared. For 90 degrees clockwise an offset (x, y) from the
    // centre becomes (y, -x): the bottom-left offset (-10, -20) turns into (-20, 10), which puts
    // the corner at (80, 210).
    struct Case {
        float rotation, scale;
        Vec2 expectBL, expectTR;
    } cases[] = {
        {0, 1, {90, 180}, {110, 220}},    // 20 x 40 centred on (100, 200)
        {0, 2, {80, 160}, {120, 240}},
        {90, 1, {80, 210}, {120, 190}},   // clockwise: the bottom-left corner swings to the upper left
        {180, 1, {110, 220}, {90, 180}},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(makeTexture(20, 40));
        s->setPosition(100, 200);
        s->setRotation(c.rotation);
        s->setScale(c.scale);
        QuadCommand q = drawOne(s);
        Vec2 corners[4];
        q.corners(corners);
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " scale " << c.scale);
        expectNear(corners[0], c.expectBL);
        expectNear(corners[2], c.expectTR);
    }
}

TEST_F(SpriteTest, tintAndOpacityReachTheQuadButNotChildren)
{
    Sprite* parent = Sprite::createWithTexture(makeTexture(8, 8));
    parent->setColor(Color3B(10, 20, 30));
    parent->setOpacity(128);
    parent->addChild(Sprite::createWithTexture(makeTexture(8, 8)));
    Scene* scene = Scene::create();
    scene->addChild(parent);
    RecordingRenderer r;
    r.beginFrame();
    scene->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.quads.size(), 2u);
    // The parent is drawn before its child, so it is the first quad. Opacity travels as the alpha
    // of the quad's colour.
    EXPECT_EQ(r.quads[0].color, Color4B(10, 20, 30, 128));
    EXPECT_EQ(r.quads[1].color, Color4B(255, 255, 255, 255));
}

TEST_F(SpriteTest, trimmedFrameSitsAtItsOffsetInsideTheUntrimmedBox)
{
    Texture2D* t = makeTexture(64, 64);
    // A 10 x 20 picture trimmed out of 30 x 30, moved 2 right and 3 up from the centre.
    SpriteFrame* f = SpriteFrame::create(t, Rect(4, 8, 10, 20), false, Vec2(2, 3), Size(30, 30));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    QuadCommand q = drawOne(s);
    // The origin is half the trimmed margin plus the offset: (30 - 10) / 2 + 2 = 12 across and (30
    // - 20) / 2 + 3 = 8 up.
    EXPECT_EQ(q.local, Rect(12, 8, 10, 20));
    expectNear(q.uv[3], Vec2(4 / 64.f, 8 / 64.f));   // top-left corner of the region
    expectNear(q.uv[1], Vec2(14 / 64.f, 28 / 64.f)); // bottom-right
}

TEST_F(SpriteTest, rotatedFrameMapsThePictureTopOntoTheRegionRightEdge)
{
    Texture2D* t = makeTexture(64, 64);
    // Stored turned a quarter clockwise: a 10 wide, 20 high picture occupies 20 x 10 texels.
    SpriteFrame* f = SpriteFrame::create(t, Rect(0, 0, 20, 10), true, Vec2(), Size(10, 20));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
    QuadCommand q = drawOne(s);
    // The quad keeps the upright size, 10 x 20, though the region is 20 x 10; the turn is undone
    // purely by which texture corner each quad corner gets.
    EXPECT_EQ(q.local.size, Size(10, 20));
    expectNear(q.uv[3], Vec2(20 / 64.f, 0));         // picture top-left -> region top-right
    expectNear(q.uv[0], Vec2(0, 0));                 // picture bottom-left -> region top-left
}

// A sprite keeps its texture corners from frame to frame: a change of picture or flip after a frame
// was drawn shows in the next one, as on a sprite set up that way from the start.
TEST_F(SpriteTest, pictureAndFlipChangesAfterAFrameShowInTheNextFrame)
{
    Texture2D* sheet = makeTexture(64, 32);
    SpriteFrame* turned = SpriteFrame::create(sheet, Rect(0, 0, 20, 10), true, Vec2(), Size(10, 20));
    Texture2D* other = makeTexture(16, 16);
    struct Case {
        const char* name;
        std::function<void(Sprite*)> change;
    } cases[] = {
        {"flip x", [](Sprite* s) { s->setFlipX(true); }},
        {"flip y", [](Sprite* s) { s->setFlipY(true); }},
        {"texture rect", [](Sprite* s) { s->setTextureRect(Rect(8, 4, 16, 8)); }},
        {"rotated frame", [&](Sprite* s) { s->setDisplayFrame(turned); }},
        {"other texture", [&](Sprite* s) { s->setTexture(other); }},
    };
    // A sprite showing only part of the sheet, built the same way for the changed and the fresh
    // one, so that they differ only in when the change is applied.
    auto halfSheet = [&] {
        Sprite* s = Sprite::createWithTexture(sheet);
        s->setTextureRect(Rect(0, 0, 32, 16));
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = halfSheet();
        Scene* scene = Scene::create();
        scene->addChild(s);
        RecordingRenderer r;
        r.beginFrame();
        scene->visit(r, AffineTransform::identity());
        // Applied between two frames, when the first visit has already made the sprite work out
        // its texture corners.
        c.change(s);
        // Starting a frame drops the commands recorded for the one before, so only the second
        // drawing is left to check.
        r.beginFrame();
        scene->visit(r, AffineTransform::identity());
        ASSERT_EQ(r.quads.size(), 1u);
        Sprite* fresh = halfSheet();
        // Here the change comes before any drawing, so nothing worked out earlier can influence
        // the expected quad.
        c.change(fresh);
        const QuadCommand expected = drawOne(fresh);
        for (int i = 0; i < 4; ++i) {
            // Exact comparison is intended: both sprites should reach these numbers from the same
            // settings.
            EXPECT_EQ(r.quads[0].uv[i].x, expected.uv[i].x) << "corner " << i;
            EXPECT_EQ(r.quads[0].uv[i].y, expected.uv[i].y) << "corner " << i;
        }
        EXPECT_EQ(r.quads[0].texture, expected.texture);
    }
}

// Where a texture coordinate lands on screen when a quad is drawn: the quad's corners are the
// images of its corner coordinates, and both are parallelograms.
Vec2 screenOf(const QuadCommand& q, Vec2 uv)
{
    Vec2 c[4];
    q.corners(c);
    // du and dv are the texture-space edges from the bottom-left corner to its two neighbours, so
    // uv is uv[0] + s * du + t * dv for some s and t.
    const Vec2 du = q.uv[1] - q.uv[0], dv = q.uv[3] - q.uv[0], d = uv - q.uv[0];
    // The region must have an area, or this is zero and the division below fails. Flips only
    // change signs and cancel out.
    const float det = du.x * dv.y - du.y * dv.x;
    // Cramer's rule for s and t. With du (0.5, 0), dv (0, -0.25) and d (0.25, -0.125), det is
    // -0.125 and both come out as 0.5, the middle of the quad.
    const float s = (d.x * dv.y - d.y * dv.x) / det, t = (du.x * d.y - du.y * d.x) / det;
    return c[0] + (c[1] - c[0]) * s + (c[3] - c[0]) * t;
}

TEST_F(SpriteTest, skippingEmptyTilesDrawsPiecesExactlyWhereTheWholePictureWouldShowThem)
{
    // A 40 x 30 picture trimmed out of 50 x 40 at (3, 5) of its sheet; two lit spots, far apart.
    std::vector<uint8_t> px(64 * 64 * 4, 0);
    // Only the alpha byte is set, which is enough to make a texel count as visible. Measured from
    // the region's corner (3, 5) the spots are at (2, 2) and (33, 25), so with 10-texel tiles they
    // fall into the first and the last column.
    for (auto [x, y] : {std::pair{5, 7}, std::pair{36, 30}}) px[(std::size_t(y) * 64 + x) * 4 + 3] = 200;
    Texture2D* t = Texture2D::createWithPixels(64, 64, px);
    SpriteFrame* f = SpriteFrame::create(t, Rect(3, 5, 40, 30), false, Vec2(2, -1), Size(50, 40));
    struct Case {
        bool flipX, flipY;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "flip x " << c.flipX << ", flip y " << c.flipY);
        // A tile size of 0 leaves skipping off and gives the reference quad. The turn and the
        // uneven scale make a piece that is misplaced along either axis show up in the corner
        // comparison.
        auto draw = [&](int tile) {
            Sprite* s = Sprite::createWithSpriteFrame(f);
            s->setSkipEmptyTiles(tile);
            s->setFlipX(c.flipX);
            s->setFlipY(c.flipY);
            s->setPosition(300, 200);
            s->setRotation(30);
            s->setScale(4.0f / 3.0f);
            Scene* scene = Scene::create();
            scene->addChild(s);
            RecordingRenderer r;
            r.beginFrame();
            scene->visit(r, AffineTransform::identity());
            return r.quads;
        };
        const std::vector<QuadCommand> whole = draw(0), pieces = draw(10);
        ASSERT_EQ(whole.size(), 1u);
        ASSERT_EQ(pieces.size(), 2u);  // one tile around each spot
        // The pieces come from a packed texture of their own (32 texels wide: two tiles and the
        // texels around them); in it each piece's texels sit shifted along x only.
        const std::vector<Rect>* placed = nullptr;
        // The frame gives out the same packed texture the sprites drew with, as the texture check
        // below relies on. The second argument receives the pieces' rectangles inside it.
        const Texture2D* packed = f->packedPieces(10, &placed);
        ASSERT_NE(packed, nullptr);
        EXPECT_EQ(packed->pixelsWide(), 32);
        EXPECT_EQ(packed->pixelsHigh(), 64);
        // Runs parallel to the placed list: entry k here is where piece k came from in the sheet.
        const std::vector<Rect>& inSheet = *f->visiblePieces(10);
        float area = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const QuadCommand& p = pieces[k];
            EXPECT_EQ(p.texture, packed);
            area += p.local.size.width * p.local.size.height;
            Vec2 corners[4];
            p.corners(corners);
            for (int i = 0; i < 4; ++i) {
                // Back to the sheet's texture: the piece's shift undone.
                Vec2 texel(p.uv[i].x * 32, p.uv[i].y * 64);
                // Finds the piece a corner belongs to. The search stops at the last entry, so the
                // index stays valid even when no rectangle matches.
                std::size_t at = 0;
                while (at + 1 < placed->size() && !(*placed)[at].containsPoint(texel)) ++at;
                // Packing moves a piece sideways only, so its rows still agree with the sheet and
                // y needs no correction.
                texel.x += inSheet[at].minX() - (*placed)[at].minX();
                expectNear(corners[i], screenOf(whole[0], Vec2(texel.x / 64, texel.y / 64)));
            }
        }
        // Areas are in local units, before the sprite's scale: two tiles of 10 x 10 give 200,
        // against 1200 for the whole picture.
        EXPECT_FLOAT_EQ(area, 2 * 10 * 10);
    }
}

TEST_F(SpriteTest, skippingEmptyTilesDrawsARotatedFrameOrAPlainTextureWhole)
{
    // Every texel is transparent, so if skipping were applied here nothing would be drawn. The
    // real check is the one-quad expectation inside drawOne().
    Texture2D* t = Texture2D::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0));
    Sprite* rotated = Sprite::createWithSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 40, 20), true));
    rotated->setSkipEmptyTiles(10);
    drawOne(rotated);
    Sprite* plain = Sprite::createWithTexture(t);
    plain->setSkipEmptyTiles(10);
    drawOne(plain);
}

TEST_F(SpriteTest, skippingEmptyTilesOfAnInvisiblePictureDrawsNothing)
{
    Texture2D* t = Texture2D::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0));
    Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 64, 64)));
    s->setSkipEmptyTiles(16);
    // drawOne() expects exactly one quad, so the scene is visited by hand here.
    Scene* scene = Scene::create();
    scene->addChild(s);
    RecordingRenderer r;
    r.beginFrame();
    scene->visit(r, AffineTransform::identity());
    EXPECT_TRUE(r.quads.empty());
}

TEST_F(SpriteTest, missingPictureOrFrameGivesAnEmptySpriteAndOneLogLine)
{
    for (std::string name : {"no/such/picture.png", "nosuchframe.png"}) {
        lines.clear();
        // The slash decides the route: a path is loaded as a picture file, a bare name is looked
        // up as a sprite frame.
        Sprite* s = name.find('/') != std::string::npos ? Sprite::create(name) : Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isEmpty());
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        // Stops the test on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        Scene* scene = Scene::create();
        scene->addChild(s);
        RecordingRenderer r;
        scene->visit(r, AffineTransform::identity());
        EXPECT_TRUE(r.quads.empty());
    }
}

TEST_F(SpriteTest, childrenDrawByZOrderWithTiesInInsertionOrder)
{
    Scene* scene = Scene::create();
    std::vector<Sprite*> sprites;
    const int z[] = {5, -1, 5, 0, -1};
    for (int i = 0; i < 5; ++i) {
        // The width, 1 to 5, marks the order of insertion and can be read back from the quads.
        sprites.push_back(Sprite::createWithTexture(makeTexture(1 + i, 1)));
        scene->addChild(sprites.back(), z[i]);
    }
    RecordingRenderer r;
    scene->visit(r, AffineTransform::identity());
    std::vector<float> widths;
    for (auto& q : r.quads) widths.push_back(q.local.size.width);
    // By z the sprites run -1 (widths 2, 5), 0 (width 4), 5 (widths 1, 3); inside each group the
    // earlier child comes first.
    EXPECT_EQ(widths, (std::vector<float>{2, 5, 4, 1, 3}));
}

} // namespace

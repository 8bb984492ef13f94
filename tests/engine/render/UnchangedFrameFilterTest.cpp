/*
 * Checks a renderer that sits in front of another one and passes a frame on only if it differs
 * from the last one sent. The tests draw small frames into the filter and look at two things: what
 * the filter says about the last frame, and what the recording renderer behind it received. A
 * frame has to run from beginFrame to endFrame before either can be asked, since only a complete
 * frame can be compared.
 */
#include "engine/render/UnchangedFrameFilter.h"

#include "TestQuads.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// One frame: a solid quad, a strip and a clipped quad, each changeable by a test row.
struct Scene {
    QuadCommand quad = testquads::solid(Rect(10, 20, 30, 40), Color4B(200, 10, 10, 255));
    StripCommand strip;
    QuadCommand clipped = testquads::solid(Rect(100, 100, 50, 50), Color4B(0, 0, 255, 128));
    Scene()
    {
        // The vertices zigzag through (0, 0), (10, 10), (20, 0) and (30, 10).
        for (int i = 0; i < 4; ++i) strip.vertices.push_back(Vertex{Vec2(float(i * 10), float(i % 2) * 10), Vec2(0, 0), Color4B()});
        clipped.clipped = true;
        // Cuts the quad, which spans 100 to 150 on both axes, down to its first 20 units each way.
        clipped.clip = Rect(0, 0, 120, 120);
    }
    void draw(Renderer& r) const
    {
        r.beginFrame();
        r.drawQuad(quad);
        r.drawStrip(strip);
        r.drawQuad(clipped);
        r.endFrame();
    }
};

TEST(UnchangedFrameFilterTest, aFrameLikeTheLastSentIsHeldBackAndAnyChangeGoesThroughInOrder)
{
    struct Row {
        std::string what;
        std::function<void(Scene&)> change;
    };
    // Each row alters one property and leaves the rest equal, so a property left out of the
    // comparison fails under its own name. Steps are kept small, such as alpha 255 to 254.
    const Row rows[] = {
        {"moved", [](Scene& s) { s.quad.transform.tx += 0.5f; }},
        {"turned", [](Scene& s) { s.quad.transform.b = 0.1f; }},
        {"resized", [](Scene& s) { s.quad.local.size.width += 1; }},
        {"recoloured", [](Scene& s) { s.quad.color.a = 254; }},
        {"other texture coordinates", [](Scene& s) { s.quad.uv[2].x = 0.25f; }},
        {"other blending", [](Scene& s) { s.quad.blend = BlendFunc::additive(); }},
        {"a strip vertex moved", [](Scene& s) { s.strip.vertices[2].position.y += 1; }},
        {"a strip vertex recoloured", [](Scene& s) { s.strip.vertices[3].color.g = 0; }},
        {"a strip longer", [](Scene& s) { s.strip.vertices.push_back(s.strip.vertices.back()); }},
        {"other clip", [](Scene& s) { s.clipped.clip.size.width = 100; }},
        {"clip off", [](Scene& s) { s.clipped.clipped = false; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // New objects for every row: the filter must have no earlier frame, so that the first
        // drawing is sure to go through.
        RecordingRenderer target;
        UnchangedFrameFilter filter(&target);
        Scene scene;
        scene.draw(filter);
        EXPECT_TRUE(filter.sentLastFrame());
        scene.draw(filter);
        EXPECT_FALSE(filter.sentLastFrame());
        // The held frame does not reach the target at all, not even as an empty one.
        EXPECT_EQ(target.frames, 1);

        row.change(scene);
        scene.draw(filter);
        EXPECT_TRUE(filter.sentLastFrame());
        ASSERT_EQ(target.frames, 2);
        // The target holds the latest frame only, and a single change resends all three commands,
        // not just the altered one.
        ASSERT_EQ(target.order.size(), 3u);
        EXPECT_EQ(target.order[0].kind, RecordingRenderer::Entry::Quad);
        EXPECT_EQ(target.order[1].kind, RecordingRenderer::Entry::Strip);
        EXPECT_EQ(target.quads[0].transform.tx, scene.quad.transform.tx);
        EXPECT_EQ(target.quads[0].color, scene.quad.color);
        EXPECT_EQ(target.strips[0].vertices.size(), scene.strip.vertices.size());
        EXPECT_EQ(target.quads[1].clipped, scene.clipped.clipped);
    }
}

TEST(UnchangedFrameFilterTest, anOutputThatLostItsPictureGetsTheSameFrameAgain)
{
    RecordingRenderer target;
    UnchangedFrameFilter filter(&target);
    Scene scene;
    scene.draw(filter);
    // Both this and reloading device objects make the filter forget what it sent, but for one
    // frame only: the fourth, equal drawing is held back again, which leaves three sent.
    filter.invalidate();
    scene.draw(filter);
    EXPECT_TRUE(filter.sentLastFrame());
    filter.reloadDeviceObjects();
    scene.draw(filter);
    EXPECT_TRUE(filter.sentLastFrame());
    scene.draw(filter);
    EXPECT_FALSE(filter.sentLastFrame());
    EXPECT_EQ(target.frames, 3);
}

TEST(UnchangedFrameFilterTest, anotherTextureWithTheSameGeometryIsAChange)
{
    // Same size and same pixels, so only the texture's identity tells the two frames apart.
    Texture2D* a = Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
    Texture2D* b = Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
    // Keeps both textures alive up to the pointer comparison at the end; the releases below
    // balance this.
    a->retain();
    b->retain();
    RecordingRenderer target;
    UnchangedFrameFilter filter(&target);
    // The first frame is sent, the second is held back as equal, the third goes through because of
    // its texture: two in all.
    for (Texture2D* t : {a, a, b}) {
        filter.beginFrame();
        filter.drawQuad(testquads::textured(t, Rect(0, 0, 10, 10)));
        filter.endFrame();
    }
    EXPECT_EQ(target.frames, 2);
    ASSERT_EQ(target.quads.size(), 1u);
    EXPECT_EQ(target.quads[0].texture, b);
    a->release();
    b->release();
}

} // namespace

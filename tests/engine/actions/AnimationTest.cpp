/*
 * Checks that an Animation keeps its frames, timing and loop count, can be filled from arrays,
 * cached names and picture files, holds its frames alive, and can be stored by name in a shared
 * cache. SetUp loads a small strip picture as a texture, and frames() cuts it into 10-pixel
 * squares that the tests feed to the animations. Checks on logging read the lines gathered by the
 * base fixture. Checks on reference counts drain the autorelease pool first, because newly created
 * objects are still held by the pool until then.
 */
#include "engine/resources/ResourceFixture.h"

using engine::Animation;
using engine::AnimationCache;
using engine::Rect;
using engine::SpriteFrame;

namespace {

class AnimationTest : public restest::ResourceTest {
protected:
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        // 90 by 10 pixels hold nine frames side by side, the largest number asked for below. The
        // file has to be written before addImage looks it up.
        write("strip.png", restest::solidPNG(90, 10));
        texture_ = engine::TextureCache::getInstance()->addImage("strip.png");
        ASSERT_NE(texture_, nullptr);
    }
    // Frame i covers x from 10 * i to 10 * i + 10, so i = 8 ends exactly at the right edge, 90.
    // The frames belong to the autorelease pool, so something else must hold them if they are to
    // outlive a drain.
    std::vector<SpriteFrame*> frames(int n)
    {
        std::vector<SpriteFrame*> out;
        for (int i = 0; i < n; ++i) out.push_back(SpriteFrame::create(texture_, Rect(float(i * 10), 0, 10, 10)));
        return out;
    }
    engine::Texture2D* texture_ = nullptr;
};

TEST_F(AnimationTest, KeepsFramesInOrderWithDelayAndLoops)
{
    // One pass lasts frames times delay, and the total multiplies that by the loops: 6 * 0.015 =
    // 0.09, times 11 gives 0.99.
    const struct { int frames; float delay; unsigned loops; unsigned expectLoops; float duration; float total; } cases[] = {
        {9, 0.04f, 1, 1, 0.36f, 0.36f},   // an explosion
        {6, 0.015f, 11, 11, 0.09f, 0.99f}, // a flash repeated
        {3, 0.1f, 0, 1, 0.3f, 0.3f},       // no loops still plays once
        {2, -1.0f, 2, 2, 0.0f, 0.0f},      // a negative delay is no delay
        {0, 0.5f, 1, 1, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const auto list = frames(c.frames);
        Animation* a = Animation::createWithSpriteFrames(list, c.delay, c.loops);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->frames(), list);
        EXPECT_EQ(a->loops(), c.expectLoops);
        EXPECT_FLOAT_EQ(a->duration(), c.duration);
        EXPECT_FLOAT_EQ(a->totalDuration(), c.total);
    }
    Animation* a = Animation::createWithSpriteFrames(frames(2), 0.1f);
    EXPECT_EQ(a->loops(), 1u);
    EXPECT_FALSE(a->restoreOriginalFrame());
}

TEST_F(AnimationTest, TakesFramesFromArraysNamesAndFiles)
{
    auto* arr = engine::Array<SpriteFrame>::create();
    for (SpriteFrame* f : frames(3)) arr->addObject(f);
    Animation* a = Animation::createWithSpriteFrames(arr, 0.2f);
    EXPECT_EQ(a->frameCount(), 3u);
    EXPECT_EQ(a->frames()[2], arr->objectAtIndex(2));

    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frames(1)[0], "zm1b1.png");
    Animation* b = Animation::create();
    // A null frame is skipped without a log line: the count of 2 below comes from the two
    // additions that follow.
    b->addSpriteFrame(nullptr);
    EXPECT_TRUE(b->addSpriteFrameWithFrameName("zm1b1.png"));
    EXPECT_TRUE(b->addSpriteFrameWithFileName("strip.png"));
    ASSERT_EQ(b->frameCount(), 2u);
    EXPECT_EQ(b->frames()[1]->rect(), Rect(0, 0, 90, 10)); // the whole picture
    EXPECT_TRUE(lines.empty()) << allLines();

    // A failed lookup returns false, leaves the frame list as it was and logs one line with the
    // missing name, so two failures give two lines.
    EXPECT_FALSE(b->addSpriteFrameWithFrameName("zm1b9.png"));
    EXPECT_FALSE(b->addSpriteFrameWithFileName("nofile.png"));
    EXPECT_EQ(b->frameCount(), 2u);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(linesNaming("zm1b9.png"), 1);
    EXPECT_EQ(linesNaming("nofile.png"), 1);
}

TEST_F(AnimationTest, HoldsItsFramesUntilItGoes)
{
    const long before = engine::Ref::liveCount();
    Animation* a = Animation::createWithSpriteFrames(frames(4), 0.1f);
    a->retain();
    engine::AutoreleasePool::instance().drain();
    // Four frames and the animation make five. The retain carries the animation over the drain,
    // which drops the pool's references.
    EXPECT_EQ(engine::Ref::liveCount(), before + 5); // the frames live on inside the animation
    a->release();
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(AnimationTest, CacheStoresAnimationsByName)
{
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* a = Animation::createWithSpriteFrames(frames(2), 0.1f);
    Animation* b = Animation::createWithSpriteFrames(frames(3), 0.1f);
    cache->addAnimation(a, "spin");
    EXPECT_EQ(cache->animationByName("spin"), a);
    cache->addAnimation(b, "spin");
    EXPECT_EQ(cache->animationByName("spin"), b);
    EXPECT_EQ(cache->count(), 1u);
    // Once the pool's share is gone, the single reference left on b is the cache's.
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(b->referenceCount(), 1u);

    EXPECT_EQ(cache->animationByName("explode"), nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(linesNaming("\"explode\""), 1);

    cache->removeAnimationByName("spin");
    EXPECT_EQ(cache->count(), 0u);
    cache->addAnimation(Animation::create(), "x");
    cache->removeAllAnimations();
    EXPECT_EQ(cache->count(), 0u);
}

} // namespace

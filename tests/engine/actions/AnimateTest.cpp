// The frame-animation action: which frame shows when, what stays at the end.
#include "engine/nodes/StageFixture.h"

#include "engine/actions/Animate.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"

#include <vector>

namespace {

class AnimateTest : public enginetest::StageFixture {
protected:
    // Makes n frames from one strip of 4 x 4 cells. The strip has 16 * n pixels of 4 bytes, 192
    // bytes for three frames. All pixels are equal, so frames differ only by their rectangle,
    // which starts at x = 4 * i.
    std::vector<engine::SpriteFrame*> frames(int n)
    {
        engine::Texture2D* tex = engine::Texture2D::createWithPixels(4 * n, 4, std::vector<uint8_t>(std::size_t(16 * n * 4), 255));
        std::vector<engine::SpriteFrame*> out;
        for (int i = 0; i < n; ++i) out.push_back(engine::SpriteFrame::create(tex, engine::Rect(float(4 * i), 0, 4, 4)));
        return out;
    }
    // Index of the shown frame in list, or -1.
    static int shown(const engine::Sprite* s, const std::vector<engine::SpriteFrame*>& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (s->isFrameDisplayed(list[i])) return int(i);
        return -1;
    }
};

TEST_F(AnimateTest, FramesFollowTheDelayAndTheLastStays)
{
    const auto list = frames(3);
    engine::Sprite* s = engine::Sprite::create();
    scene->addChild(s);
    auto* a = engine::Animate::create(engine::Animation::createWithSpriteFrames(list, 0.1f, 2));
    ASSERT_NE(a, nullptr);
    // Three frames of 0.1 s, played twice.
    EXPECT_FLOAT_EQ(a->getDuration(), 0.6f);
    s->runAction(a);
    // The steps add up to 0.05, 0.11, 0.21, 0.31, 0.51 and 0.71 s. At 0.31 the second round has
    // begun, so frame 0 is back; 0.51 lies in the sixth slot, frame 2; 0.71 is past the end and
    // frame 2 stays.
    const struct {
        float dt;
        int frame;
    } timeline[] = {{0.05f, 0}, {0.06f, 1}, {0.1f, 2}, {0.1f, 0}, {0.2f, 2}, {0.2f, 2}};
    for (const auto& t : timeline) {
        step(t.dt);
        EXPECT_EQ(shown(s, list), t.frame) << "after a step of " << t.dt;
    }
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked)
{
    const auto list = frames(3);
    // The sprite starts with a frame that is not part of the animation, so seeing it again at the
    // end can only come from the restore.
    engine::Sprite* s = engine::Sprite::createWithSpriteFrame(list[2]);
    scene->addChild(s);
    engine::Animation* anim = engine::Animation::createWithSpriteFrames({list[0], list[1]}, 0.1f);
    anim->setRestoreOriginalFrame(true);
    s->runAction(engine::Animate::create(anim));
    step(0.15f);
    EXPECT_EQ(shown(s, list), 1);
    // 0.25 s in all, beyond the 0.2 s the two frames last.
    step(0.1f);
    EXPECT_EQ(shown(s, list), 2);
}

TEST_F(AnimateTest, NothingToPlay)
{
    EXPECT_EQ(engine::Animate::create(nullptr), nullptr);
    engine::Sprite* s = engine::Sprite::create();
    scene->addChild(s);
    // Unlike null, an animation without frames gives an action that can be run; it ends on its
    // first step and sets no frame.
    s->runAction(engine::Animate::create(engine::Animation::create()));
    step();
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
    EXPECT_EQ(s->displayFrame(), nullptr);
}

} // namespace

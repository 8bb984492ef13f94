// Scroll view: dragging, deceleration and bounds, animated offsets, clipping and delegate calls.
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

struct CountingDelegate : ScrollViewDelegate {
    int scrolls = 0, zooms = 0;
    std::function<void(ScrollView*)> onScroll;
    void scrollViewDidScroll(ScrollView* v) override
    {
        ++scrolls;
        // The count is raised first, so it is right even if onScroll moves the view and this
        // method is entered again.
        if (onScroll) onScroll(v);
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
};

// A 400 x 300 view at (100, 100) over a 1000 x 900 container, starting in the middle of it.
class ScrollViewTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;
    // The offset is the container's position in the view and rests between (400 - 1000, 300 - 900)
    // = (-600, -600) and (0, 0). From here x can grow by 200 or fall by 400, and y has 300 either
    // way.
    const Vec2 kStart{-200, -300};
    const Vec2 kInside{300, 250};  // a point inside the view, in design units

    void SetUp() override
    {
        Director* d = Director::getInstance();
        d->setRenderer(&renderer_);
        scene_ = Scene::create();
        d->runWithScene(scene_);
        d->step(kDt);
        view_ = ScrollView::create(Size(400, 300));
        view_->setContainerSize(Size(1000, 900));
        view_->setPosition(Vec2(100, 100));
        view_->setContentOffset(kStart);
        view_->setDelegate(&delegate_);
        scene_->addChild(view_);
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        // The renderer belongs to the fixture, so the director must not keep its address beyond
        // this point.
        Director::getInstance()->setRenderer(nullptr);
    }
    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->step(kDt);
    }
    static TouchDispatcher* td() { return Director::getInstance()->getTouchDispatcher(); }
    // Drags from kInside by `per` each move, `moves` times, and lets go.
    void fling(Vec2 per, int moves)
    {
        Vec2 p = kInside;
        td()->touchBegan(1, p);
        // The events arrive without a frame in between. p advances inside the call, so each event
        // lies one step further and the release comes at the last point: five moves of (60, 0) end
        // 300 to the right.
        for (int i = 0; i < moves; ++i) td()->touchMoved(1, p += per);
        td()->touchEnded(1, p);
    }
    // Steps until the view is still (at most `limit` frames); returns the frames it took.
    int settle(const std::function<void()>& eachFrame = nullptr, int limit = 1000)
    {
        // A view that does not come to rest gives back the limit, which is why callers compare the
        // result with 1000. eachFrame runs after the step, so it sees that frame's offset.
        int frames = 0;
        while ((view_->isDecelerating() || view_->isAnimating()) && frames < limit) {
            step();
            ++frames;
            if (eachFrame) eachFrame();
        }
        return frames;
    }
    static bool within(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }

    RecordingRenderer renderer_;
    Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    CountingDelegate delegate_;
};

// --- dragging -------------------------------------------------------------------------------------

struct DragCase {
    ScrollView::Direction direction;
    Vec2 expectedMove;  // for a finger move of (-30, -50)
};

class ScrollViewDrag : public ScrollViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollViewDrag, MovesTheContainerAlongItsDirection)
{
    view_->setDirection(GetParam().direction);
    delegate_.scrolls = 0;
    td()->touchBegan(1, kInside);
    EXPECT_TRUE(view_->isDragging());
    EXPECT_FALSE(view_->isTouchMoved());
    td()->touchMoved(1, kInside + Vec2(-30, -50));
    EXPECT_TRUE(view_->isTouchMoved());
    EXPECT_EQ(view_->getContentOffset(), kStart + GetParam().expectedMove);
    EXPECT_EQ(view_->getContainer()->getPosition(), view_->getContentOffset());
    EXPECT_EQ(delegate_.scrolls, 1);
    td()->touchCancelled(1, kInside);
    EXPECT_FALSE(view_->isDragging());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollViewDrag,
                         ::testing::Values(DragCase{ScrollView::Direction::Horizontal, Vec2(-30, 0)},
                                           DragCase{ScrollView::Direction::Vertical, Vec2(0, -50)},
                                           DragCase{ScrollView::Direction::Both, Vec2(-30, -50)}));

TEST_F(ScrollViewTest, DragIsMeasuredInTheViewsOwnUnits)
{
    // A panel stretched 2x: a finger move of 60 design units is 30 units of the panel.
    scene_->removeChild(view_);
    Layer* panel = Layer::create();
    // With no size, the anchor point falls on the panel's origin, so the panel stretches away from
    // (0, 0) and the view in it covers 800 x 600 design units. The finger goes from y 100 to 40,
    // and -60 / 2 = -30.
    panel->setContentSize(Size());
    panel->setScale(2);
    scene_->addChild(panel);
    view_ = ScrollView::create(Size(400, 300));
    view_->setContainerSize(Size(1000, 900));
    view_->setContentOffset(kStart);
    panel->addChild(view_);
    td()->touchBegan(1, Vec2(100, 100));
    td()->touchMoved(1, Vec2(100, 40));
    EXPECT_EQ(view_->getContentOffset(), kStart + Vec2(0, -30));
}

struct ClaimCase {
    const char* what;
    Vec2 touch;
    bool touchEnabled, visible, claimed;
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.what; }

class ScrollViewClaim : public ScrollViewTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ScrollViewClaim, TakesOnlyTouchesInsideAShownEnabledView)
{
    const ClaimCase& c = GetParam();
    view_->setTouchEnabled(c.touchEnabled);
    view_->setVisible(c.visible);
    td()->touchBegan(1, c.touch);
    td()->touchMoved(1, c.touch + Vec2(0, 40));
    EXPECT_EQ(view_->isDragging(), c.claimed) << c.what;
    EXPECT_EQ(view_->getContentOffset(), c.claimed ? kStart + Vec2(0, 40) : kStart) << c.what;
}

// The view's far corner is (100 + 400, 100 + 300) = (500, 400) and edges count, so 501 is the
// first whole unit outside. A refused touch must leave the offset alone although its move is sent
// too.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollViewClaim,
                         ::testing::Values(ClaimCase{"inside", Vec2(300, 250), true, true, true},
                                           ClaimCase{"on the edge", Vec2(500, 400), true, true, true},
                                           ClaimCase{"outside", Vec2(501, 250), true, true, false},
                                           ClaimCase{"touch off", Vec2(300, 250), false, true, false},
                                           ClaimCase{"hidden", Vec2(300, 250), true, false, false}));

TEST_F(ScrollViewTest, DoesNotSwallowSoItemsInsideStillSeeTheTouch)
{
    struct Behind : Layer {
        int began = 0;
        bool touchBegan(Touch*) override { return ++began > 0; }
    };
    auto* behind = new Behind;
    behind->init();
    behind->setTouchTargeted(TouchDispatcher::kMenuPriority, true);
    behind->setTouchEnabled(true);
    scene_->addChild(behind);
    behind->release();
    // Puts the view ahead of the layer, which swallows. If the view swallowed as well, the layer
    // would see nothing; if the layer came first, the view would not start a drag.
    view_->setTouchPriority(-99999);
    td()->touchBegan(1, kInside);
    EXPECT_TRUE(view_->isDragging());
    EXPECT_EQ(behind->began, 1);
    EXPECT_EQ(view_->getTouchPriority(), -99999);
}

// --- deceleration and bounds --------------------------------------------------------------------------

struct FlingCase {
    const char* what;
    bool bounceable;
    Vec2 per;  // finger move per event, 5 events
};

void PrintTo(const FlingCase& c, std::ostream* os) { *os << c.what; }

class ScrollViewFling : public ScrollViewTest, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(ScrollViewFling, DecelerationEndsAndStaysWithinBounds)
{
    const FlingCase& c = GetParam();
    view_->setBounceable(c.bounceable);
    const Vec2 lo = view_->getMinContainerOffset(), hi = view_->getMaxContainerOffset();
    EXPECT_EQ(lo, Vec2(-600, -600));
    // While moving, a bouncing view may pass the limits by this share of its size, but the final
    // offset has to be inside them again.
    const Vec2 margin(400 * ScrollView::kBounceFraction, 300 * ScrollView::kBounceFraction);
    fling(c.per, 5);
    EXPECT_TRUE(view_->isDecelerating()) << c.what;
    bool keptBounds = true;
    const int frames = settle([&] {
        const Vec2 o = view_->getContentOffset();
        keptBounds &= c.bounceable ? within(o, lo - margin, hi + margin) : within(o, lo, hi);
    });
    EXPECT_LT(frames, 1000) << c.what << ": never came to rest";
    EXPECT_TRUE(keptBounds) << c.what;
    EXPECT_TRUE(within(view_->getContentOffset(), lo, hi)) << c.what;
    const int scrolls = delegate_.scrolls;
    step(30);
    EXPECT_EQ(delegate_.scrolls, scrolls) << c.what << ": no calls once at rest";
}

// From (-200, -300), five moves of (60, 0) ask for x = 100, past the limit of 0 before the finger
// even lifts. (0, 80) does the same for y, -300 + 400 = 100. The gentle case lets go at (-220,
// -285), well inside.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollViewFling,
                         ::testing::Values(FlingCase{"gentle fling inside", true, Vec2(-4, 3)},
                                           FlingCase{"hard fling past the left end, bouncing", true, Vec2(60, 0)},
                                           FlingCase{"hard fling past the bottom, bouncing", true, Vec2(0, 80)},
                                           FlingCase{"hard fling past the corner, not bouncing", false, Vec2(-70, -70)}));

TEST_F(ScrollViewTest, FlingTravelGrowsWithTheScrollDistance)
{
    // A view that multiplies the last move by 4 on release scrolls about four times as far.
    auto travel = [&](float factor) {
        // The range runs from 300 - 100000 = -99700 to 0. Starting at -50000 leaves nearly 50000
        // units each way, which keeps the bounds out of the measurement.
        view_->setContainerSize(Size(1000, 100000));
        view_->setContentOffset(Vec2(0, -50000));
        view_->setDirection(ScrollView::Direction::Vertical);
        td()->touchBegan(1, kInside);
        td()->touchMoved(1, kInside + Vec2(0, 10));
        // Has to come between the last move, which sets the distance, and the release, which
        // starts the fling from it.
        view_->setScrollDistance(view_->getScrollDistance() * factor);
        td()->touchEnded(1, kInside + Vec2(0, 10));
        const float from = view_->getContentOffset().y;
        settle();
        return view_->getContentOffset().y - from;
    };
    const float plain = travel(1), fourfold = travel(4);
    EXPECT_GT(plain, 100);
    EXPECT_NEAR(fourfold / plain, 4.0f, 0.5f);
}

TEST_F(ScrollViewTest, NewTouchStopsTheDeceleration)
{
    fling(Vec2(-20, 0), 3);
    step(5);
    td()->touchBegan(2, kInside);
    EXPECT_FALSE(view_->isDecelerating());
    const Vec2 held = view_->getContentOffset();
    step(10);
    EXPECT_EQ(view_->getContentOffset(), held);
}

TEST_F(ScrollViewTest, DelegateThatClampsTheOffsetStillLetsTheFlingEnd)
{
    // The list clamps itself between two offsets from inside the scroll callback.
    delegate_.onScroll = [](ScrollView* v) {
        // Setting the offset may lead back into this callback, but the clamped value meets neither
        // condition, so the recursion ends there.
        Vec2 o = v->getContentOffset();
        if (o.y < -440) v->setContentOffset(Vec2(o.x, -440));
        if (o.y > 0) v->setContentOffset(Vec2(o.x, 0));
    };
    view_->setDirection(ScrollView::Direction::Vertical);
    // Four moves of -60 aim for -300 - 240 = -540, beyond the delegate's limit of -440 but inside
    // the view's own limit of -600. The delegate alone holds the view back, and the fling must
    // still come to an end.
    fling(Vec2(0, -60), 4);
    EXPECT_LT(settle(), 1000);
    EXPECT_EQ(view_->getContentOffset(), Vec2(kStart.x, -440));
}

TEST_F(ScrollViewTest, OffsetSetByHandIgnoresBoundsOnlyWhenBounceable)
{
    view_->setContentOffset(Vec2(-5000, 10));
    EXPECT_EQ(view_->getContentOffset(), Vec2(-5000, 10));
    // Without bouncing, each axis is clamped by itself: x from -5000 to -600, y from 10 to 0.
    view_->setBounceable(false);
    view_->setContentOffset(Vec2(-5000, 10));
    EXPECT_EQ(view_->getContentOffset(), Vec2(-600, 0));
}

// --- animated offsets ---------------------------------------------------------------------------------

TEST_F(ScrollViewTest, AnimatedOffsetArrivesExactlyAndCallsTheDelegateOnTheWay)
{
    delegate_.scrolls = 0;
    const Vec2 target(-400, -300);
    view_->setContentOffset(target, true);
    EXPECT_TRUE(view_->isAnimating());
    // Starting an animation moves nothing by itself, and the first frame just starts the clock.
    // That is why the delegate gets one call fewer than there are frames.
    EXPECT_EQ(view_->getContentOffset(), kStart);
    const int frames = settle();
    EXPECT_EQ(view_->getContentOffset(), target);
    // 0.15 s at 60 frames a second, plus the frame that starts the clock.
    EXPECT_NEAR(frames, 10, 1);
    EXPECT_EQ(delegate_.scrolls, frames - 1);
}

TEST_F(ScrollViewTest, OffsetSetByHandCancelsAnAnimation)
{
    view_->setContentOffset(Vec2(-400, -300), true);
    // Four frames are not yet half of the 0.15 s. The ten that follow the change would be enough
    // to reach -400 if the animation were still running.
    step(4);
    view_->setContentOffset(Vec2(-10, -300));
    EXPECT_FALSE(view_->isAnimating());
    step(10);
    EXPECT_EQ(view_->getContentOffset(), Vec2(-10, -300));
}

TEST_F(ScrollViewTest, MotionPausesOffStageAndAnUnfinishedDragIsForgotten)
{
    fling(Vec2(-20, 0), 3);
    // The extra reference keeps the view alive off stage. Removing it without cleanup keeps its
    // motion too, merely paused, so the delegate is not called until the view is back.
    view_->retain();
    view_->removeFromParentAndCleanup(false);
    const int scrolls = delegate_.scrolls;
    step(20);
    EXPECT_EQ(delegate_.scrolls, scrolls);
    scene_->addChild(view_);
    step(3);
    EXPECT_GT(delegate_.scrolls, scrolls) << "the fling goes on back on stage";

    td()->touchBegan(2, kInside);
    td()->touchMoved(2, kInside + Vec2(-20, 0));
    // The finger is still down here. The view forgets it on leaving, so its later end starts no
    // fling, and touch 3 is accepted because no old touch is being held.
    view_->removeFromParentAndCleanup(false);
    EXPECT_FALSE(view_->isDragging());
    td()->touchEnded(2, kInside);
    EXPECT_FALSE(view_->isDecelerating());
    scene_->addChild(view_);
    view_->release();
    td()->touchBegan(3, kInside);
    EXPECT_TRUE(view_->isDragging());
}

TEST_F(ScrollViewTest, ZoomScalesTheContainerAboutTheViewCentre)
{
    // The start offset (-200, -300) becomes (-600, -750), and the lower limit falls to (-1600,
    // -1500), so the new offset lies within the range.
    view_->setZoomScale(2);
    EXPECT_EQ(delegate_.zooms, 1);
    EXPECT_EQ(view_->getZoomScale(), 2);
    // The content point under the view centre (200, 150) stays there: (400, 450) of the container.
    EXPECT_EQ(view_->getContentOffset(), Vec2(200 - 400 * 2, 150 - 450 * 2));
    EXPECT_EQ(view_->getMinContainerOffset(), Vec2(400 - 2000, 300 - 1800));
}

// --- clipping --------------------------------------------------------------------------------------

TEST_F(ScrollViewTest, ContainerDrawCommandsCarryTheViewsClipRect)
{
    LayerColor* inside = LayerColor::create(Color4B(255, 0, 0, 255), 50, 50);
    view_->getContainer()->addChild(inside);
    LayerColor* outside = LayerColor::create(Color4B(0, 0, 255, 255), 50, 50);
    scene_->addChild(outside);
    // The view was added to the scene before the second rectangle and is drawn before it, so
    // quads[0] is the rectangle inside the view and quads[1] the one outside.
    step();
    ASSERT_EQ(renderer_.quads.size(), 2u);
    EXPECT_TRUE(renderer_.quads[0].clipped);
    EXPECT_EQ(renderer_.quads[0].clip, Rect(100, 100, 400, 300));
    EXPECT_FALSE(renderer_.quads[1].clipped) << "the clip ends with the scroll view";

    view_->setClippingToBounds(false);
    step();
    // Index 0 is read again after a second frame, which relies on the renderer's list starting
    // anew with each frame.
    EXPECT_FALSE(renderer_.quads[0].clipped);
}

TEST_F(ScrollViewTest, ClipRectFollowsTheViewsTransform)
{
    view_->getContainer()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 50, 50));
    // Pins the scaling to the view's lower left corner, so the clip keeps its origin at (100, 100)
    // while its size doubles to 800 x 600.
    view_->setAnchorPoint(Vec2(0, 0));
    view_->setScale(2);
    step();
    ASSERT_EQ(renderer_.quads.size(), 1u);
    EXPECT_EQ(renderer_.quads[0].clip, Rect(100, 100, 800, 600));
}

} // namespace

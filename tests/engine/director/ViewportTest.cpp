// Where the design area lands on the window, and window points to design units and back through
// it: stretched (the game's exact fit) or kept in shape with bars (the platform's choice).
#include "engine/director/Director.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ViewportTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Director* d = Director::getInstance();
        d->setPlatformPolicy(std::nullopt);
        d->setFrameSize(1280, 720);
    }
};

TEST_F(ViewportTest, DesignAreaOnFramesOfEveryShape)
{
    const Size design(1280, 720);
    const struct {
        Size frame;
        ResolutionPolicy policy;
        Rect expected;
    } cases[] = {
        {{1280, 720}, ResolutionPolicy::ShowAll, {0, 0, 1280, 720}},
        {{1920, 1080}, ResolutionPolicy::ShowAll, {0, 0, 1920, 1080}},
        {{1000, 1000}, ResolutionPolicy::ShowAll, {0, 218.75f, 1000, 562.5f}},  // bars above and below
        {{2560, 720}, ResolutionPolicy::ShowAll, {640, 0, 1280, 720}},          // bars left and right
        {{1000, 1000}, ResolutionPolicy::ExactFit, {0, 0, 1000, 1000}},
    };
    for (const auto& c : cases) {
        const Rect v = designViewport(design, c.frame, c.policy);
        EXPECT_EQ(v, c.expected) << c.frame.width << " x " << c.frame.height;
    }
}

TEST_F(ViewportTest, PointsInTheBarsLieOutsideTheGameAndTheConversionRoundTrips)
{
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(1280, 720, ResolutionPolicy::ExactFit);
    d->setFrameSize(1600, 720);  // wider than 16:9: 160-pixel bars either side
    EXPECT_EQ(d->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_EQ(d->convertToGL(Vec2(0, 0)), Vec2(0, 720));  // the game's stretch
    d->setPlatformPolicy(ResolutionPolicy::ShowAll);
    EXPECT_EQ(d->getResolutionPolicy(), ResolutionPolicy::ShowAll);
    EXPECT_EQ(d->getViewport(), Rect(160, 0, 1280, 720));
    const struct {
        Vec2 window, design;
    } cases[] = {
        {{160, 720}, {0, 0}},       {{1440, 0}, {1280, 720}}, {{800, 360}, {640, 360}},
        {{80, 360}, {-80, 360}},    // the left bar: left of the game
        {{1520, 100}, {1360, 620}}, // the right bar
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d->convertToGL(c.window), c.design) << c.window.x << ", " << c.window.y;
        EXPECT_EQ(d->convertToUI(c.design), c.window) << c.design.x << ", " << c.design.y;
    }
}

} // namespace

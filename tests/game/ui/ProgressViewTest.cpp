/*
 * Checks a progress bar that shows part of a picture, by comparing its sprite's texture rectangle
 * and the quad it draws with the progress set. The bar picture is a PNG written for each test, 200
 * by 20, so at a total of 100 one unit of progress is 2 pixels wide. The order of calls matters:
 * the picture comes first, then the total, then the current progress. Bad totals, bad values and a
 * missing picture must leave an empty bar, not a broken one.
 */
#include "Classes/ui/ProgressView.h"
#include "game/support/TempAssetFolder.h"

#include "engine/nodes/Scene.h"

#include <cmath>
#include <limits>

class ProgressViewTest : public TempAssetFolder {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before its writePNG is used.
        TempAssetFolder::SetUp();
        writePNG("jklprossbg2.png", 200, 20);
    }
    // The game scene's bar: at (640, 675), total 100.
    ProgressView* makeBar()
    {
        // The picture is set before the total because a total given while there is no bar sprite
        // is ignored, as nothingHappensBeforeTheBarExists shows.
        ProgressView* v = ProgressView::create();
        v->setPosition(640, 675);
        v->setForegroundTexture("jklprossbg2.png");
        v->setTotalProgress(100);
        return v;
    }
    // Left and right edges and height of the drawn bar; width 0 when nothing is drawn.
    struct Drawn {
        float left, right, height;
    };
    static Drawn drawnBar(ProgressView* v)
    {
        // Corner 0 is bottom-left, 1 bottom-right and 3 top-left, which gives the two edges and
        // the height.
        const auto quads = quadsOf(v);
        if (quads.empty()) return {0, 0, 0};
        engine::Vec2 c[4];
        quads[0].corners(c);
        return {c[0].x, c[1].x, c[3].y - c[0].y};
    }
};

TEST_F(ProgressViewTest, barIsCentredOnTheViewAndScaledToTheTotal)
{
    ProgressView* v = makeBar();
    engine::Sprite* bar = v->getForegroundSprite();
    ASSERT_NE(bar, nullptr);
    // The anchor on the left edge lets the bar grow to the right only. Placed at minus half the
    // width of 200, a full bar is centred on the view and runs from 640 - 100 = 540 to 740.
    EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(bar->getPosition(), engine::Vec2(-100, 0));
    EXPECT_FLOAT_EQ(v->getProgressScale(), 2.0f);

    v->setCurrentProgress(100);
    const Drawn full = drawnBar(v);
    EXPECT_FLOAT_EQ(full.left, 540);
    EXPECT_FLOAT_EQ(full.right, 740);
    EXPECT_FLOAT_EQ(full.height, 20);
}

TEST_F(ProgressViewTest, progressIsClampedToTheBar)
{
    // The right edge is 540 plus twice the shown value: 25 gives 590 and 99.5 gives 739. Values
    // over the total stop at 100, while negative values and NaN count as 0.
    struct Case {
        float value, shown, right;
    } cases[] = {
        {0, 0, 540}, {25, 25, 590}, {50, 50, 640}, {99.5f, 99.5f, 739}, {100, 100, 740},
        {150, 100, 740}, {-3, 0, 540}, {std::numeric_limits<float>::quiet_NaN(), 0, 540},
    };
    ProgressView* v = makeBar();
    for (const Case& c : cases) {
        v->setCurrentProgress(c.value);
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_FLOAT_EQ(v->getCurrentProgress(), c.shown);
        const engine::Rect rect = v->getForegroundSprite()->getTextureRect();
        EXPECT_EQ(rect.origin, engine::Vec2(0, 0));  // shown from the bar's left edge
        EXPECT_FLOAT_EQ(rect.size.height, 20);
        EXPECT_FLOAT_EQ(rect.size.width, c.shown * 2);
        const Drawn d = drawnBar(v);
        if (c.shown == 0) continue;  // an empty bar draws nothing
        EXPECT_FLOAT_EQ(d.left, 540);
        EXPECT_FLOAT_EQ(d.right, c.right);
    }
    v->setCurrentProgress(-3);
    EXPECT_TRUE(quadsOf(v).empty());
}

TEST_F(ProgressViewTest, shownPartKeepsItsTextureCoordinates)
{
    ProgressView* v = makeBar();
    v->setCurrentProgress(50);
    // Progress 50 shows 100 of the 200 pixels, so the right corners must stop at 0.5 in the
    // texture.
    const auto quads = quadsOf(v);
    ASSERT_EQ(quads.size(), 1u);
    // Bottom-left and bottom-right corners: the left half of the picture, not a squeezed whole one.
    EXPECT_FLOAT_EQ(quads[0].uv[0].x, 0);
    EXPECT_FLOAT_EQ(quads[0].uv[1].x, 0.5f);
}

TEST_F(ProgressViewTest, nothingHappensBeforeTheBarExists)
{
    auto* v = new ProgressView;  // the game's way: constructed directly, one reference held here
    v->setTotalProgress(100);
    v->setCurrentProgress(40);
    // Without a bar both setters leave no trace: the total stays 0, not 100, and the scale keeps
    // its initial 1.
    EXPECT_EQ(v->getForegroundSprite(), nullptr);
    EXPECT_FLOAT_EQ(v->getTotalProgress(), 0);
    EXPECT_FLOAT_EQ(v->getCurrentProgress(), 0);
    EXPECT_FLOAT_EQ(v->getProgressScale(), 1.0f);
    v->release();
}

TEST_F(ProgressViewTest, aNonPositiveTotalLeavesTheBarEmpty)
{
    for (float total : {0.0f, -10.0f}) {
        ProgressView* v = ProgressView::create();
        v->setForegroundTexture("jklprossbg2.png");
        v->setTotalProgress(total);
        v->setCurrentProgress(50);
        SCOPED_TRACE(testing::Message() << "total " << total);
        EXPECT_FLOAT_EQ(v->getCurrentProgress(), 0);
        // Dividing the width by a total of 0 would give infinity, and 0 times that is NaN, which
        // must not reach the rectangle.
        EXPECT_FALSE(std::isnan(v->getForegroundSprite()->getTextureRect().size.width));
        EXPECT_TRUE(quadsOf(v).empty());
    }
    // One line is logged for each of the two totals.
    EXPECT_EQ(linesNaming("not positive"), 2);
}

TEST_F(ProgressViewTest, aMissingPictureLogsAndDrawsNothing)
{
    ProgressView* v = ProgressView::create();
    v->setForegroundTexture("nosuchbar.png");
    v->setTotalProgress(100);
    v->setCurrentProgress(60);
    EXPECT_TRUE(quadsOf(v).empty());
    EXPECT_EQ(linesNaming("nosuchbar.png"), 1);
}

TEST_F(ProgressViewTest, aSecondPictureReplacesTheFirst)
{
    writePNG("other.png", 100, 10);
    ProgressView* v = makeBar();
    // The new picture is 100 wide, so the scale becomes 1 and the full bar runs from 640 - 50 =
    // 590 to 690. A single child shows that the old sprite was taken out.
    v->setForegroundTexture("other.png");
    v->setTotalProgress(100);
    v->setCurrentProgress(100);
    EXPECT_EQ(v->getChildrenCount(), 1u);
    const Drawn d = drawnBar(v);
    EXPECT_FLOAT_EQ(d.left, 590);
    EXPECT_FLOAT_EQ(d.right, 690);
}

/*
 * Checks a planner that keeps only the columns of a wide picture that its pieces need, plus one
 * texel on either side, and closes the gaps between them. plan() settles the kept bands and the
 * packed width; once it has succeeded, place() moves a piece into the packed picture and copy()
 * builds the pixels.
 */
#include "engine/resources/PackedColumns.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <vector>

using engine::PackedColumns;
using engine::Rect;
using engine::Texture2D;

namespace {

// Which pieces are packed, how wide the packed picture is, and where the pieces land in it.
TEST(PackedColumnsTest, PlansOnlyPackingsThatKeepEverySample)
{
    // In the first case columns 9-20 and 39-50 are kept: 12 + 12 = 24, rounded up to 32, and the
    // second piece starts at 12 + 1 = 13. Under "nothing saved", 32 + 31 = 63 columns round up to
    // 64, the source's own width, so the plan is refused.
    const struct Case {
        const char* what;
        int sourceWidth;
        std::vector<Rect> pieces;
        int width;                  // 0: not packed
        std::vector<float> placedX; // each piece's left edge in the packed picture
    } cases[] = {
        {"two far pieces, each with a texel on either side", 64, {Rect(10, 0, 10, 5), Rect(40, 9, 10, 5)}, 32, {1, 13}},
        {"a piece at the left edge keeps it", 64, {Rect(0, 0, 10, 5), Rect(40, 0, 10, 5)}, 32, {0, 12}},
        {"overlapping reaches are one band", 64, {Rect(10, 0, 10, 5), Rect(21, 5, 10, 5)}, 32, {1, 12}},
        {"a piece at the right edge would repeat the edge texel elsewhere", 64, {Rect(54, 0, 10, 5)}, 0, {}},
        {"a width that is not a power of two", 60, {Rect(10, 0, 10, 5)}, 0, {}},
        {"nothing saved", 64, {Rect(1, 0, 30, 5), Rect(33, 0, 29, 5)}, 0, {}},
        {"no pieces", 64, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackedColumns columns;
        EXPECT_EQ(columns.plan(c.sourceWidth, c.pieces), c.width > 0);
        EXPECT_EQ(columns.width(), c.width);
        // Refused cases list no positions, so place() is not called for them.
        for (std::size_t i = 0; i < c.placedX.size(); ++i) {
            const Rect placed = columns.place(c.pieces[i]);
            EXPECT_FLOAT_EQ(placed.minX(), c.placedX[i]);
            EXPECT_EQ(placed.origin.y, c.pieces[i].origin.y);
            EXPECT_EQ(placed.size, c.pieces[i].size);
        }
    }
}

TEST(PackedColumnsTest, CopiesThePlannedColumnsOfEveryRowAndLeavesTheRestClear)
{
    // Each texel holds its own column and row.
    std::vector<uint8_t> px;
    // Alpha is 255 throughout, which tells a copied texel from a clear one.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x) px.insert(px.end(), {uint8_t(x), uint8_t(y), 7, 255});
    engine::RefPtr<Texture2D> source(Texture2D::createWithPixels(16, 3, px));
    engine::AutoreleasePool::instance().drain();  // the RefPtr alone holds it, and lets it go
    PackedColumns columns;
    ASSERT_TRUE(columns.plan(16, {Rect(2, 0, 1, 1), Rect(10, 2, 2, 1)}));
    ASSERT_EQ(columns.width(), 8);  // columns 1-3 and 9-12
    const std::vector<uint8_t> packed = columns.copy(*source);
    ASSERT_EQ(packed.size(), 8u * 3 * 4);
    // The bands fill 3 + 4 = 7 columns, and the eighth only pads the width to a power of two.
    const int expected[8] = {1, 2, 3, 9, 10, 11, 12, -1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = &packed[(std::size_t(y) * 8 + std::size_t(x)) * 4];
            if (expected[x] < 0) {
                EXPECT_EQ(p[3], 0) << "column " << x << " is clear";
                continue;
            }
            EXPECT_EQ(p[0], expected[x]) << x << ", " << y;
            EXPECT_EQ(p[1], y);
        }
}

} // namespace

// The track drawn for a level with no picture of its own: the channel where the path runs, its rim
// beside it, a fading shadow beyond, nothing farther out; in the level pictures' frame (0.75 pixel a
// design unit, rows from the top).
#include "Classes/track/TrackPicture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TrackPicture, ChannelRimShadowAndNothingBeyondAcrossAStraightPath)
{
    // A straight path along design y = 400 (picture row 240), sampled every 2 units.
    std::vector<engine::Vec2> path;
    for (float x = 100; x <= 1100; x += 2) path.emplace_back(x, 400);
    const std::vector<uint8_t> rgba = drawTrackPicture({path}, 1);
    ASSERT_EQ(rgba.size(), std::size_t(kTrackPictureWidth) * kTrackPictureHeight * 4);
    auto pixel = [&](int x, int y) { return &rgba[(std::size_t(y) * kTrackPictureWidth + x) * 4]; };
    const int col = 450, row = 240;
    const struct {
        const char* what;
        int dy;
        int minAlpha, maxAlpha;
    } cases[] = {
        {"the middle of the channel", 0, 255, 255},
        {"the channel's edge", 22, 255, 255},
        {"the rim", 27, 255, 255},
        {"the shadow", 33, 20, 200},
        {"beyond the shadow", 45, 0, 0},
        {"far away", 200, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int side : {-1, 1}) {
            const uint8_t* p = pixel(col, row + side * c.dy);
            EXPECT_GE(p[3], c.minAlpha);
            EXPECT_LE(p[3], c.maxAlpha);
        }
    }
    // The rim is lighter than the channel it borders.
    const uint8_t* middle = pixel(col, row);
    const uint8_t* rim = pixel(col, row + 27);
    EXPECT_GT(rim[0] + rim[1] + rim[2], middle[0] + middle[1] + middle[2]);
    // Off the path's ends the picture is empty; a point off the picture draws nothing and breaks nothing.
    EXPECT_EQ(pixel(10, row)[3], 0);
    EXPECT_EQ(drawTrackPicture({{engine::Vec2(-500, -500), engine::Vec2(5000, 5000)}}, 9)[3], 0);
}

} // namespace

#include "engine/resources/VisiblePieces.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace engine;

namespace {

// The textures made here are autoreleased and no frame drains the pool: each test drains it.
class VisiblePiecesTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// A w x h texture, transparent but for the texels listed (x, y; y down), which get alpha `alpha`.
Texture2D* texture(int w, int h, const std::vector<std::pair<int, int>>& lit, uint8_t alpha = 255)
{
    std::vector<uint8_t> px(std::size_t(w) * h * 4, 0);
    for (auto [x, y] : lit) px[(std::size_t(y) * w + x) * 4 + 3] = alpha;
    return Texture2D::createWithPixels(w, h, std::move(px));
}

TEST_F(VisiblePiecesTest, keepsTheTilesThatShowSomethingAndJoinsTheirRuns)
{
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::pair<int, int>> lit;
        Rect region;
        std::vector<Rect> pieces;
    };
    const std::vector<Case> cases = {
        {"all transparent: nothing to draw", 40, 40, {}, Rect(0, 0, 40, 40), {}},
        {"one texel: its tile", 40, 40, {{15, 25}}, Rect(0, 0, 40, 40), {Rect(10, 20, 10, 10)}},
        // Linear filtering reads one texel beyond a tile: a texel on a tile's edge lights its neighbours.
        {"a texel on a corner lights the four tiles around it", 40, 40, {{20, 20}}, Rect(0, 0, 40, 40),
         {Rect(10, 10, 20, 20)}},
        {"a texel beside a tile lights it too", 40, 40, {{9, 5}}, Rect(0, 0, 40, 40), {Rect(0, 0, 20, 10)}},
        {"tiles side by side make one run", 40, 40, {{5, 5}, {15, 5}, {25, 5}}, Rect(0, 0, 40, 40), {Rect(0, 0, 30, 10)}},
        {"a gap splits the run", 50, 10, {{5, 5}, {45, 5}}, Rect(0, 0, 50, 10), {Rect(0, 0, 10, 10), Rect(40, 0, 10, 10)}},
        {"equal runs in following rows are joined", 40, 40, {{5, 5}, {5, 15}, {5, 25}}, Rect(0, 0, 40, 40),
         {Rect(0, 0, 10, 30)}},
        {"unequal runs are not", 40, 20, {{5, 5}, {15, 5}, {5, 15}}, Rect(0, 0, 40, 20),
         {Rect(0, 0, 20, 10), Rect(0, 10, 10, 10)}},
        {"edge tiles are cut to the region", 25, 15, {{24, 14}}, Rect(0, 0, 25, 15), {Rect(20, 10, 5, 5)}},
        // A frame packed in a sheet: tiles start at the region's corner; texels outside it that
        // filtering can still reach count, the ones further away do not.
        {"tiles of a region start at its corner", 64, 64, {{32, 32}}, Rect(21, 21, 30, 30), {Rect(31, 31, 10, 10)}},
        {"texels a filter reaches from outside the region count", 64, 64, {{20, 30}}, Rect(21, 21, 30, 30),
         {Rect(21, 21, 10, 20)}},
        {"texels further out do not", 64, 64, {{19, 30}, {52, 30}}, Rect(21, 21, 30, 30), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D* t = texture(c.w, c.h, c.lit);
        std::vector<Rect> out;
        ASSERT_TRUE(VisiblePieces::find(*t, c.region, 10, out));
        EXPECT_EQ(out, c.pieces);
    }
}

TEST_F(VisiblePiecesTest, faintestAlphaCountsAsVisible)
{
    Texture2D* t = texture(20, 20, {{3, 3}}, 1);
    std::vector<Rect> out;
    ASSERT_TRUE(VisiblePieces::find(*t, Rect(0, 0, 20, 20), 10, out));
    EXPECT_EQ(out, std::vector<Rect>{Rect(0, 0, 10, 10)});
}

TEST_F(VisiblePiecesTest, unknownWithoutATileSize)
{
    Texture2D* t = texture(20, 20, {{3, 3}});
    std::vector<Rect> out{Rect(1, 1, 1, 1)};
    EXPECT_FALSE(VisiblePieces::find(*t, Rect(0, 0, 20, 20), 0, out));
    EXPECT_TRUE(out.empty());
}

} // namespace

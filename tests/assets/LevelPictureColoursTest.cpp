// The level pictures are stored in 256 colours; drawn again at full colour, every one must look the
// same to the eye. Compared premultiplied (as they are blended over the theme ground, so a bound
// here bounds the error over any ground), on 0..255 per channel:
//   - no pixel's channel off by more than kWorstPixel (a lone pixel in the grain, no visible speck);
//   - the mean error over all channels below kMeanError (no grain added);
//   - the brightness of every 8 x 8 block within kBlockLuma (2%) of the original (no banding, no
//     shade drifting across an area: what a viewer at arm's length sees).
#include "AssetTree.h"

#include "engine/resources/Image.h"
#include "tools/assetgen/LevelTrack.h"
#include "tools/assetgen/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Measured on the 48 levels: worst pixel 41, mean 0.23, worst block 4.1 (a flower's shade).
constexpr int kWorstPixel = 48;
constexpr double kMeanError = 0.5;
constexpr double kBlockLuma = 5.0;

struct Difference {
    int worstPixel = 0;
    double meanError = 0;
    double worstBlockLuma = 0;
};

std::array<double, 4> premultiplied(const std::vector<uint8_t>& rgba, size_t i)
{
    const double a = rgba[i * 4 + 3];
    return {rgba[i * 4] * a / 255, rgba[i * 4 + 1] * a / 255, rgba[i * 4 + 2] * a / 255, a};
}

double luma(const std::array<double, 4>& p) { return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]; }

Difference compare(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& stored, int w, int h)
{
    Difference d;
    double total = 0;
    constexpr int kBlock = 8;
    for (int by = 0; by < h; by += kBlock)
        for (int bx = 0; bx < w; bx += kBlock) {
            double lumaDrawn = 0, lumaStored = 0;
            int count = 0;
            for (int y = by; y < std::min(h, by + kBlock); ++y)
                for (int x = bx; x < std::min(w, bx + kBlock); ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    const auto p = premultiplied(drawn, i), q = premultiplied(stored, i);
                    for (int k = 0; k < 4; ++k) {
                        const double e = std::fabs(p[size_t(k)] - q[size_t(k)]);
                        total += e;
                        d.worstPixel = std::max(d.worstPixel, int(std::lround(e)));
                    }
                    lumaDrawn += luma(p);
                    lumaStored += luma(q);
                    ++count;
                }
            d.worstBlockLuma = std::max(d.worstBlockLuma, std::fabs(lumaDrawn - lumaStored) / count);
        }
    d.meanError = total / (double(w) * h * 4);
    return d;
}

void expectAlike(const gen::Canvas& drawn, const std::string& file)
{
    engine::Image stored;
    ASSERT_TRUE(stored.initWithFile(assets::path(file))) << file;
    ASSERT_EQ(stored.width(), drawn.width());
    ASSERT_EQ(stored.height(), drawn.height());
    const Difference d = compare(drawn.toRGBA8(), stored.pixels(), drawn.width(), drawn.height());
    std::printf("%s: worst pixel %d, mean %.3f, worst 8x8 block brightness %.3f\n", file.c_str(), d.worstPixel,
                d.meanError, d.worstBlockLuma);
    EXPECT_LE(d.worstPixel, kWorstPixel) << file;
    EXPECT_LE(d.meanError, kMeanError) << file;
    EXPECT_LE(d.worstBlockLuma, kBlockLuma) << file;
}

class LevelPictureColours : public ::testing::TestWithParam<int> {};

TEST_P(LevelPictureColours, LookTheSameAsDrawn)
{
    const int level = GetParam();
    expectAlike(gen::drawLevelPicture(level), gen::levelPictureFile(level));
    if (levelRow(level).crossingCount > 0) expectAlike(gen::drawBridgePicture(level), gen::bridgePictureFile(level));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPictureColours, ::testing::Range(1, 49));

// The quantiser on small pictures whose right answer is known.
TEST(Palette, FewColoursComeBackExactlyAndTransparentIsEntryZero)
{
    // Four colours, two of them half transparent, and clear pixels: all fit, so nothing may change.
    const int w = 16, h = 8;
    std::vector<uint8_t> rgba(size_t(w * h) * 4, 0);
    const uint8_t colours[4][4] = {{200, 40, 40, 255}, {40, 200, 40, 128}, {10, 10, 250, 64}, {255, 255, 255, 255}};
    for (int i = 0; i < w * h; ++i)
        if (i % 5 != 0) std::copy(colours[i % 4], colours[i % 4] + 4, rgba.begin() + i * 4);
    const gen::IndexedPicture p = gen::quantise(rgba, w, h);
    EXPECT_LE(p.palette.size(), 5u);
    EXPECT_EQ(p.palette[0], (std::array<uint8_t, 4>{0, 0, 0, 0}));
    for (int i = 0; i < w * h; i += 5) EXPECT_EQ(p.pixels[size_t(i)], 0) << i;
    EXPECT_EQ(gen::expand(p), rgba);
}

TEST(Palette, MoreShadesThanEntriesStayClose)
{
    // 4096 shades (red and green ramps) in 16 entries: the best is a 4 x 4 grid of cells 64 levels
    // wide, a mean error of 8 over the four channels and 32 at worst. The palette is used in full
    // and comes close to that.
    const int w = 64, h = 64;
    std::vector<uint8_t> rgba(size_t(w * h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + size_t(x)) * 4];
            p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 4), p[2] = 128, p[3] = 255;
        }
    const gen::IndexedPicture p = gen::quantise(rgba, w, h, 16);
    EXPECT_EQ(p.palette.size(), 16u);
    const Difference d = compare(rgba, gen::expand(p), w, h);
    EXPECT_LE(d.worstPixel, 48);
    EXPECT_LE(d.meanError, 8.0 * 1.15);
}

// What the decoder makes of the written file is the quantised picture, palette and alpha intact.
TEST(Palette, TheGamesDecoderReadsTheIndexedFileAsQuantised)
{
    const int w = 33, h = 17;
    std::vector<uint8_t> rgba(size_t(w * h) * 4);
    for (int i = 0; i < w * h; ++i) {
        const unsigned n = unsigned(i) * 2654435761u;
        rgba[size_t(i) * 4] = uint8_t(n >> 8), rgba[size_t(i) * 4 + 1] = uint8_t(n >> 16), rgba[size_t(i) * 4 + 2] = uint8_t(i);
        rgba[size_t(i) * 4 + 3] = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : uint8_t(n >> 24 | 1);
        if (rgba[size_t(i) * 4 + 3] == 0) std::fill_n(rgba.begin() + i * 4, 3, 0);
    }
    const gen::IndexedPicture p = gen::quantise(rgba, w, h);
    const std::vector<uint8_t> png = gen::encodeIndexedPng(p);
    engine::Image image;
    std::string error;
    ASSERT_TRUE(image.initWithData(png.data(), png.size(), &error)) << error;
    ASSERT_EQ(image.width(), w);
    ASSERT_EQ(image.height(), h);
    EXPECT_EQ(image.pixels(), gen::expand(p));
}

} // namespace

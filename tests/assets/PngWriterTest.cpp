// The generator's PNG writer: whatever it packs, the game's own decoder reads back exactly the
// pixels drawn (straight alpha, transparent pixels as transparent black).
#include "Canvas.h"

#include "engine/resources/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

TEST(PngWriter, TheGamesDecoderReadsBackEveryPixelAsDrawn)
{
    // Odd sizes, hard edges, soft alpha and noise: every filter the writer may choose per row.
    gen::Canvas c(37, 23);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const unsigned n = unsigned(x * 7919 + y * 104729) * 2654435761u;
            c.at(x, y) = gen::Rgba{float((n >> 8) & 255) / 255.f, float(x) / 36.f, float(y) / 22.f,
                                   x < 5 ? 0.f : x < 20 ? float((n >> 16) & 255) / 255.f : 1.f};
        }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pngwriter-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(gen::savePng(c, path));
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    engine::Image image;
    std::string error;
    ASSERT_TRUE(image.initWithData(bytes.data(), bytes.size(), &error)) << error;
    ASSERT_EQ(image.width(), c.width());
    ASSERT_EQ(image.height(), c.height());
    EXPECT_EQ(image.pixels(), c.toRGBA8());
}

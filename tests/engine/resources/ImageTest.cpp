/*
 * Checks picture decoding, encoding and refusal on small files made in memory by restest::encode.
 * Good files must decode to RGBA pixels that match the function they were drawn from. Damaged, cut
 * or oversized ones must leave the Image empty and give a reason. Tests that go through the file
 * system also check that each failure logs one line with the file's name.
 */
#include "engine/resources/ResourceFixture.h"

#include "engine/resources/Image.h"

#include <cstdlib>

using engine::Color4B;
using engine::Image;

namespace {

class ImageTest : public restest::ResourceTest {};

// Each channel follows its own rule, so swapped channels or axes show up. In pictures wider than 6
// or higher than 4 pixels, red and green wrap around at 256, which does no harm as the same
// function gives the expected value.
Color4B pattern(int x, int y) { return Color4B(uint8_t(x * 40), uint8_t(y * 60), uint8_t(100 + x + y), uint8_t(255 - x * 10)); }

Color4B pixelAt(const Image& img, int x, int y)
{
    // Rows are packed without padding, four bytes a pixel, with row 0 at the top. There is no
    // range check, so tests assert the picture's size before calling this.
    const uint8_t* p = img.pixels().data() + (std::size_t(y) * std::size_t(img.width()) + std::size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

TEST_F(ImageTest, DecodesPNGOfEveryChannelCountToRGBA)
{
    // Grey, grey+alpha, RGB and RGBA files all come out as RGBA rows top to bottom.
    const struct { int channels; Color4B (*expected)(int, int); } cases[] = {
        {1, [](int x, int y) { Color4B c = pattern(x, y); return Color4B(c.r, c.r, c.r, 255); }},
        {2, [](int x, int y) { Color4B c = pattern(x, y); return Color4B(c.r, c.r, c.r, c.a); }},
        {3, [](int x, int y) { Color4B c = pattern(x, y); return Color4B(c.r, c.g, c.b, 255); }},
        {4, [](int x, int y) { return pattern(x, y); }},
    };
    for (const auto& c : cases) {
        // Grey files take their grey from red, and files without alpha come out opaque: pattern(1,
        // 2) is (40, 120, 103, 245), so one channel gives (40, 40, 40, 255). The unequal sides 5
        // and 3 would reveal width and height being mixed up.
        const auto png = restest::encode(5, 3, c.channels, pattern);
        EXPECT_EQ(Image::detectFormat(png.data(), png.size()), Image::Format::PNG);
        Image img;
        std::string why;
        ASSERT_TRUE(img.initWithData(png.data(), png.size(), &why)) << c.channels << ": " << why;
        ASSERT_EQ(img.width(), 5);
        ASSERT_EQ(img.height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(pixelAt(img, x, y), c.expected(x, y)) << c.channels << " channels at " << x << "," << y;
    }
}

TEST_F(ImageTest, DecodesJPEG)
{
    // Left half red, right half blue; JPEG is lossy, so compare away from the edge with a tolerance.
    const auto jpg = restest::encode(32, 16, 3, [](int x, int) {
        return x < 16 ? Color4B(220, 20, 20, 255) : Color4B(20, 20, 220, 255);
    }, true);
    EXPECT_EQ(Image::detectFormat(jpg.data(), jpg.size()), Image::Format::JPEG);
    Image img;
    std::string why;
    ASSERT_TRUE(img.initWithData(jpg.data(), jpg.size(), &why)) << why;
    ASSERT_EQ(img.width(), 32);
    ASSERT_EQ(img.height(), 16);
    // Both samples lie 12 pixels from the colour edge at x = 16, where the blur of compression
    // does not matter. JPEG stores no alpha, so 255 has to be filled in.
    const Color4B left = pixelAt(img, 4, 8), right = pixelAt(img, 28, 8);
    EXPECT_NEAR(left.r, 220, 12);
    EXPECT_NEAR(left.b, 20, 12);
    EXPECT_NEAR(right.r, 20, 12);
    EXPECT_NEAR(right.b, 220, 12);
    EXPECT_EQ(left.a, 255);
}

TEST_F(ImageTest, EncodesAndSavesPNGThatDecodesToTheSamePixels)
{
    const auto png = restest::encode(4, 4, 4, pattern);
    Image src;
    ASSERT_TRUE(src.initWithData(png.data(), png.size()));
    const auto again = src.encodePNG();
    Image round;
    ASSERT_TRUE(round.initWithData(again.data(), again.size()));
    EXPECT_EQ(round.pixels(), src.pixels());

    // Saving takes the full path, while loading goes by the short name and so passes through the
    // resource root.
    ASSERT_TRUE(src.saveToPNG(path("shot.png")));
    Image fromFile;
    ASSERT_TRUE(fromFile.initWithFile("shot.png"));
    EXPECT_EQ(fromFile.pixels(), src.pixels());

    // An image without pixels encodes to no bytes, and saving it must fail with a log line. The
    // same goes for a folder that does not exist.
    Image empty;
    EXPECT_TRUE(empty.encodePNG().empty());
    EXPECT_FALSE(empty.saveToPNG(path("none.png")));
    EXPECT_EQ(linesNaming("none.png"), 1);
    EXPECT_FALSE(src.saveToPNG(path("no/such/folder/x.png")));
    EXPECT_EQ(linesNaming("no/such/folder/x.png"), 1);
}

TEST_F(ImageTest, TruncatedOrDamagedFilesAreRefusedWhole)
{
    const auto png = restest::encode(16, 16, 4, pattern);
    const auto jpg = restest::encode(16, 16, 3, pattern, true);
    // A PNG claiming 100000 x 100000 pixels: refused before the decoder allocates for it.
    auto huge = png;
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0; // IHDR width
    huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0; // IHDR height
    auto cut = [](const std::vector<uint8_t>& v, std::size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + long(n)); };
    // A PNG whose image data fails its chunk checksum, and a JPEG whose coded data breaks off into
    // a marker that does not belong there: complete in form, damaged inside.
    auto badChecksum = png;
    const std::size_t idat = std::size_t(std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1) - png.begin());
    // A chunk is a four-byte length, a four-byte type, the data and a checksum. With idat at the
    // type, the two bytes before it are the low half of the length: 0x01 and 0x2C would give 300.
    // Skipping the type and the data lands on the first checksum byte, where one bit is flipped.
    // This works while the data stays under 65536 bytes.
    badChecksum[idat + 4 + ((std::size_t(png[idat - 2]) << 8) | png[idat - 1])] ^= 0x01;
    auto badScan = jpg;
    // 0xFF 0xC4 is the marker that starts a Huffman table. Twelve bytes from the end puts it ahead
    // of the two-byte end marker, which stays intact.
    badScan[badScan.size() - 12] = 0xFF, badScan[badScan.size() - 11] = 0xC4;
    // The cuts follow the formats: a PNG signature is 8 bytes, its end chunk 12 (length, type and
    // checksum, no data), and a JPEG end marker 2. Even one lost byte must be refused, so a
    // half-written file never appears as a partly filled picture.
    const struct { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"png signature only", cut(png, 8)},
        {"png inside the header", cut(png, 20)},
        {"png half", cut(png, png.size() / 2)},
        {"png without its end chunk", cut(png, png.size() - 12)},
        {"png missing the last byte", cut(png, png.size() - 1)},
        {"png of absurd size", huge},
        {"png failing a chunk checksum", badChecksum},
        {"jpeg with a marker inside its coded data", badScan},
        {"jpeg marker only", cut(jpg, 3)},
        {"jpeg inside the headers", cut(jpg, 40)},
        {"jpeg half", cut(jpg, jpg.size() / 2)},
        {"jpeg without its end marker", cut(jpg, jpg.size() - 2)},
        {"jpeg missing the last byte", cut(jpg, jpg.size() - 1)},
    };
    for (const auto& c : cases) {
        Image img;
        std::string why;
        // The "empty" case passes size 0 with a pointer that may be null. Every refusal must leave
        // no pixels and no width behind, and must fill in the reason.
        EXPECT_FALSE(img.initWithData(c.bytes.data(), c.bytes.size(), &why)) << c.what;
        EXPECT_TRUE(img.empty()) << c.what;
        EXPECT_EQ(img.width(), 0) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Bytes after a complete picture are harmless.
    for (auto bytes : {png, jpg}) {
        bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
        Image img;
        EXPECT_TRUE(img.initWithData(bytes.data(), bytes.size()));
    }
}

// The chunk checksum of PNG, so that a rewritten header is still a valid one.
uint32_t crc32(const uint8_t* p, std::size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // Handles one bit per turn: 0u - (c & 1u) is all ones when the low bit is set and zero
        // otherwise, so the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Overwrites bytes in place with the highest byte first, the order both PNG and JPEG use. 16384 is
// 0x4000, so two bytes become 0x40, 0x00. The vector must already reach to at + bytes.
void putBe(std::vector<uint8_t>& v, std::size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) v[at + std::size_t(i)] = uint8_t(value >> (8 * (bytes - 1 - i)));
}

// A small file announcing 16384 x 16384 pixels (each side within the limit) would cost a gigabyte
// or more to decode: it is refused from its header, before the decoder allocates.
TEST_F(ImageTest, PicturesOfTooManyPixelsAreRefusedFromTheirHeader)
{
    auto png = restest::encode(16, 16, 4, pattern);
    putBe(png, 16, 16384, 4); // IHDR width
    putBe(png, 20, 16384, 4); // IHDR height
    // The checksum covers the type and the 13 header bytes, 17 in all from offset 12, and sits
    // right behind them at 29. It must be computed after both sizes are written, or the file would
    // be refused for its checksum and not for its size.
    putBe(png, 29, crc32(png.data() + 12, 17), 4);
    auto jpg = restest::encode(16, 16, 3, pattern, true);
    // Starts behind the two-byte start marker and looks for the baseline frame header. After the
    // marker come two bytes of length and one of precision, hence height at +5 and width at +7. If
    // nothing is found, sof ends at the last byte and the assertion below fails before anything is
    // written.
    std::size_t sof = 2;
    while (sof + 1 < jpg.size() && !(jpg[sof] == 0xFF && jpg[sof + 1] == 0xC0)) ++sof;
    ASSERT_LT(sof + 9, jpg.size());
    putBe(jpg, sof + 5, 16384, 2); // height
    putBe(jpg, sof + 7, 16384, 2); // width
    ASSERT_LT(jpg.size(), 1000u);
    for (const auto& bytes : {png, jpg}) {
        Image img;
        std::string why;
        EXPECT_FALSE(img.initWithData(bytes.data(), bytes.size(), &why));
        // The size in the reason shows that the pixel count caused the refusal and not some other
        // damage.
        EXPECT_NE(why.find("16384 x 16384"), std::string::npos) << why;
        EXPECT_TRUE(img.empty());
    }
    // Keeps the limit from being lowered too far: 2048 x 2048 is 4194304 pixels, checked at
    // compile time.
    static_assert(Image::kMaxPixels >= 2048 * 2048, "the largest sheets must still load");
}

TEST_F(ImageTest, BadFilesGiveOneLineNamingThem)
{
    const auto png = restest::encode(8, 8, 4, pattern);
    // Thirty bytes end inside the header chunk, which with the signature takes 33. The three names
    // fail at different stages (decoding, recognising the format, reading the file), yet only one
    // stage may log.
    write("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + 30));
    write("text.jpg", "just some text");
    for (const char* name : {"cut.png", "text.jpg", "missing.png"}) {
        lines.clear();
        Image img;
        EXPECT_FALSE(img.initWithFile(name)) << name;
        EXPECT_EQ(lines.size(), 1u) << allLines();
        EXPECT_EQ(linesNaming(name), 1) << allLines();
    }
}

TEST_F(ImageTest, TakesPixelsOfTheRightLengthOnly)
{
    Image img;
    // Four pixels of four bytes need exactly 16. Taking the pixels empties the image, 15 bytes are
    // refused, and a zero width is refused even though its length of 0 would match.
    EXPECT_TRUE(img.initWithPixels(2, 2, std::vector<uint8_t>(16, 9)));
    EXPECT_EQ(img.takePixels().size(), 16u);
    EXPECT_TRUE(img.empty());
    EXPECT_FALSE(img.initWithPixels(2, 2, std::vector<uint8_t>(15, 9)));
    EXPECT_FALSE(img.initWithPixels(0, 2, {}));
}

} // namespace

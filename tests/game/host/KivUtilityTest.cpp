// Base64 decoding and the unscrambling of stored identifiers.
#include "Classes/host/KivUtility.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using CString = std::unique_ptr<char, decltype(&std::free)>;

// Decodes into a buffer of exactly Base64decode_len bytes followed by a guard area, and checks
// that the decoder stays inside its buffer and zero-terminates.
std::string decode(const char* encoded)
{
    // The length counts the closing zero as well, so the number of decoded bytes must stay below
    // it; for "Zg==" one byte and the zero have to fit.
    const int size = KivUtility::Base64decode_len(encoded);
    std::vector<char> buffer(static_cast<size_t>(size) + 8, '\x5A');
    const int count = KivUtility::Base64decode(buffer.data(), encoded);
    EXPECT_LT(count, size) << encoded;
    EXPECT_EQ(buffer[static_cast<size_t>(count)], '\0') << encoded;
    for (size_t i = static_cast<size_t>(size); i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], '\x5A') << "wrote past the buffer for " << encoded;
    }
    // Built from the count and not from the terminator, so decoded zero bytes survive the
    // comparison.
    return std::string(buffer.data(), static_cast<size_t>(count));
}

// The test's own encoder: scrambling is Base64 of the bytes combined with (key + i) mod 255.
std::string base64(const std::string& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the
        // whole group. For "f" (0x66) the group is 0x660000, whose top two six-bit parts are 25
        // and 32, giving "Zg" and then two fill signs.
        unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return out;
}

TEST(Base64, StandardVectors)
{
    // The expected values are strings with a length, because one of them begins with a zero byte
    // that would end a plain C string.
    const std::pair<const char*, std::string> cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"Zg", "f"},       // fill left off
        {"Zm8", "fo"},
        {"AP8=", std::string("\x00\xFF", 2)},
        {"+/+/", "\xFB\xFF\xBF"},
        {"//79", "\xFF\xFE\xFD"},
    };
    for (const auto& [encoded, bytes] : cases) EXPECT_EQ(decode(encoded), bytes) << encoded;
}

TEST(Base64, AllByteValuesRoundTrip)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // The lengths leave remainders 2, 0 and 1 when divided by 3, so the encoded text ends in one
    // fill sign, none and two. The longest part holds all 256 byte values.
    for (size_t length : {size_t(254), size_t(255), size_t(256)}) {
        std::string part = bytes.substr(0, length);
        EXPECT_EQ(decode(base64(part).c_str()), part) << length << " bytes";
    }
}

TEST(Base64, StopsAtTheFirstCharacterOutsideTheAlphabet)
{
    // Whole bytes gathered before the stop are kept and leftover bits are dropped: "Zm" carries 12
    // bits, which make "f" with 4 to spare, while "Z" has 6 bits and makes nothing.
    const std::pair<const char*, std::string> cases[] = {
        {"Zm9v!YmFy", "foo"},
        {"Zm9vYmFy\nZm9v", "foobar"},
        {"Zm9v YmFy", "foo"},
        {"Zm=9v", "f"},          // the fill ends the input even mid-way
        {"Zm9v-_8", "foo"},      // the URL-safe letters are not ours
        {"Z", ""},               // a lone character makes no byte
        {"Zm9vY", "foo"},
        {"=Zm9v", ""},
        {"Zm9v\xC3\xA9", "foo"},
    };
    for (const auto& [encoded, bytes] : cases) EXPECT_EQ(decode(encoded), bytes) << encoded;
}

TEST(Base64, NullInputDecodesToNothing)
{
    EXPECT_EQ(KivUtility::Base64decode_len(nullptr), 1);
    // Filled with 'x' so that the zero checked below must have been written by the decoder.
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(KivUtility::Base64decode(out, nullptr), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(KivUtility::Base64decode(nullptr, "Zm9v"), 0);
}

TEST(SimpleDecrypt, KnownVector)
{
    // "play" with key 'K' (75): 'p' ^ 75, 'l' ^ 76, 'a' ^ 77, 'y' ^ 78 = 3B 20 2C 37.
    CString plain(KivUtility::simpleDecrypt("OyAsNw==", 'K'), &std::free);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain.get(), "play");
}

TEST(SimpleDecrypt, UndoesScramblingForEveryKindOfKey)
{
    const std::string text = "kvb-7f3a91c2e5d04b68 and a longer tail to pass key wrap-around";
    // Keys from 128 up turn negative where char is signed, yet must act as 128 to 255. The text
    // has 62 characters, so the larger keys wrap within it: key 200 reaches 255 at position 55,
    // where the combining byte becomes 0. Key 255 starts at 0 straight away.
    for (int key : {1, int('K'), int('z'), 127, 128, 200, 254, 255}) {
        std::string scrambled = text;
        for (size_t i = 0; i < scrambled.size(); ++i) {
            scrambled[i] = static_cast<char>(scrambled[i] ^ ((key + i) % 255));
        }
        // Scrambled text may contain zero bytes, so it is passed to the encoder as a std::string
        // and not as a C string.
        CString plain(KivUtility::simpleDecrypt(base64(scrambled).c_str(), static_cast<char>(key)), &std::free);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(std::string(plain.get()), text) << "key " << key;
    }
}

// Unscrambling zero bytes exposes the combining bytes themselves: (key + i) mod 255, which repeat
// every 255 positions and so never take the value 255.
TEST(SimpleDecrypt, CombiningBytesRepeatEvery255)
{
    // 600 bytes cover two full periods of 255 and part of a third.
    const size_t length = 600;
    const std::string zeros = base64(std::string(length, '\0'));
    for (int key : {0, 1, int('K'), 200, 254, 255}) {
        CString out(KivUtility::simpleDecrypt(zeros.c_str(), static_cast<char>(key)), &std::free);
        ASSERT_NE(out, nullptr);
        // Read as unsigned, since a combining byte such as 200 would compare as -56 through a
        // signed char. String functions are no use here either, because the output has zero bytes
        // in its middle.
        const auto* bytes = reinterpret_cast<const unsigned char*>(out.get());
        for (size_t i = 0; i < length; ++i) {
            ASSERT_EQ(bytes[i], (key + i) % 255) << "key " << key << ", byte " << i;
            // Keeps the comparison one period ahead inside the output.
            if (i + 255 < length) {
                ASSERT_EQ(bytes[i], bytes[i + 255]) << "key " << key << ", byte " << i;
            }
            ASSERT_NE(bytes[i], 255) << "key " << key << ", byte " << i;
        }
        EXPECT_EQ(bytes[length], 0) << "not zero-terminated";
    }
}

TEST(SimpleDecrypt, NullInputGivesEmptyStringAndOneLogLine)
{
    std::vector<std::string> lines;
    engine::setLogQuiet(true);
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    CString out(KivUtility::simpleDecrypt(nullptr, 'K'), &std::free);
    // Removed before the ASSERT below can leave the test, as the sink refers to the local `lines`.
    engine::setLogSink({});
    engine::setLogQuiet(false);
    // Null input still yields a heap string that the caller must free, not a null pointer.
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out.get(), "");
    EXPECT_EQ(lines.size(), 1u);
}

} // namespace

/*
 * Turns scrambled Base64 text into plain bytes in a new heap buffer. simpleDecrypt sizes the
 * buffer with Base64decode_len, fills it through Base64decode, then undoes the key in place.
 * Sizing and decoding share one prefix scan, so they agree on where the input ends.
 */
#include "Classes/host/KivUtility.h"

#include "engine/base/Log.h"

#include <cstdlib>

namespace {

// Value of a Base64 character, or -1 for anything outside the alphabet (the "=" fill included).
int sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int alphabetPrefixLength(const char* encoded)
{
    const auto* s = reinterpret_cast<const unsigned char*>(encoded);
    int n = 0;
    while (sextet(s[n]) >= 0) ++n;
    return n;
}

} // namespace

int KivUtility::Base64decode_len(const char* encoded)
{
    if (!encoded) return 1;
    // Rounds up to whole groups of four: "QUI=" has three usable characters and gets 4 bytes,
    // though it needs 3.
    return (alphabetPrefixLength(encoded) + 3) / 4 * 3 + 1;
}

int KivUtility::Base64decode(char* out, const char* encoded)
{
    if (!out) {
        engine::log("KivUtility: Base64decode without an output buffer");
        return 0;
    }
    if (!encoded) {
        out[0] = '\0';
        return 0;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(encoded);
    int length = alphabetPrefixLength(encoded);
    int written = 0;
    unsigned bits = 0;
    int bitCount = 0;
    for (int i = 0; i < length; ++i) {
        bits = ((bits << 6) | static_cast<unsigned>(sextet(s[i]))) & 0xFFFF; // keep only the bits still pending
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out[written++] = static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    out[written] = '\0';
    return written;
}

char* KivUtility::simpleDecrypt(const char* encoded, char key)
{
    if (!encoded) engine::log("KivUtility: simpleDecrypt without input; returning an empty string");
    auto* out = static_cast<char*>(std::malloc(static_cast<size_t>(Base64decode_len(encoded))));
    if (!out) {
        engine::log("KivUtility: simpleDecrypt out of memory");
        return nullptr;
    }
    int length = Base64decode(out, encoded);
    unsigned keyByte = static_cast<unsigned char>(key);
    // Counts by length because a decoded byte may itself be zero. With key 250, byte 5 meets 255 %
    // 255 = 0 and stays unchanged.
    for (int i = 0; i < length; ++i) out[i] = static_cast<char>(out[i] ^ ((keyByte + i) % 255));
    return out;
}

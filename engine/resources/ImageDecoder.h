#pragma once
// The picture decoders behind Image: PNG through libpng, JPEG through libjpeg-turbo, both libraries
// fuzzed for hostile input. Each refuses a file whole (false, the reason in `why`) rather than
// return part of a picture, and checks the announced size against the limits before it allocates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageDecoder {
public:
    struct Limits {
        int maxSide;    // pixels, either way
        long maxPixels; // width * height
    };
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba; // straight RGBA8, rows top to bottom
    };

    static bool decodePNG(const uint8_t* data, std::size_t size, const Limits& limits, Picture& out, std::string& why);
    static bool decodeJPEG(const uint8_t* data, std::size_t size, const Limits& limits, Picture& out, std::string& why);
    // Empty when w x h fits the limits, else the reason.
    static std::string checkSize(long width, long height, const Limits& limits);
};

} // namespace engine

#pragma once
// Shared helpers of the resource tests: encoded pictures on top of the temporary resource root.
#include "support/TempResourceRoot.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace restest {

// Encodes w x h pixels (colour of each from `pixel(x, y)`) with the given channel count.
inline std::vector<uint8_t> encode(int w, int h, int channels, const std::function<engine::Color4B(int, int)>& pixel,
                                   bool jpeg = false)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = pixel(x, y);
            const uint8_t all[4] = {c.r, c.g, c.b, c.a};
            if (channels == 1) raw.push_back(c.r);
            else if (channels == 2) raw.insert(raw.end(), {c.r, c.a});
            else raw.insert(raw.end(), all, all + channels);
        }
    std::vector<uint8_t> out;
    auto append = [](void* ctx, void* data, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    };
    if (jpeg) stbi_write_jpg_to_func(append, &out, w, h, channels, raw.data(), 95);
    else stbi_write_png_to_func(append, &out, w, h, channels, raw.data(), w * channels);
    return out;
}

inline std::vector<uint8_t> solidPNG(int w, int h, engine::Color4B c = engine::Color4B(200, 100, 50, 255))
{
    return encode(w, h, 4, [c](int, int) { return c; });
}

using ResourceTest = TempResourceRoot;

} // namespace restest

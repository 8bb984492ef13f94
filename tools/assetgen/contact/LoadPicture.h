#pragma once
// Reads a generated picture back as a premultiplied canvas for the contact tools; an unreadable file
// gives an empty canvas and a line on stderr.
#include "Canvas.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <string>

namespace gen {

inline Canvas loadPicture(const std::string& path)
{
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    Canvas c(data ? w : 0, data ? h : 0);
    if (!data) {
        std::fprintf(stderr, "cannot read picture %s\n", path.c_str());
        return c;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (size_t(y) * size_t(w) + size_t(x)) * 4;
            const float a = float(p[3]) / 255.f;
            c.at(x, y) = {float(p[0]) / 255.f * a, float(p[1]) / 255.f * a, float(p[2]) / 255.f * a, a};
        }
    stbi_image_free(data);
    return c;
}

} // namespace gen

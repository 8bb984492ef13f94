#pragma once
// Reads generated pictures and sheets back as premultiplied canvases for the contact tools; an
// unreadable picture gives an empty canvas and a line on stderr.
#include "Canvas.h"
#include "Output.h"

#include <pugixml.hpp>
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// The frames of a sheet, cut out of the texture its metadata names (that file name goes to
// `texture`); none when the sheet cannot be read.
inline std::vector<Frame> loadSheetFrames(const std::string& plistPath, std::string* texture = nullptr)
{
    std::vector<Frame> out;
    pugi::xml_document doc;
    if (!doc.load_file(plistPath.c_str())) return out;
    pugi::xml_node frames, meta;
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.text().get()) == "frames") frames = k.next_sibling("dict");
        if (std::string(k.text().get()) == "metadata") meta = k.next_sibling("dict");
    }
    if (!frames) return out;
    std::string textureFile;
    for (pugi::xml_node k = meta.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == "textureFileName") textureFile = k.next_sibling().text().get();
    if (texture) *texture = textureFile;
    const Canvas tex = loadPicture((std::filesystem::path(plistPath).parent_path() / textureFile).string());
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        int x = 0, y = 0, w = -1, h = -1;
        bool rotated = false;
        for (pugi::xml_node f = k.next_sibling("dict").child("key"); f; f = f.next_sibling("key")) {
            const std::string key = f.text().get();
            if (key == "frame" && std::sscanf(f.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4)
                w = -1;
            if (key == "rotated") rotated = std::string(f.next_sibling().name()) == "true";
        }
        if (w < 0 || h < 0) continue;
        // A frame laid on its side is stored turned a quarter clockwise, its region h wide.
        const int rw = rotated ? h : w, rh = rotated ? w : h;
        Canvas c(rw, rh);
        for (int j = 0; j < rh; ++j)
            for (int i = 0; i < rw; ++i)
                if (tex.inside(x + i, y + j)) c.at(i, j) = tex.at(x + i, y + j);
        out.push_back({k.text().get(), rotated ? c.turnedAnticlockwise() : std::move(c)});
    }
    return out;
}

} // namespace gen

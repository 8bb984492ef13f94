#pragma once
// A decoded picture: RGBA8 pixels kept on the CPU side. A renderer keeps its own copy (a GPU texture)
// under uniqueId() and learns of the destruction through its TextureReleaseQueue. One design unit is
// one texture pixel.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    // Takes straight (not premultiplied) RGBA8 pixels, rows top to bottom. Null for an empty size or
    // a pixel buffer of the wrong length.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& key = "");
    ~Texture2D() override;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Process-unique, never reused: the renderer's cache key.
    uint64_t uniqueId() const { return id_; }
    // The cache key it was loaded under (usually the file path), empty for made-up textures.
    const std::string& key() const { return key_; }

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_ = 0;
    std::string key_;
};

} // namespace engine

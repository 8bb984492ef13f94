#pragma once
// A decoded picture: RGBA8 pixels, on the CPU side until a renderer has its copy. A renderer keeps its own copy (a GPU texture)
// under uniqueId() and learns of the destruction through its TextureReleaseQueue. One design unit is
// one texture pixel.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    // Takes straight (not premultiplied) RGBA8 pixels, rows top to bottom. Null for an empty size or
    // a pixel buffer of the wrong length.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& key = "");
    // A file-backed texture of the picture file `key`, its pixels not read yet: reloadPixels() reads
    // them when a renderer first needs them. Null for an empty size or key.
    static Texture2D* createUnread(int width, int height, const std::string& key);
    ~Texture2D() override;

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size contentSize() const { return Size(float(width_), float(height_)); }
    // The CPU copy of the pixels; empty while a texture that can read or make them again has let it go
    // (see below).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool hasPixels() const { return !pixels_.empty(); }

    // A texture read from a picture file (TextureCache marks it) needs no CPU copy once a renderer
    // holds its own: releasePixels() frees it, and reloadPixels() reads the file again when a
    // renderer needs the pixels once more (its device was lost). The CPU copy is a cache of the file,
    // hence const. Made-up textures without a maker (below) keep their pixels: both calls leave them
    // alone.
    void setFileBacked(bool fileBacked) { fileBacked_ = fileBacked && !key_.empty(); }
    bool isFileBacked() const { return fileBacked_; }
    // A made-up texture whose pixels can be made again (a picture composed from others) is given
    // the maker: it then lets go of its CPU copy like a file-backed one, and reloadPixels() makes
    // the pixels anew. A maker returns the texture's whole RGBA8 picture, or nothing when it cannot.
    using PixelMaker = std::function<std::vector<uint8_t>()>;
    void setPixelMaker(PixelMaker maker) { maker_ = std::move(maker); }
    bool canRemakePixels() const { return fileBacked_ || maker_; }
    void releasePixels() const;
    // True when the pixels are there afterwards; false, with one log line, when the file cannot be
    // read again, the maker made nothing, or the picture no longer has the texture's size.
    bool reloadPixels() const;
    // A texture that can read or make its pixels again (see above) lets every renderer drop its
    // device copy at the renderer's next frame start, as for a destroyed texture; a renderer that
    // draws it afterwards reads the pixels again and uploads them. No effect on other textures.
    void releaseDeviceCopies() const;
    // Process-unique, never reused: the renderer's cache key.
    uint64_t uniqueId() const { return id_; }
    // The cache key it was loaded under (usually the file path), empty for made-up textures.
    const std::string& key() const { return key_; }

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    bool fileBacked_ = false;
    PixelMaker maker_;
    uint64_t id_ = 0;
    std::string key_;
};

} // namespace engine

#pragma once
// A picture being drawn: premultiplied RGBA floats, rows top to bottom, pixel centres at +0.5.
// Mask is a single coverage channel (text, glows, shadows).
#include "Paint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

class Mask {
public:
    Mask() = default;
    Mask(int w, int h) : w_(w), h_(h), v_(size_t(w) * size_t(h), 0.f) {}
    int width() const { return w_; }
    int height() const { return h_; }
    float& at(int x, int y) { return v_[size_t(y) * size_t(w_) + size_t(x)]; }
    float at(int x, int y) const { return v_[size_t(y) * size_t(w_) + size_t(x)]; }
    // 0 outside the mask.
    float sample(int x, int y) const { return x < 0 || y < 0 || x >= w_ || y >= h_ ? 0.f : at(x, y); }
    std::vector<float>& values() { return v_; }
    const std::vector<float>& values() const { return v_; }

    // Approximate gaussian (three box passes); radius in pixels.
    Mask blurred(float radius) const;
    // Grown by `radius` pixels with a round pen, anti-aliased (outlines of text and icons).
    Mask dilated(float radius) const;
    // Same mask moved by whole pixels, size grown by `pad` on every side.
    Mask padded(int pad) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> v_;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h)) {}
    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return px_.empty(); }
    Rgba& at(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // Straight colour `c` over the pixel with the given coverage.
    void blend(int x, int y, Rgba c, float coverage = 1.f);
    // Adds light: colour times coverage, alpha grows as for "over".
    void addLight(int x, int y, Rgba c, float coverage = 1.f);
    void fill(Rgba c);

    // Puts `src` over this canvas with its top-left corner at whole pixel (dx, dy).
    void drawImage(const Canvas& src, int dx, int dy, float opacity = 1.f);
    // Puts `src` centred at (cx, cy), scaled and turned (radians, clockwise on screen), bilinear.
    void drawImageTransformed(const Canvas& src, V2 centre, float scale, float radians = 0, float opacity = 1.f);
    // Paints `c` through a mask placed at (dx, dy).
    void drawMask(const Mask& m, int dx, int dy, Rgba c, float opacity = 1.f);
    // Multiplies every alpha (and premultiplied colour) by the mask value (1 keeps, 0 clears).
    void clipTo(const Mask& m);

    // Premultiplied bilinear sample; transparent outside.
    Rgba sampleBilinear(float x, float y) const;
    // Straight alpha channel as a mask.
    Mask alphaMask() const;
    // Box-filtered reduction by an integer factor (drawing at a higher resolution first).
    Canvas downsampled(int factor) const;
    // Turned a quarter clockwise (the top row becomes the right column), and the way back: how a
    // frame laid on its side in a sheet is stored and read out again.
    Canvas turnedClockwise() const;
    Canvas turnedAnticlockwise() const;
    // Straight RGBA8, rows top to bottom.
    std::vector<uint8_t> toRGBA8() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

// File writers; false and a message on stderr when the file cannot be written.
// A PNG's bytes (empty after an encoder failure) from rows top to bottom: straight RGBA8, or with a
// palette (straight RGBA entries) one index a pixel.
std::vector<uint8_t> encodePngRows(const uint8_t* pixels, int width, int height,
                                   const std::vector<std::array<uint8_t, 4>>* palette);
// An encoded picture's bytes into a file; false (with a line on stderr) when empty or not written.
bool saveEncoded(const std::vector<uint8_t>& bytes, const std::string& path);
bool savePng(const Canvas& c, const std::string& path);
bool saveJpg(const Canvas& c, const std::string& path, int quality);

} // namespace gen

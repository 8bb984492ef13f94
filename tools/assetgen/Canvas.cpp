/*
 * Composites drawings, masks and other pictures into a picture of float pixels, then packs the
 * result into bytes and writes it as PNG or JPEG. Pixels are held with their colour already
 * multiplied by alpha, while the colours passed to blend, addLight, fill and drawMask are plain
 * and get multiplied on the way in. That form lets layering, bilinear sampling and averaging work
 * on the four channels alike. toRGBA8 divides the alpha out again, and both savers go through it.
 * PNG bytes are gathered in memory before a file is opened; JPEG is written straight to its path.
 */
#include "Canvas.h"

#include <png.h>
#include <stb/stb_image_write.h>

#include <csetjmp>
#include <cstdio>

namespace gen {

// Source-over for one pixel, with `c` not yet multiplied by its alpha. Half-covered opaque red on
// opaque white gives a = 0.5 and (0.5 + 0.5, 0.5, 0.5, 1). Positions off the canvas are ignored,
// so callers may draw across the edges.
void Canvas::blend(int x, int y, Rgba c, float coverage)
{
    if (!inside(x, y)) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    Rgba& d = at(x, y);
    const float k = 1 - a;
    d = {c.r * a + d.r * k, c.g * a + d.g * k, c.b * a + d.b * k, a + d.a * k};
}

// Adds the light onto what is there instead of covering it: the old colour is not reduced by 1 - a
// as in blend, only capped at 1.
void Canvas::addLight(int x, int y, Rgba c, float coverage)
{
    if (!inside(x, y)) return;
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    Rgba& d = at(x, y);
    d.r = std::min(1.f, d.r + c.r * a);
    d.g = std::min(1.f, d.g + c.g * a);
    d.b = std::min(1.f, d.b + c.b * a);
    d.a = std::min(1.f, a + d.a * (1 - a));
    // A sum of colours can outgrow the combined alpha; capping by it keeps each channel no larger
    // than alpha, which the division in toRGBA8 counts on. It has to follow the update of d.a.
    d.r = std::min(d.r, d.a), d.g = std::min(d.g, d.a), d.b = std::min(d.b, d.a);
}

// Replaces the pixels, old alpha included, rather than blending over them.
void Canvas::fill(Rgba c)
{
    for (Rgba& p : px_) p = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Like blend, but `s` comes from a canvas and already carries its alpha: its colour is scaled by
// opacity alone. Multiplying by `a` here would apply the alpha twice and darken soft edges.
static void over(Rgba& d, const Rgba& s, float opacity)
{
    const float a = s.a * opacity;
    if (a <= 0) return;
    const float k = 1 - a;
    d = {s.r * opacity + d.r * k, s.g * opacity + d.g * k, s.b * opacity + d.b * k, a + d.a * k};
}

void Canvas::drawImage(const Canvas& src, int dx, int dy, float opacity)
{
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x)
            if (inside(x + dx, y + dy)) over(at(x + dx, y + dy), src.at(x, y), opacity);
}

Rgba Canvas::sampleBilinear(float x, float y) const
{
    x -= 0.5f, y -= 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    auto get = [&](int xi, int yi) { return inside(xi, yi) ? at(xi, yi) : Rgba(0, 0, 0, 0); };
    const Rgba a = get(x0, y0), b = get(x0 + 1, y0), c = get(x0, y0 + 1), d = get(x0 + 1, y0 + 1);
    auto l = [&](float p, float q, float r, float s) { return lerp(lerp(p, q, fx), lerp(r, s, fx), fy); };
    return {l(a.r, b.r, c.r, d.r), l(a.g, b.g, c.g, d.g), l(a.b, b.b, c.b, d.b), l(a.a, b.a, c.a, d.a)};
}

// Walks the target pixels and maps each back into the source, so enlarging or turning leaves no
// holes. `scale` must not be zero, as the mapping divides by it. Only four source pixels are read
// per target pixel, so a strong reduction skips some; downsampled averages them all.
void Canvas::drawImageTransformed(const Canvas& src, V2 centre, float scale, float radians, float opacity)
{
    // Half the source's diagonal reaches its corners at any angle, plus two pixels of margin: 100
    // x 100 at scale 0.5 gives about 37.4.
    const float half = 0.5f * std::sqrt(float(src.w_ * src.w_ + src.h_ * src.h_)) * scale + 2;
    const int x0 = std::max(0, int(centre.x - half)), x1 = std::min(w_ - 1, int(centre.x + half));
    const int y0 = std::max(0, int(centre.y - half)), y1 = std::min(h_ - 1, int(centre.y + half));
    const V2 srcCentre(float(src.w_) * 0.5f, float(src.h_) * 0.5f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const V2 local = (V2(float(x) + 0.5f, float(y) + 0.5f) - centre).rotated(-radians) / scale + srcCentre;
            const Rgba s = src.sampleBilinear(local.x, local.y);
            if (s.a > 0) over(at(x, y), s, opacity);
        }
}

void Canvas::drawMask(const Mask& m, int dx, int dy, Rgba c, float opacity)
{
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            const float v = m.at(x, y);
            if (v > 0) blend(x + dx, y + dy, c, v * opacity);
        }
}

// Scales colour and alpha together; lowering alpha alone would leave colour larger than its alpha.
void Canvas::clipTo(const Mask& m)
{
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float k = clamp01(m.sample(x, y));
            Rgba& p = at(x, y);
            p = {p.r * k, p.g * k, p.b * k, p.a * k};
        }
}

Mask Canvas::alphaMask() const
{
    Mask m(w_, h_);
    for (size_t i = 0; i < px_.size(); ++i) m.values()[i] = px_[i].a;
    return m;
}

// Box filter over f by f blocks, with `f` at least 1. The division drops leftover columns and
// rows: a width of 10 with f = 4 gives 2 columns and ignores the last 2. Transparent pixels add no
// colour to the average, since theirs is already multiplied to zero.
Canvas Canvas::downsampled(int f) const
{
    Canvas out(w_ / f, h_ / f);
    const float k = 1.f / float(f * f);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            Rgba s;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) {
                    const Rgba& p = at(x * f + i, y * f + j);
                    s.r += p.r, s.g += p.g, s.b += p.b, s.a += p.a;
                }
            out.at(x, y) = {s.r * k, s.g * k, s.b * k, s.a * k};
        }
    return out;
}

static uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.f)); }

// Width and height swap. The top-left pixel (0, 0) lands at (h_ - 1, 0), the new top-right corner.
Canvas Canvas::turnedClockwise() const
{
    Canvas out(h_, w_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.at(h_ - 1 - y, x) = at(x, y);
    return out;
}

// The inverse of turnedClockwise: (0, 0) lands at (0, w_ - 1), the new bottom-left corner.
Canvas Canvas::turnedAnticlockwise() const
{
    Canvas out(h_, w_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.at(y, w_ - 1 - x) = at(x, y);
    return out;
}

// Undoes the multiplication by alpha, as PNG stores plain colours: red 0.25 at alpha 0.5 becomes
// 0.5, stored as 128.
std::vector<uint8_t> Canvas::toRGBA8() const
{
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        const uint8_t a = toByte(p.a);
        // Keeps a zero or vanishing alpha from dividing.
        const float inv = p.a > 1e-6f ? 1.f / p.a : 0.f;
        // Fully transparent pixels are stored as transparent black: it packs better and never shows.
        out[i * 4 + 0] = a ? toByte(p.r * inv) : 0;
        out[i * 4 + 1] = a ? toByte(p.g * inv) : 0;
        out[i * 4 + 2] = a ? toByte(p.b * inv) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}

// `pixels` holds rows packed without padding: one index byte per pixel with a palette, four RGBA
// bytes without. An empty result means failure, and saveEncoded treats it so.
std::vector<uint8_t> encodePngRows(const uint8_t* pixels, int width, int height, const std::vector<std::array<uint8_t, 4>>* palette)
{
    // libpng's deflate at its best: the same pixels as any encoder, in about two thirds of the bytes
    // stb's writer needs, which a download of the game feels.
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_compression_level(png, 9);
    // Colour rows: a filter chosen per row. Rows of palette indices do not predict from their
    // neighbours the way colour values do: none.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, palette ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    if (palette) {
        for (const auto& c : *palette) {
            colours.push_back(png_color{c[0], c[1], c[2]});
            alphas.push_back(c[3]);
        }
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        // The opaque entries at the end need no alpha.
        while (!alphas.empty() && alphas.back() == 255) alphas.pop_back();
        // Entries beyond this table count as opaque: alphas 0, 128, 255, 255 shrink to two, and a
        // wholly opaque palette writes no table.
        if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    const size_t stride = size_t(width) * (palette ? 1 : 4);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

static std::vector<uint8_t> encodePng(const Canvas& c)
{
    const std::vector<uint8_t> rgba = c.toRGBA8();
    return encodePngRows(rgba.data(), c.width(), c.height(), nullptr);
}

// Empty bytes are a failed encoding: no file is opened then, so one already at the path is not
// truncated.
bool saveEncoded(const std::vector<uint8_t>& bytes, const std::string& path)
{
    std::FILE* f = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    if (f && std::fclose(f) != 0) return false;
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

bool savePng(const Canvas& c, const std::string& path) { return saveEncoded(encodePng(c), path); }

// JPEG has no alpha, so the fourth byte is dropped: fully transparent pixels come out black,
// partly transparent ones in their full colour.
bool saveJpg(const Canvas& c, const std::string& path, int quality)
{
    std::vector<uint8_t> rgba = c.toRGBA8();
    std::vector<uint8_t> rgb(size_t(c.width()) * size_t(c.height()) * 3);
    for (size_t i = 0; i < rgb.size() / 3; ++i)
        for (int k = 0; k < 3; ++k) rgb[i * 3 + size_t(k)] = rgba[i * 4 + size_t(k)];
    if (!stbi_write_jpg(path.c_str(), c.width(), c.height(), 3, rgb.data(), quality)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace gen

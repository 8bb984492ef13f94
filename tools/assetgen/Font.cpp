/*
 * Turns a line of UTF-8 text into coverage and paints it with a gradient, outline, shadow and
 * glow. The text is decoded into code points, layout() gives each a pen position, and renderText()
 * rasterises them into one mask that the drawing functions colour in layers from back to front.
 * drawText and drawTextLeft place a whole line by its ink, while glyphPicture places a single
 * character by its advance so that pictures can be joined later. The three fonts are loaded
 * together on first use and shared from then on; fontsAvailable() should be checked before
 * anything is measured or drawn.
 */
#include "Font.h"

#include <stb/stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace gen {

namespace {

// font() and fontsAvailable() cast 0 to 2 to Face, so a new face needs a path here, a larger array
// in font() and a higher limit in both loops.
const char* fontPath(Face f)
{
    switch (f) {
    case Face::Bold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::Regular: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::SerifBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    }
    return "";
}

// stb_truetype keeps a pointer into `data` inside `info`, so the bytes must stay alive and unmoved
// for as long as the info is used.
struct LoadedFont {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

// Fonts are read once; stbtt_fontinfo is read-only afterwards, so threads share it.
const LoadedFont& font(Face f)
{
    static const std::unique_ptr<LoadedFont> fonts[3] = {
        std::make_unique<LoadedFont>(), std::make_unique<LoadedFont>(), std::make_unique<LoadedFont>()};
    // Initialising a function-local static is thread-safe: the first caller loads all three fonts
    // while other threads wait here. A file that is missing or cannot be parsed leaves ok false,
    // and the reference is still returned.
    static const bool loaded = [] {
        for (int i = 0; i < 3; ++i) {
            std::ifstream in(fontPath(Face(i)), std::ios::binary);
            fonts[i]->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            fonts[i]->ok = !fonts[i]->data.empty() && stbtt_InitFont(&fonts[i]->info, fonts[i]->data.data(), 0);
        }
        return true;
    }();
    (void)loaded;
    return *fonts[int(f)];
}

// Decodes UTF-8: the lead byte gives the number of following bytes, each of which adds six bits.
// For example C3 A9 gives 3, then 3 * 64 + 41 = 233. A sequence cut off by the end of the string
// yields the bits read so far, without reading past the end.
std::vector<int> codepoints(const std::string& s)
{
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int cp = c, extra = 0;
        if (c >= 0xf0) cp = c & 7, extra = 3;
        else if (c >= 0xe0) cp = c & 15, extra = 2;
        else if (c >= 0xc0) cp = c & 31, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 63);
        out.push_back(cp);
    }
    return out;
}

// x has one entry for each entry of cps, measured from the start of the line; width leaves out the
// tracking after the last glyph.
struct Layout {
    std::vector<int> cps;
    std::vector<float> x; // pen position of each glyph
    float width = 0, scale = 0;
};

// Advances and kerning come in font units, so both are scaled and squeezed; tracking is already in
// pixels and is added as it is. Two glyphs with an advance of 10 and tracking 2, without kerning,
// start at 0 and 12 and give a width of 22.
Layout layout(const std::string& text, const stbtt_fontinfo& info, float size, float squeeze, float tracking)
{
    Layout l;
    l.cps = codepoints(text);
    l.scale = stbtt_ScaleForMappingEmToPixels(&info, size);
    float pen = 0;
    for (size_t i = 0; i < l.cps.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, l.cps[i], &advance, &lsb);
        l.x.push_back(pen);
        pen += float(advance) * l.scale * squeeze + tracking;
        if (i + 1 < l.cps.size()) pen += float(stbtt_GetCodepointKernAdvance(&info, l.cps[i], l.cps[i + 1])) * l.scale * squeeze;
    }
    l.width = pen - (l.cps.empty() ? 0 : tracking);
    return l;
}

} // namespace

// Loads the fonts if that has not happened yet and reports the first one that failed, including a
// file that exists but cannot be parsed. `missing` may be null.
bool fontsAvailable(std::string* missing)
{
    for (int i = 0; i < 3; ++i)
        if (!font(Face(i)).ok) {
            if (missing) *missing = fontPath(Face(i));
            return false;
        }
    return true;
}

// Measures with the same layout that renderText uses. This is the sum of advances, which can
// differ from the width of the visible ink.
float textWidth(const std::string& text, Face face, float size, float squeeze, float tracking)
{
    return layout(text, font(face).info, size, squeeze, tracking).width;
}

TextMask renderText(const std::string& text, Face face, float size, float squeeze, float tracking, int pad)
{
    const stbtt_fontinfo& info = font(face).info;
    const Layout l = layout(text, info, size, squeeze, tracking);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The height comes from the font's metrics and not from the text, so every line of one face,
    // size and pad has its baseline on the same row. The descent is negative in stb_truetype,
    // hence the sign.
    const int top = int(std::ceil(float(ascent) * l.scale)), bottom = int(std::ceil(float(-descent) * l.scale));
    TextMask out;
    out.mask = Mask(int(std::ceil(l.width)) + 2 * pad + 4, top + bottom + 2 * pad);
    out.baseline = pad + top;
    float inkTop = 1e9f, inkBottom = -1e9f;
    const float sx = l.scale * squeeze, sy = l.scale;
    for (size_t i = 0; i < l.cps.size(); ++i) {
        const float fx = float(pad) + 1 + l.x[i];
        // The pen position is split into a whole pixel and a fraction. The fraction goes to the
        // rasteriser, so spacing is kept finer than a pixel: 13.4 draws at column 13 with the
        // glyph shifted by 0.4.
        const int ix = int(std::floor(fx));
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, l.cps[i], sx, sy, fx - float(ix), 0, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has no bitmap, but layout() has already moved the pen past it.
        if (gw <= 0 || gh <= 0) continue;
        std::vector<unsigned char> bmp(size_t(gw) * size_t(gh));
        stbtt_MakeCodepointBitmapSubpixel(&info, bmp.data(), gw, gh, gw, sx, sy, fx - float(ix), 0, l.cps[i]);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const int mx = ix + x0 + x, my = out.baseline + y0 + y;
                if (mx < 0 || my < 0 || mx >= out.mask.width() || my >= out.mask.height()) continue;
                float& v = out.mask.at(mx, my);
                // Neighbouring glyph boxes may overlap, so coverage is added and capped at 1;
                // plain assignment would let one glyph's empty pixels erase the other's ink.
                v = std::min(1.f, v + float(bmp[size_t(y) * size_t(gw) + size_t(x)]) / 255.f);
            }
        inkTop = std::min(inkTop, float(out.baseline + y0));
        inkBottom = std::max(inkBottom, float(out.baseline + y1));
    }
    // With no ink at all the start values are still in place, and both rows fall back to the
    // baseline.
    out.inkTop = inkTop < 1e8f ? inkTop : float(out.baseline);
    out.inkBottom = inkBottom > -1e8f ? inkBottom : float(out.baseline);
    return out;
}

// Ink columns of a mask (first and last column holding coverage).
static void inkColumns(const Mask& m, int& first, int& last)
{
    // A mask without ink keeps first = width and last = -1, so last < first tells the caller that
    // it is blank.
    first = m.width(), last = -1;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.at(x, y) > 0.02f) first = std::min(first, x), last = std::max(last, x);
}

static float drawTextAt(Canvas& c, const std::string& text, V2 anchor, bool centred, TextStyle st, float maxWidth)
{
    const float margin = 2 * st.outline + std::fabs(st.shadowOffset.x) + st.glow;
    if (maxWidth > 0) {
        const float w = textWidth(text, st.face, st.size, st.squeeze, st.tracking) + margin;
        // Only the text shrinks, the margin stays: a text width of 100 with margin 4 and a limit
        // of 84 gives a factor of 80 / 100. The floor of 0.3 also covers a margin larger than the
        // limit, so a very long line can still end up wider than maxWidth.
        if (w > maxWidth) st.size *= std::max(0.3f, (maxWidth - margin) / (w - margin));
    }
    // Empty border for everything that spreads beyond the letters, so that the outline, blur and
    // glow are not cut off at the mask's edge.
    const int pad = int(std::ceil(st.outline + st.shadowBlur * 2 + st.glow * 2 + std::fabs(st.shadowOffset.x) +
                                  std::fabs(st.shadowOffset.y))) + 2;
    TextMask tm = renderText(text, st.face, st.size, st.squeeze, st.tracking, pad);
    int first, last;
    inkColumns(tm.mask, first, last);
    if (last < first) return 0;
    // last is inclusive, so 1 is added to reach the right edge of the ink: columns 3 to 12 have
    // their middle at 8.
    const float inkMidX = 0.5f * float(first + last + 1), inkMidY = 0.5f * (tm.inkTop + tm.inkBottom);
    // When left-aligned, the outer edge of the outline lands on the anchor, with the ink starting
    // one outline width further right.
    const float left = centred ? anchor.x - inkMidX : anchor.x - float(first) + st.outline;
    const int dx = int(std::lround(left)), dy = int(std::lround(anchor.y - inkMidY));
    const Mask outline = st.outline > 0 ? tm.mask.dilated(st.outline) : tm.mask;
    // Back to front: glow, shadow, outline, fill. Glow and shadow are made from the outlined
    // shape, so they follow its outer edge.
    if (st.glow > 0) c.drawMask(outline.blurred(st.glow), dx, dy, st.glowColour);
    // A shadow with neither offset nor blur would lie exactly behind the outlined letters, so it
    // is skipped.
    if (st.shadowColour.a > 0 && (st.shadowOffset.x != 0 || st.shadowOffset.y != 0 || st.shadowBlur > 0))
        c.drawMask(st.shadowBlur > 0 ? outline.blurred(st.shadowBlur) : outline, dx + int(st.shadowOffset.x),
                   dy + int(st.shadowOffset.y), st.shadowColour);
    if (st.outline > 0) c.drawMask(outline, dx, dy, st.outlineColour);
    // At least 1, because it divides the gradient position below.
    const float h = std::max(1.f, tm.inkBottom - tm.inkTop);
    for (int y = 0; y < tm.mask.height(); ++y) {
        const Rgba fill = mix(st.top, st.bottom, clamp01((float(y) - tm.inkTop) / h));
        for (int x = 0; x < tm.mask.width(); ++x)
            if (tm.mask.at(x, y) > 0) c.blend(x + dx, y + dy, fill, tm.mask.at(x, y));
    }
    return float(last - first + 1) + 2 * st.outline;
}

// A code point of 0x80 or above leaves the string empty, and the result is a blank picture that
// still has the character's advance.
Canvas glyphPicture(char32_t codepoint, const TextStyle& st, int overhang)
{
    std::string utf8;
    if (codepoint < 0x80) utf8 += char(codepoint);  // the game sets printable ASCII only
    const stbtt_fontinfo& info = font(st.face).info;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, st.size);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, int(codepoint), &advance, &lsb);
    // Rounded because pictures are whole pixels wide: an advance of 17.6 gives 18, and an overhang
    // of 3 makes the canvas 24. Pictures joined into a line must therefore overlap by twice the
    // overhang.
    const int width = int(std::lround(float(advance) * scale * st.squeeze + st.tracking));
    const int pad = int(std::ceil(st.outline + std::fabs(st.shadowOffset.y))) + 1;
    const TextMask tm = renderText(utf8, st.face, st.size, st.squeeze, st.tracking, pad);
    Canvas c(width + 2 * overhang, tm.mask.height());
    // renderText puts the pen at pad + 1: move it to the overhang.
    const int dx = overhang - pad - 1, dy = 0;
    const Mask outline = st.outline > 0 ? tm.mask.dilated(st.outline) : tm.mask;
    // Only a hard shadow is drawn here; the style's shadowBlur and glow have no effect on these
    // pictures.
    if (st.shadowColour.a > 0 && (st.shadowOffset.x != 0 || st.shadowOffset.y != 0))
        c.drawMask(outline, dx + int(st.shadowOffset.x), dy + int(st.shadowOffset.y), st.shadowColour);
    if (st.outline > 0) c.drawMask(outline, dx, dy, st.outlineColour);
    // The gradient runs from the capitals' top to the baseline, whatever this character's ink.
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float top = float(tm.baseline) - float(ascent) * scale * 0.75f, bottom = float(tm.baseline);
    for (int y = 0; y < tm.mask.height(); ++y) {
        const Rgba fill = mix(st.top, st.bottom, clamp01((float(y) - top) / std::max(1.f, bottom - top)));
        for (int x = 0; x < tm.mask.width(); ++x)
            if (tm.mask.at(x, y) > 0) c.blend(x + dx, y + dy, fill, tm.mask.at(x, y));
    }
    return c;
}

float drawText(Canvas& c, const std::string& text, V2 centre, TextStyle style, float maxWidth)
{
    return drawTextAt(c, text, centre, true, style, maxWidth);
}

float drawTextLeft(Canvas& c, const std::string& text, V2 leftMiddle, TextStyle style, float maxWidth)
{
    return drawTextAt(c, text, leftMiddle, false, style, maxWidth);
}

} // namespace gen

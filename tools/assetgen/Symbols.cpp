/*
 * Gives each ball colour its tint and describes the ball symbols and icons as signed distances,
 * negative inside the shape. Shapes are combined with min (union) and max with a negated distance
 * (cut), and subtracting a constant grows and rounds an outline. The two drawing functions turn an
 * icon's distance into a pixel mask through iconMask, paint a widened copy as the outline and then
 * the fill over it. Polygons are static because the distance functions run once per sample point,
 * and building the points each time would be wasteful.
 */
#include "Symbols.h"

#include "Raster.h"

namespace gen {

Rgba ballColour(int colour)
{
    static const Rgba table[kColourCount] = {hex(0xfff511), hex(0x04c1ff), hex(0xfd0701), hex(0x8e8e8d),
                                             hex(0xfe00fe), hex(0x044cff), hex(0x14fe01)};
    // Numbers out of range are clamped: 0 gives the first colour and 9 the seventh.
    return table[std::clamp(colour, 1, kColourCount) - 1];
}

float symbolDistance(int colour, V2 p)
{
    // The case numbers are the colour numbers of ballColour's table, so both must change together.
    // Whatever is not 1 to 6 gets the plus.
    switch (colour) {
    case 1: {
        // With y down, the start angle of minus a quarter turn points the first tip up. The centre
        // sits a little low because the lower tips reach only about 0.81 down, against 1.0 up.
        static const std::vector<V2> star = starPoints(V2(0, 0.06f), 5, 1.0f, 0.45f, -kPi / 2);
        return sdPolygon(p, star);
    }
    case 2: {
        static const std::vector<V2> tri = regularPolygon(V2(0, 0.15f), 3, 0.95f, -kPi / 2);
        return sdPolygon(p, tri) - 0.06f;
    }
    case 3: return sdHeart(p, V2(0, 0.05f), 0.82f);
    // A disc with a second disc cut out of its upper right: max keeps points inside the first and
    // outside the second. At (0.42, -0.22) the values are about -0.38 and 0.7, so the point is
    // outside.
    case 4: return std::max(sdCircle(p, V2(0, 0), 0.85f), -sdCircle(p, V2(0.42f, -0.22f), 0.7f));
    case 5: {
        static const std::vector<V2> diamond = {V2(0, -1), V2(0.6f, 0), V2(0, 1), V2(-0.6f, 0)};
        return sdPolygon(p, diamond) - 0.04f;
    }
    case 6: return sdRing(p, V2(0, 0), 0.62f, 0.26f);
    default:
        return std::min(sdRoundBox(p, V2(0, 0), V2(0.85f, 0.27f), 0.08f), sdRoundBox(p, V2(0, 0), V2(0.27f, 0.85f), 0.08f));
    }
}

std::string iconName(Icon icon)
{
    // In the order of the Icon enumerators, whose value is the index; a new icon needs its name at
    // the same place.
    static const char* names[kIconCount] = {"pause", "bomb", "backward", "goal", "color",
                                            "lightning", "samecolor", "slowdown", "aim", "arrow"};
    return names[int(icon)];
}

namespace {

float bombShape(V2 p)
{
    const float body = sdCircle(p, V2(-0.12f, 0.18f), 0.68f);
    const V2 capDir = V2(0.6f, -0.6f).normalized();
    // The point is turned into the cap's own frame, so the tilted cap can be measured as an
    // upright box.
    const float cap = sdRoundBox((p - V2(0.3f, -0.27f)).rotated(-kPi / 4), V2(0, 0), V2(0.2f, 0.14f), 0.04f);
    const float fuse = std::fabs(sdCircle(p, V2(0.75f, -0.35f), 0.32f)) - 0.07f;
    // Cuts the ring along a line through its centre and keeps one half as the curved fuse.
    const float fuseCut = std::max(fuse, -(p - V2(0.75f, -0.35f)).dot(capDir.rotated(kPi / 2)));
    static const std::vector<V2> spark = starPoints(V2(0.78f, -0.8f), 4, 0.26f, 0.08f, 0);
    return std::min({body, cap, fuseCut, sdPolygon(p, spark)});
}

float backwardShape(V2 p)
{
    static const std::vector<V2> a = {V2(-0.05f, -0.62f), V2(-0.05f, 0.62f), V2(-0.95f, 0)};
    // The second triangle's tip touches the back edge of the first at x = -0.05, which joins them
    // into one double arrow.
    static const std::vector<V2> b = {V2(0.85f, -0.62f), V2(0.85f, 0.62f), V2(-0.05f, 0)};
    return std::min(sdPolygon(p, a), sdPolygon(p, b)) - 0.06f;
}

float lightningShape(V2 p)
{
    // Corners in order round the outline; swapping two would make the edges cross.
    static const std::vector<V2> bolt = {V2(0.2f, -1.0f), V2(-0.55f, 0.12f), V2(-0.05f, 0.12f),
                                         V2(-0.3f, 1.0f), V2(0.6f, -0.22f), V2(0.08f, -0.22f), V2(0.42f, -1.0f)};
    return sdPolygon(p, bolt) - 0.03f;
}

float hourglassShape(V2 p)
{
    static const std::vector<V2> glass = {V2(-0.55f, -0.72f), V2(0.55f, -0.72f), V2(0.08f, 0),
                                          V2(0.55f, 0.72f), V2(-0.55f, 0.72f), V2(-0.08f, 0)};
    const float bars = std::min(sdRoundBox(p, V2(0, -0.82f), V2(0.72f, 0.13f), 0.06f),
                                sdRoundBox(p, V2(0, 0.82f), V2(0.72f, 0.13f), 0.06f));
    return std::min(sdPolygon(p, glass) - 0.04f, bars);
}

float aimShape(V2 p)
{
    const float ring = sdRing(p, V2(0, 0), 0.62f, 0.11f);
    float ticks = 1e9f;
    for (int i = 0; i < 4; ++i) {
        // One tick per quarter turn, running from 0.38 to 0.98 and so across the ring at 0.62.
        const V2 d = polar(1, float(i) * kPi / 2);
        ticks = std::min(ticks, sdCapsule(p, d * 0.38f, d * 0.98f, 0.1f));
    }
    return std::min({ring, ticks, sdCircle(p, V2(0, 0), 0.14f)});
}

float arrowShape(V2 p)
{
    static const std::vector<V2> head = {V2(0, -1.0f), V2(0.72f, -0.15f), V2(-0.72f, -0.15f)};
    return std::min(sdPolygon(p, head) - 0.05f, sdRoundBox(p, V2(0, 0.4f), V2(0.22f, 0.58f), 0.06f));
}

float sameColourShape(V2 p)
{
    return std::min({sdCircle(p, V2(0, -0.45f), 0.4f), sdCircle(p, V2(-0.48f, 0.38f), 0.4f),
                     sdCircle(p, V2(0.48f, 0.38f), 0.4f)});
}

float colourShape(V2 p)
{
    // A paint drop: a disc with a point on top.
    static const std::vector<V2> tip = {V2(0, -1.0f), V2(0.55f, -0.05f), V2(-0.55f, -0.05f)};
    // The smooth union fills the crease where the point meets the disc.
    return smoothUnion(sdCircle(p, V2(0, 0.28f), 0.66f), sdPolygon(p, tip), 0.12f);
}

} // namespace

float iconDistance(Icon icon, V2 p)
{
    switch (icon) {
    case Icon::Pause:
        return std::min(sdRoundBox(p, V2(-0.38f, 0), V2(0.24f, 0.8f), 0.1f), sdRoundBox(p, V2(0.38f, 0), V2(0.24f, 0.8f), 0.1f));
    case Icon::Bomb: return bombShape(p);
    case Icon::Backward: return backwardShape(p);
    case Icon::Goal: return std::min(sdRing(p, V2(0, 0), 0.72f, 0.14f), sdCircle(p, V2(0, 0), 0.3f));
    case Icon::Colour: return colourShape(p);
    case Icon::Lightning: return lightningShape(p);
    case Icon::SameColour: return sameColourShape(p);
    case Icon::SlowDown: return hourglassShape(p);
    case Icon::Aim: return aimShape(p);
    case Icon::Arrow: return arrowShape(p);
    }
    // Reached only by a value without a case; a positive distance means outside, so the shape is
    // empty.
    return 1;
}

static Mask iconMask(const Canvas& canvas, Icon icon, V2 c, float size)
{
    const float half = size * 0.5f;
    // Pixels are scaled into the unit square and the distance back to pixels, which keeps edges
    // equally sharp at any size. At size 64, a point 16 pixels right of c is at 0.5, and a
    // distance of 0.1 becomes 3.2 pixels. The size must not be zero.
    return shapeMask(canvas.width(), canvas.height(), [&](V2 p) { return iconDistance(icon, (p - c) / half) * half; });
}

void drawIcon(Canvas& canvas, Icon icon, V2 c, float size, Rgba fill, Rgba outlineColour, float outline)
{
    const Mask m = iconMask(canvas, icon, c, size);
    // The widened shape is filled solid and must come first; the fill then covers all but a rim
    // `outline` pixels wide.
    if (outline > 0) canvas.drawMask(m.dilated(outline), 0, 0, outlineColour);
    canvas.drawMask(m, 0, 0, fill);
}

void drawRainbowIcon(Canvas& canvas, Icon icon, V2 c, float size, Rgba outlineColour, float outline)
{
    const Mask m = iconMask(canvas, icon, c, size);
    if (outline > 0) canvas.drawMask(m.dilated(outline), 0, 0, outlineColour);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (m.at(x, y) <= 0) continue;
            // Maps the angle round c to 0..1. A pixel straight to the right gives 0.5, which is
            // 3.0 on the scale of six hues, so it shows hues[3] unmixed.
            const float a = std::atan2(float(y) + 0.5f - c.y, float(x) + 0.5f - c.x) / (2 * kPi) + 0.5f;
            // The remainder catches a = 1, straight to the left, where the index would otherwise
            // be 6. The last hue blends back into the first, so no seam shows there.
            const int k = int(a * 6) % 6;
            static const Rgba hues[6] = {hex(0xff4b4b), hex(0xffa62b), hex(0xffee3a), hex(0x4fe35a), hex(0x3fa9ff), hex(0xc65bff)};
            canvas.blend(x, y, mix(hues[k], hues[(k + 1) % 6], a * 6 - std::floor(a * 6)), m.at(x, y));
        }
}

} // namespace gen

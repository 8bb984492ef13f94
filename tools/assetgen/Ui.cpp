/*
 * Draws the interface's buttons, panels, lettering, stars and locks by painting signed-distance
 * shapes over each other from back to front, so the order of the fills decides what stays visible.
 * The button, panel and text functions return a new canvas, while the star, lock and emboss
 * functions paint onto the caller's. Both kinds of button lay a shadow, share one bevelled face
 * and put the label or icon on last. The style functions only fill in a TextStyle for the text
 * drawing. No state is kept between calls.
 */
#include "Ui.h"

namespace gen {

// The three colours are given by position, from light to dark in each of these sets; bevelFill
// blends two of them down the face and uses one for the rim.
ButtonColours greenButton() { return {hex(0x8be34a), hex(0x2f9a1c), hex(0x1b4d0d)}; }
ButtonColours orangeButton() { return {hex(0xffc24a), hex(0xe7721a), hex(0x6b2c05)}; }
ButtonColours blueButton() { return {hex(0x6fd0ff), hex(0x1f74d6), hex(0x0c2f66)}; }
ButtonColours redButton() { return {hex(0xff7a6a), hex(0xc8261d), hex(0x5c0d08)}; }
ButtonColours purpleButton() { return {hex(0xd39bff), hex(0x7a3ad0), hex(0x331060)}; }

// Returns a larger picture: every side grows by the same pad, so the original stays centred but
// its top-left corner moves to (pad, pad). With blur 3 and offset (0, 4) the pad is 10, and 100 x
// 50 becomes 120 x 70.
Canvas withShadow(const Canvas& c, V2 offset, float blur, float strength)
{
    const int pad = int(std::ceil(blur * 2 + std::max(std::fabs(offset.x), std::fabs(offset.y))));
    Canvas out(c.width() + 2 * pad, c.height() + 2 * pad);
    // Padded before blurring, so the blur has room to spread beyond the picture's old edges.
    const Mask shadow = c.alphaMask().padded(pad).blurred(blur);
    out.drawMask(shadow, int(offset.x), int(offset.y), hex(0x000000), strength);
    out.drawImage(c, pad, pad);
    return out;
}

// h0 and h1 are the y of the shape's top and bottom. They scale the gradients and must differ,
// since their difference is a divisor.
static void bevelFill(Canvas& c, const std::function<float(V2)>& sdf, float h0, float h1, const ButtonColours& col,
                      bool pressed)
{
    // Applies to the rim and the face; the gloss and the light lower edge keep their strength when
    // pressed.
    const float darken = pressed ? -0.18f : 0.f;
    // Rim, then the face inset by the rim width, then a gloss band over the upper half.
    fillShape(c, fullBox(c), sdf, shade(col.rim, darken));
    // Adding 3 to a distance moves the outline 3 pixels inwards, which leaves a rim of that width
    // showing.
    fillShape(c, fullBox(c), [&](V2 p) { return sdf(p) + 3.f; },
              [&](V2 p) { return shade(mix(col.top, col.bottom, clamp01((p.y - h0) / (h1 - h0))), darken); });
    const float mid = lerp(h0, h1, 0.48f);
    // max() intersects two shapes, here the face inset by 6 and everything above mid. The white
    // fades downwards to an alpha of 0.08 at mid.
    fillShape(c, fullBox(c), [&](V2 p) { return std::max(sdf(p) + 6.f, p.y - mid); },
              [&](V2 p) { return hex(0xffffff, 0.42f * (1 - clamp01((p.y - h0) / (mid - h0))) + 0.08f); });
    // A thin light edge along the bottom inside the rim reads as a rounded face.
    fillShape(c, fullBox(c), [&](V2 p) { return std::max(std::fabs(sdf(p) + 4.f) - 1.f, h1 - 10 - p.y); },
              hex(0xffffff, 0.25f));
}

Canvas labelButton(int w, int h, const std::string& label, ButtonColours colours, bool pressed, float textSize,
                   float radius)
{
    const int pad = 6;
    Canvas c(w, h);
    // A negative radius asks for fully round ends: half the face height, so h = 72 gives (72 - 12)
    // / 2 = 30.
    const float r = radius < 0 ? float(h - 2 * pad) * 0.5f : radius;
    // y grows downwards, so a pressed button sits 2 pixels lower. Together with the missing shadow
    // this makes it look pushed in, and the label follows because it is placed from the same
    // centre.
    const float lift = pressed ? 2.f : 0.f;
    const V2 centre(float(w) * 0.5f, float(h) * 0.5f - 1 + lift);
    const V2 half(float(w) * 0.5f - pad, float(h) * 0.5f - pad);
    // Drop shadow under the unpressed button.
    if (!pressed) {
        const Mask m = shapeMask(w, h, [&](V2 p) { return sdRoundBox(p, centre + V2(0, 3), half, r); }).blurred(2.5f);
        c.drawMask(m, 0, 0, hex(0x000000), 0.45f);
    }
    auto sdf = [&](V2 p) { return sdRoundBox(p, centre, half, r); };
    bevelFill(c, sdf, centre.y - half.y, centre.y + half.y, colours, pressed);
    TextStyle st;
    st.size = textSize;
    // The outline grows with the text but never gets thinner than 1.5 pixels; size 30 gives 2.7.
    st.outline = std::max(1.5f, textSize * 0.09f);
    st.outlineColour = shade(colours.rim, -0.3f);
    st.top = hex(0xffffff), st.bottom = hex(0xfff3c8);
    st.shadowOffset = {0, 2}, st.shadowColour = hex(0x000000, 0.35f);
    // The width passed on is the face less one corner radius, which keeps the label off the round
    // ends: w = 200 and r = 30 give 200 - 12 - 30 = 158.
    drawText(c, label, centre + V2(0, 1), st, float(w) - 2 * pad - r);
    return c;
}

Canvas iconButton(int d, ButtonColours colours, const IconPainter& icon, bool pressed)
{
    Canvas c(d, d);
    const float lift = pressed ? 2.f : 0.f;
    const V2 centre(float(d) * 0.5f, float(d) * 0.5f - 1 + lift);
    const float r = float(d) * 0.5f - 5;
    if (!pressed) {
        const Mask m = shapeMask(d, d, [&](V2 p) { return sdCircle(p, centre + V2(0, 3), r); }).blurred(2.5f);
        c.drawMask(m, 0, 0, hex(0x000000), 0.45f);
    }
    bevelFill(c, [&](V2 p) { return sdCircle(p, centre, r); }, centre.y - r, centre.y + r, colours, pressed);
    // The painter runs last, over the finished face, and gets the shifted centre, so the icon
    // moves with a pressed button. For d = 80, r is 35 and the icon size 40.25.
    icon(c, centre, r * 1.15f);
    return c;
}

Canvas panel(int w, int h, Rgba faceTop, Rgba faceBottom, Rgba rim, float rimWidth, float radius)
{
    Canvas c(w, h);
    const V2 centre(float(w) * 0.5f, float(h) * 0.5f);
    // The margin of 8 pixels leaves room for the shadow, which lies 4 lower and is blurred. The
    // rim gradient uses the same 8 and 16, so change them together.
    const V2 half(float(w) * 0.5f - 8, float(h) * 0.5f - 8);
    const Mask shadow = shapeMask(w, h, [&](V2 p) { return sdRoundBox(p, centre + V2(0, 4), half, radius); }).blurred(3.f);
    c.drawMask(shadow, 0, 0, hex(0x000000), 0.5f);
    // Rim with a light upper edge.
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, centre, half, radius); },
              [&](V2 p) { return mix(shade(rim, 0.35f), shade(rim, -0.35f), clamp01((p.y - 8) / float(h - 16))); });
    // h has to exceed 16 + 2 * rimWidth: inner.y is a divisor below and has to stay positive.
    const V2 inner = half - V2(rimWidth, rimWidth);
    // Taking the rim width off the radius keeps the rim equally wide round the corners. Radius 20
    // and rim 6 give 14; a small radius stops at 2.
    const float ir = std::max(2.f, radius - rimWidth);
    fillShape(c, fullBox(c), [&](V2 p) { return sdRoundBox(p, centre, inner, ir); },
              [&](V2 p) { return mix(faceTop, faceBottom, clamp01((p.y - centre.y + inner.y) / (2 * inner.y))); });
    // Inner shadow under the rim's top edge.
    fillShape(c, fullBox(c), [&](V2 p) {
        const float d = sdRoundBox(p, centre, inner, ir);
        // Keeps only the band from 0 to 6 pixels inside the face's edge, along all its sides.
        return std::max(d, -d - 6.f);
    }, [&](V2 p) {
        // Negated, the distance is the depth below the edge: alpha is 0.25 at the edge, 0.125 at 3
        // pixels and 0 at 6.
        const float d = -sdRoundBox(p, centre, inner, ir);
        return hex(0x000000, 0.25f * (1 - clamp01(d / 6.f)));
    });
    return c;
}

Canvas textPicture(const std::string& text, const TextStyle& style, int margin)
{
    // Room beyond the bare letters. Outline, glow and blur count twice, once for each side.
    const float extra = 2 * style.outline + 2 * style.glow + std::fabs(style.shadowOffset.x) + style.shadowBlur * 2;
    const int w = int(std::ceil(textWidth(text, style.face, style.size, style.squeeze, style.tracking) + extra)) + 2 * margin;
    // For titleStyle(50), taking glow as 0, extra is 8 + 3 = 11 and the height is ceil(52.5 + 11 +
    // 3) = 67 plus both margins.
    const int h = int(std::ceil(style.size * 1.05f + extra + std::fabs(style.shadowOffset.y))) + 2 * margin;
    Canvas c(w, h);
    // Raised by half the shadow's drop, so that letters and shadow together are centred.
    drawText(c, text, V2(float(w) * 0.5f, float(h) * 0.5f - style.shadowOffset.y * 0.5f), style);
    return c;
}

TextStyle titleStyle(float size)
{
    TextStyle st;
    st.face = Face::Bold;
    st.size = size;
    st.top = hex(0xfff6a0), st.bottom = hex(0xff9a1e);
    // Outline and shadow have minimum sizes so that small titles keep them: size 20 gets 2 for
    // both, size 50 gets 4 and 3.
    st.outline = std::max(2.f, size * 0.08f);
    st.outlineColour = hex(0x5a2406);
    st.shadowOffset = {0, std::max(2.f, size * 0.06f)};
    st.shadowBlur = 1.5f;
    st.shadowColour = hex(0x000000, 0.5f);
    return st;
}

TextStyle labelStyle(float size)
{
    TextStyle st;
    st.face = Face::Bold;
    st.size = size;
    st.top = hex(0xffffff), st.bottom = hex(0xffe08a);
    st.outline = std::max(1.5f, size * 0.1f);
    st.outlineColour = hex(0x4a2208);
    st.shadowOffset = {0, 2}, st.shadowColour = hex(0x000000, 0.4f);
    return st;
}

// Starts from labelStyle, so a change there carries over except for the colours, outline and
// shadow offset replaced here. Equal top and bottom colours give flat lettering.
TextStyle panelHintStyle(float size)
{
    TextStyle st = labelStyle(size);
    st.top = st.bottom = hex(0x6b3a10);
    st.outline = 0, st.shadowOffset = {0, 0};
    return st;
}

void drawStar(Canvas& c, V2 centre, float radius, bool lit)
{
    // With y downwards an angle of -kPi / 2 points up, so the star stands on two points.
    const std::vector<V2> outer = starPoints(centre, 5, radius, radius * 0.48f, -kPi / 2);
    const std::vector<V2> inner = starPoints(centre + V2(0, radius * 0.02f), 5, radius * 0.78f, radius * 0.36f, -kPi / 2);
    const Box b = boxAround(c, centre, radius + 2);
    if (!lit) {
        fillShape(c, b, [&](V2 p) { return sdPolygon(p, outer) - 1; }, hex(0x3b2a1a, 0.85f));
        fillShape(c, b, [&](V2 p) { return sdPolygon(p, inner); }, hex(0x6d5a44, 0.8f));
        return;
    }
    fillShape(c, b, [&](V2 p) { return sdPolygon(p, outer) - 1; }, hex(0x8a4a00));
    // The dark star was grown by 1 and this one is shrunk by 1.5, which leaves a dark edge of 2.5
    // pixels.
    fillShape(c, b, [&](V2 p) { return sdPolygon(p, outer) + 1.5f; },
              LinearGradient{centre - V2(0, radius), centre + V2(0, radius), hex(0xfff27a), hex(0xffa200)});
    // Lightens only the part of the inner star above the centre line.
    fillShape(c, b, [&](V2 p) { return std::max(sdPolygon(p, inner), p.y - centre.y); }, hex(0xffffff, 0.35f));
}

void drawLock(Canvas& c, V2 centre, float size)
{
    const float s = size / 2;
    const Box b = boxAround(c, centre, size);
    const V2 body = centre + V2(0, s * 0.35f);
    fillShape(c, b, [&](V2 p) {
        // A ring cut off below centre.y. The body's top lies 0.17 s above that line, so the body,
        // painted later, hides the cut ends.
        const float shackle = std::max(sdRing(p, centre - V2(0, s * 0.15f), s * 0.45f, s * 0.12f), p.y - (centre.y + s * 0.0f));
        // min() joins shackle and body, and the 2 taken off grows the union by 2 pixels into a
        // common dark outline. The fills below repeat these measurements and have to change with
        // them.
        return std::min(shackle, sdRoundBox(p, body, V2(s * 0.7f, s * 0.52f), s * 0.15f)) - 2;
    }, hex(0x3a2a10));
    fillShape(c, b, [&](V2 p) {
        return std::max(sdRing(p, centre - V2(0, s * 0.15f), s * 0.45f, s * 0.12f), p.y - (centre.y + s * 0.0f));
    }, LinearGradient{centre - V2(s, s), centre + V2(s, 0), hex(0xf0f0f0), hex(0x8a8a8a)});
    fillShape(c, b, [&](V2 p) { return sdRoundBox(p, body, V2(s * 0.7f, s * 0.52f), s * 0.15f); },
              LinearGradient{body - V2(0, s * 0.5f), body + V2(0, s * 0.5f), hex(0xffd84a), hex(0xc47a00)});
    fillShape(c, b, [&](V2 p) {
        // The circle reaches 0.04 s below the body's centre and the slot starts 0.08 s above it,
        // so they overlap into one keyhole.
        return std::min(sdCircle(p, body - V2(0, s * 0.1f), s * 0.14f),
                        sdRoundBox(p, body + V2(0, s * 0.12f), V2(s * 0.06f, s * 0.2f), 1));
    }, hex(0x4a2a00));
}


// Shades the shape as a raised relief, taking the surface normal from the slope of sdf. bevel is a
// divisor and has to be above zero.
void emboss(Canvas& c, const std::function<float(V2)>& sdf, float bevel, Rgba dark, Rgba light, float shine)
{
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f; // y down: light from the top-left
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const V2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float d = sdf(p);
            const float cov = clamp01(0.5f - d);
            // Leaves before the four further sdf calls that the slope needs.
            if (cov <= 0) continue;
            // The two samples lie one pixel apart, so their difference is already the slope per
            // pixel. It points outwards, which turns the top-left edges towards the light.
            const float gx = sdf(p + V2(0.5f, 0)) - sdf(p - V2(0.5f, 0)), gy = sdf(p + V2(0, 0.5f)) - sdf(p - V2(0, 0.5f));
            // Slope across the bevel, flat on top.
            const float t = clamp01(-d / bevel);
            // Steepest at the outline, zero from `bevel` pixels inwards: with bevel 4, one pixel
            // in gives t = 0.25 and a slope of 1.2.
            const float slope = (1 - t) * 1.6f;
            float nx = gx * slope, ny = gy * slope, nz = 1;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len, ny /= len, nz /= len;
            const float lambert = std::max(0.f, nx * lx + ny * ly + nz * lz);
            // The viewer looks straight along z, so this component alone tells how directly the
            // light is reflected at them.
            const float hz = nz * 2 * (nx * lx + ny * ly + nz * lz) - lz; // reflection's z
            const float gloss = std::pow(clamp01(hz), 24.f) * shine;
            // On the flat top lambert is 0.66, which gives 0.626 of the way from dark to light and
            // leaves room for edges brighter and darker than the middle.
            Rgba col = mix(dark, light, clamp01(lambert * 1.1f - 0.1f));
            col = mix(col, hex(0xffffff), clamp01(gloss));
            c.blend(x, y, col, cov);
        }
}

} // namespace gen

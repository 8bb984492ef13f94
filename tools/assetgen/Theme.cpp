// The four worlds: palettes, floors and scenery pieces.
#include "Rng.h"
#include "Theme.h"
#include "Ui.h"

namespace gen {

const Theme& theme(int t)
{
    static const Theme themes[4] = {
        {"Forest", hex(0x7fbf4a), hex(0x3f7f2a), hex(0x8a6a44), hex(0x4a331c), hex(0xcfb48a), hex(0x6a4a2a), hex(0x2f9a1c)},
        {"Desert", hex(0xf2cf8a), hex(0xc8904a), hex(0xa0582a), hex(0x5c2a10), hex(0xf8e0b0), hex(0x9a5a2a), hex(0xe7721a)},
        {"Glacier", hex(0xe6f6ff), hex(0x9cc8e8), hex(0x3a7ab8), hex(0x123a6a), hex(0xffffff), hex(0x6aa0d0), hex(0x1f74d6)},
        {"Temple", hex(0x9a9488), hex(0x5a5448), hex(0x6a5a4a), hex(0x241c16), hex(0xe8c878), hex(0x7a5a20), hex(0x7a3ad0)},
    };
    // Worlds count from 1. Other numbers are clamped, so 0 gives the first and 5 the fourth.
    return themes[std::clamp(t, 1, 4) - 1];
}

// A pointed leaf along `dir` from its stem at `base`.
void leaf(Canvas& c, V2 base, float len, float angle, Rgba col)
{
    // d runs along the leaf and n across it; the shape, the shading and the vein are all measured
    // on these two axes.
    const V2 d = polar(1, angle), n(-d.y, d.x);
    const V2 tip = base + d * len;
    auto sdf = [&](V2 p) {
        const V2 q = p - base;
        const float along = q.dot(d) / len, across = std::fabs(q.dot(n));
        // Half the leaf's width at this point: zero at stem and tip, widest in the middle. A leaf
        // 20 long is 5.6 to each side there.
        const float width = len * 0.28f * std::sin(kPi * clamp01(along));
        // Past either end the distance to that end point is used, which closes the leaf in a point
        // instead of letting it run on.
        return along < 0 || along > 1 ? (p - (along < 0 ? base : tip)).length() : across - width;
    };
    // Limits the work to the leaf's surroundings. The radius of 0.6 of the length leaves a tenth
    // of it spare beyond stem and tip, which the wider rim needs too.
    const Box b = boxAround(c, base + d * (len * 0.5f), len * 0.6f);
    // The dark rim is the same shape 1.2 pixels larger, so it has to be drawn before the leaf that
    // covers its inside.
    fillShape(c, b, [&](V2 p) { return sdf(p) - 1.2f; }, shade(col, -0.55f));
    // The two halves on either side of the vein get different shades, which makes the leaf look
    // folded.
    fillShape(c, b, sdf, [&](V2 p) { return shade(col, (p - base).dot(n) > 0 ? 0.12f : -0.08f); });
    fillShape(c, b, [&](V2 p) { return std::max(distSegment(p, base, tip) - 0.7f, -0.f); }, shade(col, -0.35f).withAlpha(0.7f));
}

namespace {

// Puts a piece drawn on its own small canvas (centred) onto c at o, over its soft shadow.
void place(Canvas& c, const Canvas& piece, V2 o, float shadow = 0.35f)
{
    // The shadow is made from the finished piece, so overlapping parts of one piece cast a single
    // shadow. Centring below uses the size of the shaded picture, in case the shadow made it
    // larger.
    const Canvas withShade = withShadow(piece, V2(4, 6), 4, shadow);
    c.drawImage(withShade, int(std::lround(o.x)) - withShade.width() / 2, int(std::lround(o.y)) - withShade.height() / 2);
}

// Leaves room round the radius for parts that stick out and for soft edges: r = 20 gives a side of
// 64, 12 pixels more than the radius on each side.
Canvas pieceCanvas(float r) { const int s = int(std::ceil(r * 2.8f)) + 8; return Canvas(s, s); }
V2 middle(const Canvas& c) { return V2(float(c.width()) / 2, float(c.height()) / 2); }

void boulderOn(Canvas& c, V2 o, float r, Rgba light, Rgba dark, uint64_t seed)
{
    // The seed picks one of 97 slices through the noise; seeds that differ by 97 give the same
    // boulder.
    const float z = float(seed % 97) * 0.37f;
    auto sdf = [&](V2 p) {
        const V2 q = (p - o) / r;
        const float a = std::atan2(q.y, q.x);
        // The noise is read along a circle and not by the angle itself, so the outline meets
        // itself without a jump where atan2 wraps round.
        return (q.length() - 1 - 0.18f * noise(std::cos(a) * 1.5f, std::sin(a) * 1.5f, z)) * r;
    };
    fillShape(c, boxAround(c, o, r * 1.3f), sdf, [&](V2 p) {
        const V2 q = (p - o) / r;
        // Brightness falls from the upper left to the lower right. Without the noise, q = (-0.7,
        // -0.7) gives about 0.99 and (0.7, 0.7) about 0.11.
        const float lit = clamp01(0.55f - 0.45f * (q.x + q.y) * 0.7f + 0.1f * noise(q.x * 4, q.y * 4, z));
        return mix(dark, light, lit);
    });
}

} // namespace

// A sandstone or ice boulder: a noisy disc shaded from the top-left.
void boulder(Canvas& c, V2 o, float r, Rgba light, Rgba dark, uint64_t seed)
{
    // Drawn on its own canvas first, because place needs the piece alone to make its shadow.
    Canvas piece = pieceCanvas(r);
    boulderOn(piece, middle(piece), r, light, dark, seed);
    place(c, piece, o);
}

// Draws one of three pieces of world t centred at o, about r in radius. Everything is drawn round
// the middle m of a separate canvas, and only place at the end brings in o. The seed drives the
// random sizes, angles and positions, so pieces of the same kind can differ.
void scenery(Canvas& c, int t, V2 o, float r, int kind, uint64_t seed)
{
    Canvas p = pieceCanvas(r);
    const V2 m = middle(p);
    Rng rng(seed);
    // A shaded dot: the gradient's centre lies up and to the left of the dot's own, matching the
    // light on the boulders. The box is a pixel wider than the dot for its soft edge.
    auto disc = [&](V2 at, float rad, Rgba light, Rgba dark) {
        fillShape(p, boxAround(p, at, rad + 1), [&](V2 q) { return sdCircle(q, at, rad); },
                  RadialGradient{at - V2(rad * 0.4f, rad * 0.4f), rad * 1.5f, light, dark});
    };
    // Any kind is accepted and wraps round: 3 is the same piece as 0, and 5 the same as 2.
    kind %= 3;
    if (t == 1 && kind == 0) { // fern: leaves spreading from the middle
        for (int i = 0; i < 9; ++i) {
            // Leaves stand 40 degrees apart and swing by at most about 11 degrees, so neighbours
            // never swap places.
            const float a = float(i) * 2 * kPi / 9 + rng.range(-0.2f, 0.2f);
            leaf(p, m, r * rng.range(0.8f, 1.1f), a, mix(hex(0x2f7a1c), hex(0x7ac04a), rng.uniform()));
        }
    } else if (t == 1 && kind == 1) { // flowers
        for (int i = 0; i < 6; ++i) {
            const V2 at = m + polar(r * 0.7f * rng.uniform(), rng.range(0, 2 * kPi));
            const Rgba petal = i % 3 == 0 ? hex(0xffffff) : i % 3 == 1 ? hex(0xffd84a) : hex(0xff8ac8);
            // Petal sizes are in pixels and do not follow r; only the spread of the flowers does.
            // The centre dot is drawn after the petals because it covers their inner ends.
            for (int k = 0; k < 5; ++k) disc(at + polar(3.2f, float(k) * 2 * kPi / 5), 2.6f, petal, shade(petal, -0.25f));
            disc(at, 1.8f, hex(0xffa020), hex(0xc05a00));
        }
    } else if (t == 1) { // tree stump: bark round the year rings
        fillShape(p, fullBox(p), [&](V2 q) { return sdCircle(q, m, r * 0.85f); }, hex(0x5a3a1a));
        fillShape(p, fullBox(p), [&](V2 q) { return sdCircle(q, m, r * 0.7f); },
                  RadialGradient{m, r * 0.7f, hex(0xe8c890), hex(0xb8905a)});
        for (float k : {0.2f, 0.36f, 0.52f})
            fillShape(p, fullBox(p), [&](V2 q) { return sdRing(q, m + V2(1, 0), r * k, 0.6f); }, hex(0x8a5a2a, 0.7f));
    } else if (t == 2 && kind == 0) {
        boulderOn(p, m, r * 0.9f, hex(0xf0c890), hex(0x8a4a20), seed);
    } else if (t == 2 && kind == 1) { // cactus from above: a ribbed star
        // The inner radius is close to the outer one, so the star's points become shallow ribs;
        // the 2 pixels taken off the distance round them.
        const std::vector<V2> star = starPoints(m, 8, r * 0.8f, r * 0.62f, 0);
        fillShape(p, fullBox(p), [&](V2 q) { return sdPolygon(q, star) - 2; },
                  RadialGradient{m - V2(r * 0.3f, r * 0.3f), r, hex(0x8ad05a), hex(0x2a6a18)});
        disc(m, r * 0.18f, hex(0xffe0f0), hex(0xff6aa0));
    } else if (t == 2) { // dry shrub
        for (int i = 0; i < 14; ++i) {
            const float a = rng.range(0, 2 * kPi);
            const V2 tip = m + polar(r * rng.range(0.6f, 1.f), a);
            fillShape(p, fullBox(p), [&](V2 q) { return distSegment(q, m, tip) - 1.1f; }, hex(0x8a5a2a));
        }
    } else if (t == 3 && kind == 0) {
        boulderOn(p, m, r * 0.9f, hex(0xffffff), hex(0xa8d0f0), seed);
    } else if (t == 3 && kind == 1) { // ice crystal
        // The crystal's colours are slightly transparent, so the ground shows through a little.
        const std::vector<V2> hexagon = regularPolygon(m, 6, r * 0.8f, kPi / 6);
        fillShape(p, fullBox(p), [&](V2 q) { return sdPolygon(q, hexagon); },
                  LinearGradient{m - V2(r, r), m + V2(r, r), hex(0xf0ffff, 0.95f), hex(0x6ab8f0, 0.9f)});
        const std::vector<V2> facet = regularPolygon(m - V2(r * 0.1f, r * 0.1f), 6, r * 0.4f, kPi / 6);
        fillShape(p, fullBox(p), [&](V2 q) { return sdPolygon(q, facet); }, hex(0xffffff, 0.6f));
    } else if (t == 3) { // snowy fir from above
        // Three stars stacked from large to small, with tips at 0.95, 0.67 and 0.39 of r, each
        // turned by 0.4 rad so that its tips do not line up with the ones below. Only the smallest
        // on top is white.
        for (int ring = 0; ring < 3; ++ring) {
            const std::vector<V2> star = starPoints(m, 7, r * (0.95f - 0.28f * float(ring)), r * (0.55f - 0.18f * float(ring)), float(ring) * 0.4f);
            fillShape(p, fullBox(p), [&](V2 q) { return sdPolygon(q, star); },
                      RadialGradient{m - V2(r * 0.3f, r * 0.3f), r, ring == 2 ? hex(0xffffff) : hex(0x4a8a5a), hex(0x1a4a2a)});
        }
    } else if (t == 4 && kind == 0) { // fluted column stump, seen from above
        const std::vector<V2> flutes = starPoints(m, 16, r * 0.95f, r * 0.85f, 0);
        auto sdf = [&](V2 q) { return sdPolygon(q, flutes); };
        emboss(p, sdf, 4, hex(0x8a8270), hex(0xf0e8d0), 0.2f);
        fillShape(p, fullBox(p), [&](V2 q) { return sdRing(q, m, r * 0.45f, 0.8f); }, hex(0x6a6250, 0.5f));
    } else if (t == 4 && kind == 1) { // a sun glyph cut into the floor
        const std::vector<V2> rays = starPoints(m, 12, r * 0.95f, r * 0.55f, 0);
        // The disc cut out reaches 0.62 of r, past the star's inner corners at 0.55, so twelve
        // separate rays are left around an open middle.
        fillShape(p, fullBox(p), [&](V2 q) { return std::max(sdPolygon(q, rays), -sdCircle(q, m, r * 0.62f)); }, hex(0xc8a040, 0.75f));
        // Fits into the opening left by the cut above, as 0.4 is below 0.62.
        fillShape(p, fullBox(p), [&](V2 q) { return sdRing(q, m, r * 0.4f, 1.5f); }, hex(0xc8a040, 0.75f));
    } else { // fallen blocks
        for (int i = 0; i < 2; ++i) {
            // The first block lies to the upper left and the second to the lower right, near
            // enough to overlap; the second is drawn on top.
            const V2 at = m + V2(i ? r * 0.35f : -r * 0.3f, i ? r * 0.2f : -r * 0.25f);
            const float a = rng.range(0, kPi / 2);
            auto sdf = [&](V2 q) { return sdRoundBox((q - at).rotated(a), V2(0, 0), V2(r * 0.42f, r * 0.32f), 2); };
            emboss(p, sdf, 3, hex(0x6a6250), hex(0xd8d0b8), 0.2f);
        }
    }
    place(c, p, o);
}

namespace {

// Highest, at 1, where the noise crosses zero. Those crossings form thin winding lines, which the
// ice uses as cracks.
float ridged(float x, float y, float z) { return 1 - std::fabs(noise(x, y, z)); }

} // namespace

// Paints the floor in two passes: first a colour for each pixel from noise and the world's
// palette, then small specks on top. Positions are scaled so that a smaller picture shows the same
// floor, only with fewer pixels.
Canvas themeGround(int t, int w, int h)
{
    Canvas c(w, h);
    const Theme& th = theme(t);
    // For a picture 480 wide k is 2, so pixel 240 lands on the same point of the pattern as pixel
    // 480 at full width. The width must not be zero.
    const float k = 960.f / float(w); // features keep their size in picture units
    Rng rng(uint64_t(t) * 1237);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = float(x) * k / 960.f, v = float(y) * k / 960.f;
            Rgba col;
            switch (t) {
            case 1: {
                // Noise centred on zero is shifted to centre on 0.5 here and below, ready for
                // mixing colours.
                const float n = fbm(u * 6, v * 6, 1.3f, 4) * 0.5f + 0.5f;
                const float blades = noise(u * 90, v * 90, 4.f) * 0.5f + 0.5f;
                col = mix(th.groundDark, th.groundLight, clamp01(n * 1.1f));
                col = shade(col, (blades - 0.5f) * 0.18f);
                // Only the high parts of this noise become dirt, with a soft border between 0.62
                // and 0.7. Its own offset and slice keep the patches from following the light and
                // dark of the grass.
                const float dirt = smoothstep(0.62f, 0.7f, fbm(u * 3 + 7, v * 3, 2.f, 3) * 0.5f + 0.5f);
                col = mix(col, hex(0x9a7a4a), dirt * 0.55f);
                break;
            }
            case 2: {
                const float warp = fbm(u * 3, v * 3, 5.f, 3);
                // Wind ripples: about 11 waves over a height equal to the picture's width, tilted
                // by the u term and bent by the warp.
                const float ripple = std::sin((v * 70 + u * 18 + warp * 6)) * 0.5f + 0.5f;
                const float n = fbm(u * 5, v * 5, 2.5f, 4) * 0.5f + 0.5f;
                col = mix(th.groundDark, th.groundLight, clamp01(n * 0.8f + 0.25f));
                col = shade(col, (ripple - 0.5f) * 0.12f);
                break;
            }
            case 3: {
                const float n = fbm(u * 4, v * 4, 3.3f, 4) * 0.5f + 0.5f;
                col = mix(th.groundDark, th.groundLight, clamp01(n * 1.2f - 0.05f));
                // Only values very close to the ridge pass, where the noise is within 0.025 of
                // zero, so the cracks stay thin.
                const float crack = smoothstep(0.975f, 0.995f, ridged(u * 7, v * 7, 8.f));
                const float crack2 = smoothstep(0.975f, 0.995f, ridged(u * 16 + 3, v * 16, 9.f));
                // The larger of the two nets wins instead of their sum, so crossings do not get
                // darker.
                col = mix(col, hex(0x7aa8d0), std::max(crack * 0.4f, crack2 * 0.22f));
                break;
            }
            default: {
                // Stone slabs with dark joints and a little moss.
                const float su = u * 960 / 80, sv = v * 960 / 80;
                const float row = std::floor(sv);
                // Every other row is moved by half a slab, as in a brick wall.
                const float shift = std::fmod(row, 2.f) * 0.5f;
                const float cu = su + shift, cell = std::floor(cu);
                const float fu = cu - cell, fv = sv - row;
                // Distance to the nearest side as a fraction of the slab: 0 on a joint, 0.5 in the
                // middle.
                const float edge = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
                // Seeded by the slab's column and row, so all its pixels get the same tint without
                // a table. Column 2 in row 1 gives 102 * 977 + 101 * 131 = 112885.
                Rng slab(uint64_t((cell + 100) * 977 + (row + 100) * 131));
                const float tint = slab.range(-0.12f, 0.12f);
                const float n = fbm(u * 12, v * 12, 6.f, 4) * 0.5f + 0.5f;
                col = shade(mix(th.groundDark, th.groundLight, n), tint);
                // With slabs 80 units wide, the joint is fully dark up to 1.2 units from the edge
                // and gone at 4.
                col = mix(hex(0x2a2420), col, smoothstep(0.015f, 0.05f, edge));
                const float moss = smoothstep(0.6f, 0.75f, fbm(u * 5, v * 5, 11.f, 3) * 0.5f + 0.5f);
                // Mixed in after the joints, so moss grows over them as well.
                col = mix(col, hex(0x4a6a2a), moss * 0.5f);
                break;
            }
            }
            c.at(x, y) = col;
        }
    // Scattered details: flowers, pebbles, snow glints, fallen leaves.
    const int count = w * h / 2400;
    // One speck per 2400 pixels: a floor of 960 x 640 gets 256.
    for (int i = 0; i < count; ++i) {
        const V2 p(rng.range(0, float(w)), rng.range(0, float(h)));
        // Divided by k to keep the size in picture units: at a width of 480 the radius is 0.6 to
        // 1.3 pixels.
        const float r = rng.range(1.2f, 2.6f) / k;
        Rgba col;
        switch (t) {
        case 1: col = i % 3 == 0 ? hex(0xffffff) : i % 3 == 1 ? hex(0xffe14a) : hex(0xff8ac8); break;
        case 2: col = mix(hex(0x8a5a30), hex(0xe8c08a), rng.uniform()); break;
        case 3: col = hex(0xffffff, 0.9f); break;
        default: col = hex(0x2a2420, 0.4f); break;
        }
        fillShape(c, boxAround(c, p, r + 1), [&](V2 q) { return sdCircle(q, p, r); }, col);
    }
    return c;
}

} // namespace gen

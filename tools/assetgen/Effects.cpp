// Effect frames (explosions, bomb blast, lightning, halo, waves, aim line), the loose effect
// textures (trail, sparkle, progress bar) and the digit families.
#include "Generator.h"
#include "Marbles.h"
#include "Output.h"
#include "Rng.h"
#include "Ui.h"

namespace gen {

namespace {

// Sheets that most frames below go to; the theme and menu digits name their own sheets in
// addDigitJobs.
const char* kMarbleSheet = "jklmarbles.plist";
const char* kPlaySheet = "jklgameplay.plist";

// Nine frames of a ball bursting in its colour: a white flash, shards of the ball flying out and
// tumbling, a ring of light; all fading out by the last frame.
Canvas burstFrame(int colour, int frame)
{
    const int s = 64;
    Canvas c(s, s);
    const V2 o(32, 32);
    // Callers pass frames 0 to 8, so t runs from 0 to 1. At t = 1 the glow strength, ring alpha
    // and shard alpha all reach 0, which leaves the last frame empty.
    const float t = float(frame) / 8.f;
    const Rgba base = ballColour(colour);
    glow(c, o, 14 + 18 * t, shade(base, 0.55f), 1.2f * (1 - t));
    // The guard also keeps the strength positive: 1 - t / 0.6 would be negative from frame 5 (t =
    // 0.625) on, so the flash shows in frames 0 to 4.
    if (t < 0.6f) glow(c, o, 10 + 14 * t, hex(0xffffff), 1.4f * (1 - t / 0.6f));
    // The square root makes the ring start fast and slow down: radius 8 at frame 0, 19 at frame 2
    // (t = 0.25) and 30 at the end, just inside the 32 pixel half size.
    addShape(c, fullBox(c), [&](V2 q) { return sdRing(q, o, 8 + 22 * std::sqrt(t), 1.5f + 2.5f * (1 - t)); },
             [&](V2) { return shade(base, 0.75f).withAlpha(0.9f * (1 - t)); });
    // The seed depends on the colour but not on the frame, so each frame draws the same random
    // numbers and a shard keeps its direction, speed and size through the burst. Adding, removing
    // or reordering a draw in the loop changes the shards after it, and a draw made only in some
    // frames would make them jump.
    Rng rng(uint64_t(colour) * 131);
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) / 12 * 2 * kPi + rng.range(-0.25f, 0.25f);
        const float r = 5 + 23 * rng.range(0.75f, 1.0f) * std::sqrt(t);
        const float size = rng.range(3.5f, 5.5f) * (1 - 0.6f * t);
        const V2 p = o + polar(r, a);
        const std::vector<V2> shard = regularPolygon(p, 3, size, a + t * 6 + float(i));
        const Rgba col = i % 3 == 0 ? shade(base, 0.6f) : base;
        // Taking 0.8 off the distance grows the triangle by 0.8 pixel, which leaves a dark rim
        // once the shard itself is painted on top. The box is size + 2 so that it also holds this
        // rim and its soft edge.
        fillShape(c, boxAround(c, p, size + 2), [&](V2 q) { return sdPolygon(q, shard) - 0.8f; }, shade(base, -0.5f).withAlpha(1 - t * t));
        fillShape(c, boxAround(c, p, size + 2), [&](V2 q) { return sdPolygon(q, shard); }, col.withAlpha(1 - t * t));
    }
    return c;
}

// Six frames of the bomb blast: a white-hot core, a turbulent fireball, then thinning smoke.
Canvas bombFrame(int frame)
{
    const int s = 72;
    Canvas c(s, s);
    const float t = float(frame) / 5.f;
    const V2 o(36, 36);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const V2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Distances are in units of 34 pixels, so a radius of 1 ends 2 pixels short of the
            // canvas edge.
            const V2 d = (p - o) / 34.f;
            // The frame moves the third noise coordinate by a small step, so the turbulence
            // changes shape gradually from one frame to the next instead of being replaced.
            const float n = fbm(d.x * 2.2f, d.y * 2.2f, float(frame) * 0.35f, 4);
            const float r = d.length() + n * 0.25f;
            // Grows from 0.5 (17 pixels) to 0.98 (about 33 pixels). The noise is added to r and
            // not to this limit, which is what makes the outline ragged.
            const float radius = 0.5f + 0.48f * std::sqrt(t);
            if (r > radius) continue;
            const float k = r / radius; // 0 centre, 1 edge
            // Heat falls towards the edge and with time. Ignoring the noise, the centre is at 1 in
            // frame 0 and at 0.3 in frame 5, where everything beyond 30% of the radius is already
            // plain smoke.
            const float heat = clamp01(1.2f - k - t * 0.9f);
            // Neighbouring ramps share their end colour at 0.7 and at 0.3, so the bands join
            // without a visible step; change such a colour in both places.
            Rgba col = heat > 0.7f ? mix(hex(0xffd23a), hex(0xfffbe0), (heat - 0.7f) / 0.3f)
                     : heat > 0.3f ? mix(hex(0xe8501a), hex(0xffd23a), (heat - 0.3f) / 0.4f)
                                   : mix(hex(0x3a3030), hex(0xe8501a), heat / 0.3f);
            // The time factor ends at 0.2, so the last frame still shows thin smoke and does not
            // fade out completely.
            const float alpha = smoothstep(1.f, 0.85f, k) * (1 - t * t * 0.8f);
            c.blend(x, y, col, alpha);
        }
    return c;
}

// A jagged bolt from the left edge (the shooter) to the right, white core in a blue glow.
Canvas boltFrame(int frame)
{
    const int w = 720, h = 72;
    Canvas c(w, h);
    // Each frame has its own fixed seed: the bolt jumps to a new shape from frame to frame, yet
    // every run of the generator draws the same six.
    Rng rng(uint64_t(frame) * 7919 + 3);
    std::vector<V2> pts{V2(0, 36)};
    for (float x = 24; x < float(w); x += rng.range(18, 34)) pts.push_back(V2(x, 36 + rng.range(-20, 20)));
    pts.push_back(V2(float(w) - 1, 36 + rng.range(-8, 8)));
    std::vector<std::vector<V2>> branches;
    for (int b = 0; b < 4; ++b) {
        // The offset of 1 keeps a branch from starting at the shooter's end. Steps are at most 34
        // pixels over a width of 720, so there are always more than 20 points and the argument of
        // below() stays positive.
        const size_t at = size_t(rng.below(int(pts.size()) - 4) + 1);
        std::vector<V2> br{pts[at]};
        V2 p = pts[at];
        const float dir = rng.uniform() < 0.5f ? -1.f : 1.f;
        for (int k = 0; k < 4; ++k) {
            p = p + V2(rng.range(14, 26), dir * rng.range(3, 8));
            br.push_back(p);
        }
        branches.push_back(br);
    }
    auto dist = [&](V2 p) {
        float d = distPolyline(p, pts);
        // The extra 1.2 makes branches thinner than the trunk: with the core formula below, the
        // trunk's white ends 2.2 pixels from its line and a branch's 1 pixel from its own.
        for (const auto& br : branches) d = std::min(d, distPolyline(p, br) + 1.2f);
        return d;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = dist(V2(float(x) + 0.5f, float(y) + 0.5f));
            // At 16 pixels the halo is down to about 0.001, less than one 8-bit step, so the cut
            // cannot be seen.
            if (d > 16) continue;
            const float halo = std::exp(-d * d / 40.f) * 0.75f;
            c.addLight(x, y, hex(0x8fd4ff), halo);
            // Painted after the light so that the white covers the blue: full up to 1.2 pixels
            // from the trunk, then fading over one pixel.
            const float core = clamp01(2.2f - d);
            if (core > 0) c.blend(x, y, hex(0xffffff), core);
        }
    return c;
}

// A soft ring of light brightest 31 pixels from the centre, with a faint fill inside it: alpha is
// about 0.15 at the centre, 0.98 on the ring and 0.11 where the circle ends.
Canvas haloFrame()
{
    Canvas c(80, 80);
    const V2 o(40, 40);
    addShape(c, fullBox(c), [&](V2 p) { return sdCircle(p, o, 39); }, [&](V2 p) {
        const float r = (p - o).length();
        const float ring = std::exp(-(r - 31) * (r - 31) / 30.f);
        return hex(0x9fe0ff).withAlpha(clamp01(ring * 0.95f + 0.15f * (1 - r / 39)));
    });
    return c;
}

// A narrower ring than the halo's, peaking at radius 27. The fill runs the other way, from 0 at
// the centre to about 0.12 at the rim, so the middle stays clear.
Canvas waveFrame()
{
    Canvas c(64, 64);
    const V2 o(32, 32);
    addShape(c, fullBox(c), [&](V2 p) { return sdCircle(p, o, 31.5f); }, [&](V2 p) {
        const float r = (p - o).length();
        return hex(0xbff4ff).withAlpha(clamp01(std::exp(-(r - 27) * (r - 27) / 8.f) + 0.12f * r / 31));
    });
    return c;
}

// A white glow out to radius 31 with a disc of radius 12 at 80% over it, which gives the middle a
// defined edge.
Canvas shotWaveFrame()
{
    Canvas c(64, 64);
    glow(c, V2(32, 32), 31, hex(0xffffff), 1.f);
    fillShape(c, fullBox(c), [](V2 p) { return sdCircle(p, V2(32, 32), 12); }, hex(0xffffff, 0.8f));
    return c;
}

// Dots from the shooter (the top edge) down the aim direction, fading with distance.
Canvas aimLine()
{
    const int w = 24, h = 1400;
    Canvas c(w, h);
    // Dots are 26 pixels apart, starting 60 below the top edge. The last is i = 51 at y = 1386, so
    // its 6.5 pixel disc still fits in the 1400 rows; its fade is about 0.34.
    for (int i = 0; i * 26 + 60 < h; ++i) {
        const V2 p(12, float(i * 26 + 60));
        const float fade = 1 - float(i * 26) / float(h) * 0.7f;
        fillShape(c, boxAround(c, p, 8), [&](V2 q) { return sdCircle(q, p, 6.5f); }, hex(0x2a1040, 0.5f * fade));
        fillShape(c, boxAround(c, p, 8), [&](V2 q) { return sdCircle(q, p, 4.5f); }, hex(0xffffff, 0.95f * fade));
    }
    return c;
}

// Two crossed rounded bars joined by taking the smaller distance. The dark copy is 2 pixels larger
// and so reaches 11 pixels from the centre, exactly the canvas's half width; the gradient covers
// the 18 rows of the plus itself.
Canvas plusSign()
{
    Canvas c(22, 40);
    auto sdf = [](V2 p) {
        return std::min(sdRoundBox(p, V2(11, 21), V2(9, 3), 1.5f), sdRoundBox(p, V2(11, 21), V2(3, 9), 1.5f));
    };
    fillShape(c, fullBox(c), [&](V2 p) { return sdf(p) - 2; }, hex(0x4a2208));
    fillShape(c, fullBox(c), sdf, LinearGradient{V2(0, 12), V2(0, 30), hex(0xffffff), hex(0xffd04a)});
    return c;
}

// A digit family: ten frames of one size, each glyph centred and narrower than `width`.
void digits(Output& out, const std::string& sheet, const char* fmt, int width, int height, TextStyle st)
{
    // Room left for the bare glyph after the outline on both sides and one spare pixel: a width of
    // 22 with outline 2 leaves 17.
    const float inner = float(width) - 2 * st.outline - 1;
    const float adv = textWidth("0", st.face, st.size);
    // One squeeze, measured on "0", serves all ten digits so that they keep the same proportions.
    // It never widens a glyph, and st is a copy, so the caller's style is unchanged.
    st.squeeze = std::min(1.f, inner / adv);
    for (int d = 0; d <= 9; ++d) {
        Canvas c(width, height);
        drawText(c, std::to_string(d), V2(float(width) * 0.5f, float(height) * 0.5f), st, float(width));
        out.frame(sheet, numbered(fmt, d), std::move(c));
    }
}

// Unlike the frames above, these pictures are written as separate PNG files and do not go into a
// sheet.
void texturesAndBar(Output& out)
{
    // Trail: bright along the middle of the ribbon, fading to both edges.
    Canvas light(32, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            // v is near 1 in the middle rows and near 0 at the top and bottom. Squaring narrows
            // the bright band, and the factor 1.2 makes the six middle rows fully opaque after the
            // clamp.
            const float v = 1 - std::fabs((float(y) + 0.5f) / 32.f - 1);
            light.blend(x, y, hex(0xffffff), clamp01(v * v * 1.2f));
        }
    out.png("Light.png", light);
    // Sparkle of the path hint: a four-pointed twinkle in a soft glow.
    Canvas star(32, 32);
    glow(star, V2(16, 16), 15, hex(0xffffff), 0.8f);
    const std::vector<V2> twinkle = starPoints(V2(16, 16), 4, 15, 2.5f, 0);
    addShape(star, fullBox(star), [&](V2 p) { return sdPolygon(p, twinkle); },
             [](V2) { return hex(0xffffff); });
    out.png("stars.png", star);
    // Progress bar: a glossy lime bar with moving-stripe marks; the same in red while the chain
    // nears the hole.
    for (const bool danger : {false, true}) {
        const Rgba top = danger ? hex(0xff8a6a) : hex(0xc8ff5a), bottom = danger ? hex(0xc01808) : hex(0x3aa010);
        Canvas bar(348, 22);
        fillShape(bar, fullBox(bar), [](V2 p) { return sdRoundBox(p, V2(174, 11), V2(173, 10), 9); }, [&](V2 p) {
            // Diagonal stripes: x + y repeats every 22 pixels, with the first 11 slightly lighter.
            const float stripe = std::fmod(p.x + p.y, 22.f) < 11 ? 0.08f : 0.f;
            return shade(mix(top, bottom, clamp01(p.y / 22)), stripe);
        });
        // The larger of the two distances keeps only the part of the inner box above y = 9, so the
        // gloss lies on rows 4 to 8.
        fillShape(bar, fullBox(bar), [](V2 p) { return std::max(sdRoundBox(p, V2(174, 11), V2(169, 7), 6), p.y - 9); },
                  hex(0xffffff, 0.45f));
        out.png(danger ? "jklprossbg3.png" : "jklprossbg2.png", bar);
    }
}

} // namespace

void addEffectJobs(std::vector<Job>& jobs)
{
    // One job per colour. The colour is captured by value because the job runs after the loop
    // variable is gone. File names count from 1, while burstFrame counts from 0.
    for (int colour = 1; colour <= kColourCount; ++colour)
        jobs.push_back([colour](Output& out) {
            for (int f = 1; f <= 9; ++f) out.frame(kMarbleSheet, numbered("zm%db%d.png", colour, f), burstFrame(colour, f - 1));
        });
    jobs.push_back([](Output& out) {
        for (int f = 1; f <= 6; ++f) out.frame(kPlaySheet, numbered("ydbomb_%d.png", f), bombFrame(f - 1));
    });
    jobs.push_back([](Output& out) {
        for (int f = 1; f <= 6; ++f) out.frame(kPlaySheet, numbered("sbglight%d.png", f), boltFrame(f - 1));
    });
    jobs.push_back([](Output& out) {
        out.frame(kMarbleSheet, "ydballeffectbg.png", haloFrame());
        out.frame(kPlaySheet, "dyslowballseffect.png", waveFrame());
        out.frame(kPlaySheet, "ydshotballbg.png", shotWaveFrame());
        out.frame(kPlaySheet, "ydlinebg.png", aimLine());
        texturesAndBar(out);
    });
}

void addDigitJobs(std::vector<Job>& jobs)
{
    jobs.push_back([](Output& out) {
        TextStyle gold = labelStyle(40);
        // Same 22 by 40 size as plusSign, so the plus and these digits can stand in one row.
        gold.outline = 2;
        digits(out, kPlaySheet, "jklbnum%d.png", 22, 40, gold);
        out.frame(kPlaySheet, "jkladdbg.png", plusSign());
        TextStyle blue = labelStyle(34);
        blue.outline = 2, blue.top = hex(0xffffff), blue.bottom = hex(0x9ad8ff), blue.outlineColour = hex(0x0c2f66);
        digits(out, kPlaySheet, "eglvlnum%d.png", 21, 36, blue);
        TextStyle green = labelStyle(34);
        green.outline = 2, green.top = hex(0xf0ffd0), green.bottom = hex(0x8be34a), green.outlineColour = hex(0x1b4d0d);
        digits(out, kPlaySheet, "gp%d.png", 21, 36, green);
        TextStyle tile = labelStyle(46);
        tile.outline = 3, tile.outlineColour = hex(0x6b2c05);
        digits(out, "jklthemebg.plist", "jkltarnum%d.png", 32, 46, tile);
        // The options and records screens' numbers, on the menus' own sheet.
        TextStyle cream = labelStyle(30);
        cream.outline = 2;
        digits(out, "jklmainpage.plist", "optnum%d.png", 18, 32, cream);
        // digits() squeezed only its own copy of the style, so these two signs keep the squeeze
        // that labelStyle gave.
        out.frame("jklmainpage.plist", "optcolon.png", textPicture(":", cream, 0));
        out.frame("jklmainpage.plist", "optpercent.png", textPicture("%", cream, 0));
    });
}

} // namespace gen

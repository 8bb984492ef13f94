#include "Marbles.h"

#include "Generator.h"
#include "Output.h"
#include "Raster.h"
#include "Rng.h"
#include "Sphere.h"

namespace gen {

namespace {

constexpr float kRadius = 27.5f;
constexpr float kSymbolSize = 0.42f; // half width of a symbol on the unit sphere

// Light symbols on dark balls and dark symbols on light ones keep the contrast high for everyone.
Rgba symbolInk(int colour)
{
    const Rgba base = ballColour(colour);
    return luminance(base) > 0.45f ? shade(base, -0.72f) : shade(base, 0.85f);
}

// The marking of a ball in its own (rolling) frame: four symbols round the rolling circle and a few
// glints, symmetric under half a turn so that 48 frames of half a turn loop.
struct Marking {
    int colour;
    V3 specks[16];

    explicit Marking(int c) : colour(c)
    {
        Rng rng(uint64_t(c) * 977);
        for (int i = 0; i < 16; i += 2) {
            const float z = rng.range(-1, 1), a = rng.range(0, 2 * kPi), r = std::sqrt(1 - z * z);
            specks[i] = V3(r * std::cos(a), r * std::sin(a), z);
            specks[i + 1] = V3(specks[i].x, -specks[i].y, -specks[i].z);
        }
    }

    // Amount of symbol ink (0..1) at body point b.
    float symbol(V3 b) const
    {
        float ink = 0;
        for (int i = 0; i < 4; ++i) {
            const float t = float(i) * kPi / 2;
            const V3 centre(0, std::sin(t), std::cos(t)), tangent(0, std::cos(t), -std::sin(t));
            if (b.dot(centre) < 0.2f) continue;
            const V2 uv(b.x / kSymbolSize, -b.dot(tangent) / kSymbolSize);
            const float d = symbolDistance(colour, uv) * kSymbolSize * kRadius;
            ink = std::max(ink, clamp01(0.5f - d / 0.7f));
        }
        return ink;
    }

    float speck(V3 b) const
    {
        float s = 0;
        for (const V3& p : specks) s = std::max(s, smoothstep(0.9975f, 0.9990f, b.dot(p)));
        return s;
    }
};

Rgba markedAlbedo(const Marking& m, V3 n, float spin, bool symbols)
{
    const V3 b = n.rotatedX(spin);
    const Rgba base = ballColour(m.colour);
    Rgba c = mix(base, shade(base, 0.55f), m.speck(b) * 0.5f);
    return symbols ? mix(c, symbolInk(m.colour), m.symbol(b)) : c;
}

SphereLook plainLook() { return SphereLook{}; }

} // namespace

Canvas marbleFrame(int colour, int frame, bool symbols)
{
    const Marking marking(colour);
    const float spin = float(frame) * kPi / float(kSpinFrames);
    return renderSphere(kBallSize, kRadius, plainLook(),
                        [&](V3 n) { return markedAlbedo(marking, n, spin, symbols); });
}

static Canvas superSphere()
{
    SphereLook look;
    look.sheen = 0.35f;
    return renderSphere(kBallSize, kRadius, look, [](V3 n) {
        // Pearl: white with a rainbow shimmer towards the rim.
        const float a = std::atan2(n.y, n.x) / (2 * kPi) + 0.5f;
        const Rgba hue(0.5f + 0.5f * std::cos(2 * kPi * a), 0.5f + 0.5f * std::cos(2 * kPi * (a - 0.33f)),
                       0.5f + 0.5f * std::cos(2 * kPi * (a - 0.67f)));
        return mix(hex(0xf4f1ff), hue, 0.55f * std::pow(1 - n.z, 1.2f));
    });
}

Canvas functionBall(Icon icon, int colour)
{
    if (colour == 0) {
        Canvas c = superSphere();
        if (icon == Icon::Colour) drawRainbowIcon(c, icon, V2(28, 28), 32, hex(0x2b1540), 2.5f);
        else drawIcon(c, icon, V2(28, 28), 31, hex(0xffc928), hex(0x4a2600), 2.5f);
        return c;
    }
    Canvas c = renderSphere(kBallSize, kRadius, plainLook(), [&](V3) { return ballColour(colour); });
    drawIcon(c, icon, V2(28, 25), 27, hex(0xffffff), hex(0x1d1030), 2.5f);
    // The colour's own symbol in a small badge keeps function balls readable without colour.
    const V2 badge(28, 45);
    fillShape(c, boxAround(c, badge, 8.f), [&](V2 p) { return sdCircle(p, badge, 7.2f); }, hex(0x1d1030, 0.85f));
    fillShape(c, boxAround(c, badge, 8.f), [&](V2 p) { return symbolDistance(colour, (p - badge) / 5.f) * 5.f; },
              ballColour(colour));
    return c;
}

Canvas markerBall()
{
    SphereLook look;
    look.gloss = 1.2f;
    Canvas c = renderSphere(kBallSize, kRadius, look, [](V3 n) {
        return mix(hex(0x2c2440), hex(0x5b4a86), 0.3f * (1 - n.z));
    });
    const std::vector<V2> star = starPoints(V2(28, 29), 5, 17, 7.5f, -kPi / 2);
    const Mask m = shapeMask(c.width(), c.height(), [&](V2 p) { return sdPolygon(p, star); });
    c.drawMask(m.dilated(2), 0, 0, hex(0x3a2200));
    c.drawMask(m, 0, 0, hex(0xffd34a));
    return c;
}

std::string spinFrameName(int colour, int frameNo)
{
    return numbered(frameNo <= 9 ? "jklmarb%dhd0%d.png" : "jklmarb%dhd%d.png", colour, frameNo);
}

std::string plainSpinFrameName(int colour, int frameNo)
{
    return numbered(frameNo <= 9 ? "jklmarb%dpl0%d.png" : "jklmarb%dpl%d.png", colour, frameNo);
}

Canvas appearanceIcon(Icon icon)
{
    // The game shows this picture at full size and shrinks it to a fifth onto the ball, so it is
    // drawn at its largest size: no upscaling blur. White light with no dark edge, so that the tint
    // gives it the ball's colour and the chain stays visible through it.
    const int size = kAppearanceIconSize;
    const float half = float(size) * 0.32f;
    const V2 c(float(size) / 2, float(size) / 2);
    const Mask shape = shapeMask(size, size, [&](V2 p) { return iconDistance(icon, (p - c) / half) * half; });
    Canvas out(size, size);
    out.drawMask(shape.blurred(float(size) * 0.07f), 0, 0, hex(0xffffff), 0.55f);
    out.drawMask(shape.blurred(float(size) * 0.025f), 0, 0, hex(0xffffff), 0.5f);
    out.drawMask(shape.blurred(1.5f), 0, 0, hex(0xffffff), 0.7f);
    return out;
}

static void addIconFrames(Output& out)
{
    const Icon tinted[] = {Icon::Pause, Icon::Bomb, Icon::Backward, Icon::Lightning,
                           Icon::SameColour, Icon::SlowDown, Icon::Aim, Icon::Arrow};
    for (Icon icon : tinted) out.frame("jklmarbles.plist", "jkl" + iconName(icon) + ".png", appearanceIcon(icon));
}

void addMarbleJobs(std::vector<Job>& jobs)
{
    for (int colour = 1; colour <= kColourCount; ++colour)
        for (int part = 0; part < 2; ++part)
            jobs.push_back([colour, part](Output& out) {
                for (int f = part * 24; f < part * 24 + 24; ++f)
                    out.frame("jklmarbles.plist", spinFrameName(colour, f + 1), marbleFrame(colour, f));
            });
    // The plain set has a sheet of its own, read only by a game with the symbols off.
    for (int colour = 1; colour <= kColourCount; ++colour)
        jobs.push_back([colour](Output& out) {
            for (int f = 0; f < kSpinFrames; ++f)
                out.frame("jklplainmarbles.plist", plainSpinFrameName(colour, f + 1), marbleFrame(colour, f, false));
        });
    jobs.push_back([](Output& out) {
        for (int i = 0; i < kIconCount; ++i) {
            const Icon icon = Icon(i);
            out.frame("jklmarbles.plist", "jklsuper" + iconName(icon) + ".png", functionBall(icon, 0));
            if (icon == Icon::Goal || icon == Icon::Colour) continue;
            for (int colour = 1; colour <= kColourCount; ++colour)
                out.frame("jklmarbles.plist", numbered("jkl%d", colour) + iconName(icon) + ".png", functionBall(icon, colour));
        }
        out.frame("jklmarbles.plist", "ydlastballbg.png", markerBall());
        addIconFrames(out);
    });
}

} // namespace gen

// Particle files in the common property-list format, with their textures next to them.
#include "Generator.h"
#include "Output.h"
#include "PlistWriter.h"
#include "Raster.h"

namespace gen {

namespace {

struct Colour4 {
    float r, g, b, a;
};

// The effects below are brace lists without field names, so the order here decides what each
// number means; a field put in the middle shifts the values after it. Variances that have no field
// are written as 0.
struct Effect {
    // Has to cover the particles alive at once, roughly rate times life: ending needs 45 * 1.5 =
    // 67.5 of its 70, sunshine 36 * 0.7 = 25.2 of 30. fire stops before its sparks die, so there
    // rate times duration counts: 330 * 0.12 = 39.6 of 40.
    int maxParticles;
    // A duration of -1 means that the emitter does not stop by itself.
    float duration, emissionRate, life, lifeVar;
    float angle, angleVar, speed, speedVar;
    float gravityX, gravityY, radialAccel, tangentialAccel;
    float posVarX, posVarY;
    float startSize, startSizeVar, endSize;
    float spinStart, spinStartVar, spinEnd, spinEndVar;
    Colour4 start, startVar, end, endVar;
    bool additive;
    int emitterType; // 0 gravity, 1 radius
    // These matter for emitterType 1, where particles circle the source instead of flying under
    // gravity. ending starts them at radius 64 and draws them in to 4 over about 1.5 s of life; at
    // 160 degrees per second that makes a turn of some 240 degrees.
    float maxRadius, minRadius, rotatePerSecond;
    const char* texture;
};

std::string particlePlist(const Effect& e)
{
    PlistWriter w;
    auto colour = [&](const std::string& key, const Colour4& c) {
        w.real(key + "Red", c.r), w.real(key + "Green", c.g), w.real(key + "Blue", c.b), w.real(key + "Alpha", c.a);
    };
    w.real("angle", e.angle);
    w.real("angleVariance", e.angleVar);
    // OpenGL blend factors: 770 is GL_SRC_ALPHA, 771 is GL_ONE_MINUS_SRC_ALPHA and 1 is GL_ONE.
    // With 1 as destination, overlapping particles add up to brighter light; with 771 they cover
    // what lies behind.
    w.integer("blendFuncDestination", e.additive ? 1 : 771);
    w.integer("blendFuncSource", 770);
    w.real("duration", e.duration);
    w.integer("emitterType", e.emitterType);
    w.real("emissionRate", e.emissionRate);
    colour("finishColor", e.end);
    colour("finishColorVariance", e.endVar);
    w.real("finishParticleSize", e.endSize);
    w.real("finishParticleSizeVariance", 0);
    w.real("gravityx", e.gravityX);
    w.real("gravityy", e.gravityY);
    w.integer("maxParticles", e.maxParticles);
    w.real("maxRadius", e.maxRadius);
    w.real("maxRadiusVariance", 0);
    w.real("minRadius", e.minRadius);
    w.real("particleLifespan", e.life);
    w.real("particleLifespanVariance", e.lifeVar);
    w.integer("positionType", 0);
    w.real("radialAccelVariance", 0);
    w.real("radialAcceleration", e.radialAccel);
    w.real("rotatePerSecond", e.rotatePerSecond);
    w.real("rotatePerSecondVariance", 0);
    w.real("rotationEnd", e.spinEnd);
    w.real("rotationEndVariance", e.spinEndVar);
    w.real("rotationStart", e.spinStart);
    w.real("rotationStartVariance", e.spinStartVar);
    w.real("sourcePositionVariancex", e.posVarX);
    w.real("sourcePositionVariancey", e.posVarY);
    w.real("sourcePositionx", 0);
    w.real("sourcePositiony", 0);
    w.real("speed", e.speed);
    w.real("speedVariance", e.speedVar);
    colour("startColor", e.start);
    colour("startColorVariance", e.startVar);
    w.real("startParticleSize", e.startSize);
    w.real("startParticleSizeVariance", e.startSizeVar);
    w.real("tangentialAccelVariance", 0);
    w.real("tangentialAcceleration", e.tangentialAccel);
    w.string("textureFileName", e.texture);
    return w.finish();
}

Canvas softDot(int s)
{
    Canvas c(s, s);
    glow(c, V2(float(s) / 2, float(s) / 2), float(s) / 2, hex(0xffffff), 1.f);
    return c;
}

Canvas leafTexture()
{
    Canvas c(32, 32);
    // A slanted ellipse: dividing q.x by 1.9 makes it reach 12.35 pixels from the centre
    // lengthwise and 6.5 across, along the same diagonal as the vein. A step of 1 in this value is
    // 1.9 pixels at the tips, so the rim drawn with sdf - 1 is thicker there.
    auto sdf = [](V2 p) {
        const V2 q = (p - V2(16, 16)).rotated(kPi / 4);
        return V2(q.x / 1.9f, q.y).length() - 6.5f;
    };
    fillShape(c, fullBox(c), [&](V2 p) { return sdf(p) - 1; }, hex(0x2a5a10));
    fillShape(c, fullBox(c), sdf, LinearGradient{V2(6, 6), V2(26, 26), hex(0xb8f06a), hex(0x4a9a1c)});
    fillShape(c, fullBox(c), [](V2 p) { return distSegment(p, V2(8, 24), V2(24, 8)) - 0.6f; }, hex(0x2a5a10, 0.7f));
    return c;
}

Canvas sunTexture()
{
    Canvas c(64, 64);
    const V2 o(32, 32);
    glow(c, o, 31, hex(0xfff2b0), 0.9f);
    const std::vector<V2> rays = starPoints(o, 8, 30, 6, 0);
    // Adds the rays as light on top of the glow. Their alpha falls evenly from 0.6 at the centre
    // to 0 at 31, just beyond the tips at 30, so they fade out instead of ending abruptly;
    // halfway, at 15.5, it is 0.3.
    addShape(c, fullBox(c), [&](V2 p) { return sdPolygon(p, rays); },
             [&](V2 p) { return hex(0xfff8d8).withAlpha(0.6f * (1 - (p - o).length() / 31)); });
    return c;
}

} // namespace

void addParticleJobs(std::vector<Job>& jobs)
{
    jobs.push_back([](Output& out) {
        // A quick spray of sparks at the launcher on every shot.
        const Effect fire{40, 0.12f, 330, 0.35f, 0.12f, 90, 180, 160, 60, 0, 0, -60, 0, 6, 6, 26, 8, 4,
                          0, 0, 0, 0, {1, 0.72f, 0.25f, 1}, {0, 0.1f, 0.1f, 0}, {1, 0.2f, 0.05f, 0}, {0, 0, 0, 0},
                          true, 0, 0, 0, 0, "fire.png"};
        // Leaves drifting down over the welcome menu.
        const Effect leaf{24, -1, 2.2f, 9, 2, 270, 25, 55, 15, 12, -6, 0, 6, 680, 10, 26, 6, 22,
                          0, 180, 360, 180, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 0}, {1, 1, 1, 0}, {0, 0, 0, 0},
                          false, 0, 0, 0, 0, "leaf.png"};
        // A slow swirl of violet sparks sinking into the cave.
        const Effect ending{70, -1, 45, 1.5f, 0.3f, 0, 360, 0, 0, 0, 0, 0, 0, 0, 0, 18, 6, 4,
                            0, 0, 0, 0, {0.75f, 0.5f, 1, 0.9f}, {0.15f, 0.15f, 0, 0.1f}, {0.3f, 0.1f, 0.6f, 0}, {0, 0, 0, 0},
                            true, 1, 64, 4, -160, "ending.png"};
        // The warm glow riding along the path hint.
        const Effect sunshine{30, -1, 36, 0.7f, 0.2f, 90, 360, 24, 10, 0, 0, 0, 0, 8, 8, 90, 20, 40,
                              0, 0, 0, 0, {1, 0.85f, 0.45f, 0.65f}, {0, 0.1f, 0.1f, 0.1f}, {1, 0.6f, 0.2f, 0}, {0, 0, 0, 0},
                              true, 0, 0, 0, 0, "sunshine.png"};
        // Each plist goes into the same directory as its picture, because the effect's texture
        // field holds a bare file name; that name must match the one the picture is written under.
        out.text("particle/fire.plist", particlePlist(fire));
        out.png("particle/fire.png", softDot(32));
        out.text("particle/leaf.plist", particlePlist(leaf));
        out.png("particle/leaf.png", leafTexture());
        out.text("particle/ending.plist", particlePlist(ending));
        out.png("particle/ending.png", softDot(24));
        out.text("sunshine.plist", particlePlist(sunshine));
        out.png("sunshine.png", sunTexture());
    });
}

} // namespace gen

// One picture per level: the level's track drawn along the very path the balls follow (the game's
// own sampling of the level's control points), ending in a hole. Shown at 4/3 scale over the theme
// floor, so design point (x, y) is picture pixel (0.75 x, 0.75 (720 - y)).
#include "Generator.h"
#include "LevelTrack.h"
#include "Output.h"
#include "Raster.h"
#include "Rng.h"
#include "Theme.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Array.h"

#include <mutex>

namespace gen {

std::vector<V2> sampledPath(const engine::Vec2* controls, int count)
{
    // The sampler keeps its state in statics, and the autorelease pool is not shared-safe either.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<V2> pts;
    auto* points = new engine::Array<CurvePoint>();
    Bezier::buildPath(controls, count, points);
    for (std::size_t i = 0; i < points->count(); ++i) pts.push_back(V2((*points)[i]->position.x, (*points)[i]->position.y));
    points->release();
    engine::AutoreleasePool::instance().drain();
    return pts;
}

V2 toPicture(V2 design) { return V2(design.x * 0.75f, (720.f - design.y) * 0.75f); }

std::string levelPictureFile(int level)
{
    const int t = themeOfLevel(level);
    return "jklmaps/jklmap" + std::to_string(t) + "lvl" + std::to_string(level - 10 * (t - 1)) + ".png";
}

namespace {

constexpr int kW = 960, kH = 540;
constexpr float kGroove = 24, kRim = 6, kShade = 11; // pixels: channel half width, rim, shadow

struct Nearest {
    float d = 1e9f;
    V2 dir;        // unit vector from the centre line to the pixel
    int index = 0; // curve point nearest the pixel
};

void stampPath(std::vector<Nearest>& field, const std::vector<V2>& pts)
{
    const float reach = kGroove + kRim + kShade + 2;
    const size_t step = 3;
    for (size_t i = 0; i + step < pts.size() + step; i += step) {
        const V2 a = toPicture(pts[i]), b = toPicture(pts[std::min(i + step, pts.size() - 1)]);
        const int x0 = std::max(0, int(std::min(a.x, b.x) - reach)), x1 = std::min(kW - 1, int(std::max(a.x, b.x) + reach));
        const int y0 = std::max(0, int(std::min(a.y, b.y) - reach)), y1 = std::min(kH - 1, int(std::max(a.y, b.y) + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const V2 p(float(x) + 0.5f, float(y) + 0.5f);
                float t = 0;
                const float d = distSegment(p, a, b, &t);
                Nearest& n = field[size_t(y) * kW + size_t(x)];
                if (d >= n.d) continue;
                const V2 c = a + (b - a) * t;
                n.d = d;
                n.dir = d > 1e-4f ? (p - c) / d : V2(0, -1);
                n.index = int(i) + int(float(step) * t);
            }
    }
}

Rgba grooveColour(const Theme& th, const Nearest& n, float d)
{
    const V2 toLight(-0.55f, -0.83f);
    // The channel floor slopes down towards the middle: lit on the side facing the light.
    const float k = d / kGroove;
    const float lit = 0.5f + 0.45f * (-n.dir).dot(toLight) * k;
    Rgba c = mix(th.grooveDark, th.grooveLight, clamp01(0.25f + 0.6f * lit * (1 - 0.5f * k)));
    c = shade(c, -0.35f * smoothstep(0.7f, 1.f, k));
    // Faint guide marks down the middle every 40 design units.
    if (d < 3.5f && n.index % 20 < 4) c = shade(c, 0.18f * (1 - d / 3.5f));
    return c;
}

Rgba rimColour(const Theme& th, const Nearest& n, float d)
{
    const V2 toLight(-0.55f, -0.83f);
    const float r = clamp01((d - kGroove) / kRim); // 0 inner edge .. 1 outer edge of the rim
    const float slope = std::cos(kPi * r);          // faces inwards on the inner half, outwards beyond
    const float lit = 0.5f + 0.5f * (n.dir * -slope).dot(toLight) * 0.9f;
    return mix(th.rimDark, th.rimLight, clamp01(lit));
}

Rgba shadowColour(float d)
{
    const float s = clamp01((d - kGroove - kRim) / kShade);
    return hex(0x000000, 0.45f * (1 - s) * (1 - s));
}

// Zones blend over a pixel at their borders, so the edges stay smooth.
Rgba trackColour(const Theme& th, const Nearest& n)
{
    const float d = n.d;
    const float toRim = clamp01(d - kGroove + 0.5f), toShadow = clamp01(d - kGroove - kRim + 0.5f);
    if (toRim <= 0) return grooveColour(th, n, d);
    if (toShadow <= 0) return mix(grooveColour(th, n, std::min(d, kGroove)), rimColour(th, n, d), toRim);
    return mix(rimColour(th, n, std::min(d, kGroove + kRim)), shadowColour(d), toShadow);
}

void hole(Canvas& c, V2 at, const Theme& th, float r)
{
    const Mask shadow = shapeMask(kW, kH, [&](V2 p) { return sdCircle(p, at, r + 8); }).blurred(4);
    c.drawMask(shadow, 0, 0, hex(0x000000), 0.5f);
    fillShape(c, boxAround(c, at, r + 9), [&](V2 p) { return sdCircle(p, at, r + 6); },
              LinearGradient{at - V2(r, r), at + V2(r, r), th.rimLight, th.rimDark});
    fillShape(c, boxAround(c, at, r + 2), [&](V2 p) { return sdCircle(p, at, r); },
              RadialGradient{at + V2(4, 5), r * 1.2f, hex(0x000000), shade(th.grooveDark, -0.4f)});
}

// Scenery of the theme scattered over the floor, clear of the track, the turret, the cave, the top
// bar and the cover's corners; different for every level.
void decorate(Canvas& c, const std::vector<Nearest>& field, int themeNo, int level, V2 shooter, V2 cave)
{
    Rng rng(uint64_t(level) * 7919 + 17);
    struct Placed { V2 at; float r; };
    std::vector<Placed> placed;
    const V2 corners[4] = {V2(0, 0), V2(kW, 0), V2(0, kH), V2(kW, kH)};
    for (int attempt = 0; attempt < 400 && placed.size() < 14; ++attempt) {
        const float r = rng.range(11, 20);
        const V2 at(rng.range(20, kW - 20), rng.range(90, kH - 20));
        const Nearest& n = field[size_t(at.y) * kW + size_t(at.x)];
        if (n.d < r + kGroove + kRim + kShade + 4) continue;
        if ((at - shooter).length() < r + 100 || (at - cave).length() < r + 70) continue;
        bool clear = true;
        for (const V2& k : corners) clear = clear && (at - k).length() > 150;
        for (const Placed& p : placed) clear = clear && (at - p.at).length() > p.r + r + 10;
        if (!clear) continue;
        // The kinds take turns, so every level shows all three.
        scenery(c, themeNo, at, r, int(placed.size() + size_t(level)) % 3, rng.next());
        placed.push_back({at, r});
    }
}

Canvas levelPicture(int themeNo, int level)
{
    const Theme& th = theme(themeNo);
    const LevelRow& row = levelRow(level);
    std::vector<Nearest> field(size_t(kW) * kH);
    std::vector<std::vector<V2>> paths{sampledPath(row.controlPoints, row.controlPointCount)};
    if (row.secondControlPoints) paths.push_back(sampledPath(row.secondControlPoints, row.secondControlPointCount));
    for (const auto& p : paths) stampPath(field, p);
    Canvas c(kW, kH);
    decorate(c, field, themeNo, level, toPicture(V2(row.shooterPosition.x, row.shooterPosition.y)),
             toPicture(V2(row.cavePosition.x, row.cavePosition.y)));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Nearest& n = field[size_t(y) * kW + size_t(x)];
            const float outer = kGroove + kRim + kShade;
            if (n.d >= outer) continue;
            c.blend(x, y, trackColour(th, n), clamp01(outer - n.d));
        }
    for (size_t k = 0; k < paths.size(); ++k) {
        const auto& p = paths[k];
        if (p.empty()) continue;
        const V2 start = toPicture(p.front());
        if (start.x > 0 && start.y > 0 && start.x < kW && start.y < kH) hole(c, start, th, kGroove - 2);
        // The main path's hole lies under the cave picture, which the table may place a little off the
        // path's end (level 1's by 28 units); the end runs into it either way.
        const bool underCave = k == 0 && levelHasCavePlacement(level);
        hole(c, underCave ? toPicture(V2(row.cavePosition.x, row.cavePosition.y)) : toPicture(p.back()), th, kGroove + 2);
    }
    return c;
}

} // namespace

void addLevelPictureJobs(std::vector<Job>& jobs)
{
    // Levels 1 to 48: the level counter runs to 48 before it wraps.
    for (int level = 1; level <= kPlayableLevels; ++level)
        jobs.push_back([level](Output& out) { out.png(levelPictureFile(level), levelPicture(themeOfLevel(level), level)); });
}

} // namespace gen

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

std::string bridgePictureFile(int level)
{
    std::string name = levelPictureFile(level);
    return name.insert(name.size() - 4, "_bridge");
}

namespace {

constexpr int kW = 960, kH = 540;
constexpr float kGroove = 24, kRim = 6, kShade = 11; // pixels: channel half width, rim, shadow

struct Nearest {
    float d = 1e9f;
    V2 dir;        // unit vector from the centre line to the pixel
    int index = 0; // curve point nearest the pixel
};

// Stamps the points [from, to) of a path; the indices stay the path's own.
void stampPath(std::vector<Nearest>& field, const std::vector<V2>& pts, size_t from = 0, size_t to = size_t(-1))
{
    const float reach = kGroove + kRim + kShade + 2;
    const size_t step = 3;
    to = std::min(to, pts.size());
    if (to <= from + 1) return;
    for (size_t i = from; i + step < to + step; i += step) {
        const V2 a = toPicture(pts[i]), b = toPicture(pts[std::min(i + step, to - 1)]);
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

// ---- Bridges ----------------------------------------------------------------------------------
// Where the track crosses itself the lane over the crossing runs on a deck in the theme's style,
// with its shadow on the lane beneath. The deck is 36 pixels either side of the lane over it (the
// track's 30 and a parapet) and spans the track beneath with its shadow and a little more.

constexpr float kDeckHalfWidth = 36, kParapet = 6;
constexpr int kDeckHalfSpan = 34; // curve points either side of the crossing, ~68 design units

struct Deck {
    size_t first = 0, last = 0;  // the over lane's curve points the deck carries
    std::vector<V2> line;        // their picture pixels
};

// The lane over a crossing range: its point nearest the middle of the range, beyond the range's own
// neighbours along the path.
Deck deckOver(const std::vector<V2>& pts, const CrossingRange& r)
{
    const V2 mid = pts[size_t(r.first + r.last) / 2];
    size_t over = 0;
    float best = 1e9f;
    for (size_t j = 0; j < pts.size(); ++j) {
        if (int(j) + 50 >= r.first && int(j) <= r.last + 50) continue;
        const float d = (pts[j] - mid).length();
        if (d < best) best = d, over = j;
    }
    Deck deck;
    deck.first = over > size_t(kDeckHalfSpan) ? over - size_t(kDeckHalfSpan) : 0;
    deck.last = std::min(pts.size() - 1, over + size_t(kDeckHalfSpan));
    for (size_t k = deck.first; k <= deck.last; ++k) deck.line.push_back(toPicture(pts[k]));
    return deck;
}

// Across the deck (pixels from the lane over it, signed) and along it (pixels from its start), and
// how far beyond the nearer end of the deck the pixel lies (negative on the deck).
struct DeckPlace {
    float across = 1e9f, along = 0, beyond = 1e9f;
};
DeckPlace placeOnDeck(const Deck& deck, V2 p)
{
    DeckPlace best;
    float run = 0, nearest = 1e9f, reach = 0;
    for (size_t k = 0; k + 1 < deck.line.size(); ++k) {
        const V2 a = deck.line[k], b = deck.line[k + 1];
        const V2 ab = b - a;
        const float len = ab.length();
        if (len <= 0) continue;
        const V2 u = ab / len;
        const float t = (p - a).dot(u);
        const float tc = std::clamp(t, 0.f, len);
        const float d = (p - (a + u * tc)).length();
        if (d < nearest) {
            nearest = d;
            best.across = u.cross(p - a);
            best.along = run + tc;
            // Past the deck's ends the lane runs on straight: measure along it, not round the end.
            reach = k == 0 && t < 0 ? t : k + 2 == deck.line.size() && t > len ? run + t : run + tc;
        }
        run += len;
    }
    best.beyond = std::max(-reach, reach - run);
    return best;
}

float deckSdf(const Deck& deck, V2 p)
{
    const DeckPlace q = placeOnDeck(deck, p);
    return std::max(std::fabs(q.across) - kDeckHalfWidth, q.beyond);
}

// The deck's own colour at a place on it, by theme: planks and log rails in the forest, sandstone
// blocks in the desert, packed ice with snow rails on the glacier, carved stone with gilt rails in
// the temple.
Rgba deckColour(int themeNo, const Theme& th, const DeckPlace& q)
{
    const float a = std::fabs(q.across);
    const bool rail = a > kDeckHalfWidth - kParapet;
    const float railLit = clamp01(0.5f - 0.5f * (q.across / kDeckHalfWidth)); // the side facing the light
    switch (themeNo) {
    case 1: {
        if (rail) return mix(hex(0x4a2c12), hex(0x9a6a3a), railLit);
        const float plank = std::fmod(q.along, 9.f);
        Rgba c = mix(hex(0x8a5a2a), hex(0xb07a44), 0.5f + 0.5f * std::sin(std::floor(q.along / 9.f) * 2.3f));
        return plank < 1.2f ? shade(c, -0.45f) : c;
    }
    case 2: {
        if (rail) return mix(hex(0xa0643a), hex(0xf8e0b0), railLit);
        const float row = std::fmod(q.along + (q.across > 0 ? 7.f : 0.f), 14.f);
        Rgba c = mix(th.rimLight, hex(0xd8a868), 0.55f);
        return row < 1.2f || a < 0.7f ? shade(c, -0.3f) : c;
    }
    case 3: {
        if (rail) return mix(hex(0xb8dcf4), hex(0xffffff), railLit);
        const float streak = 0.5f + 0.5f * std::sin(q.along * 0.35f + q.across * 0.12f);
        return mix(hex(0xa8d4f0), hex(0xe6f6ff), 0.4f + 0.4f * streak);
    }
    default: {
        if (rail) {
            Rgba gilt = mix(th.rimDark, th.rimLight, railLit);
            return std::fmod(q.along, 12.f) < 2.f ? shade(gilt, -0.3f) : gilt;
        }
        const float slab = std::fmod(q.along, 18.f);
        Rgba c = mix(hex(0x8a8478), hex(0xb8b0a0), 0.5f + 0.3f * std::sin(std::floor(q.along / 18.f) * 1.7f));
        return slab < 1.2f ? shade(c, -0.35f) : c;
    }
    }
}

// The bridges of a level on a clear picture: shadow, deck, rails and the lane over it.
Canvas bridgePicture(int themeNo, const Theme& th, const std::vector<V2>& pts, const std::vector<Deck>& decks)
{
    Canvas c(kW, kH);
    for (const Deck& deck : decks) {
        V2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
        for (const V2& p : deck.line) lo = V2(std::min(lo.x, p.x), std::min(lo.y, p.y)), hi = V2(std::max(hi.x, p.x), std::max(hi.y, p.y));
        const V2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f + V2(kDeckHalfWidth + 24, kDeckHalfWidth + 24);
        // The shadow falls away from the light, onto the lane beneath.
        const V2 drop(5, 8);
        const Mask shadow = shapeMask(kW, kH, [&](V2 p) {
                                const V2 q = p - drop;
                                return std::fabs(q.x - centre.x) > half.x || std::fabs(q.y - centre.y) > half.y ? 1e3f : deckSdf(deck, q);
                            }).blurred(4);
        c.drawMask(shadow, 0, 0, hex(0x000000), 0.5f);
        fillShape(c, boxAround(c, centre, half), [&](V2 p) { return deckSdf(deck, p); },
                  [&](V2 p) { return deckColour(themeNo, th, placeOnDeck(deck, p)); });
        // The lane over the crossing, its groove and rim on the deck.
        std::vector<Nearest> field(size_t(kW) * kH);
        stampPath(field, pts, deck.first, deck.last + 1);
        const Box box = boxAround(c, centre, half);
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const Nearest& n = field[size_t(y) * kW + size_t(x)];
                const V2 p(float(x) + 0.5f, float(y) + 0.5f);
                const float onDeck = clamp01(0.5f - deckSdf(deck, p));
                if (n.d >= kGroove + kRim || onDeck <= 0) continue;
                c.blend(x, y, trackColour(th, n), onDeck * clamp01(kGroove + kRim - n.d));
            }
    }
    return c;
}

std::vector<Deck> decksOf(const LevelRow& row, const std::vector<V2>& main)
{
    std::vector<Deck> decks;
    for (int k = 0; k < row.crossingCount; ++k) decks.push_back(deckOver(main, row.crossings[k]));
    return decks;
}

Canvas levelPicture(int themeNo, int level)
{
    const Theme& th = theme(themeNo);
    const LevelRow& row = levelRow(level);
    std::vector<Nearest> field(size_t(kW) * kH);
    std::vector<std::vector<V2>> paths{sampledPath(row.controlPoints, row.controlPointCount)};
    if (row.secondControlPoints) paths.push_back(sampledPath(row.secondControlPoints, row.secondControlPointCount));
    // The lane a bridge carries is drawn on its deck, not on the ground beneath.
    const std::vector<Deck> decks = decksOf(row, paths[0]);
    size_t from = 0;
    for (const Deck& d : decks) {
        stampPath(field, paths[0], from, d.first + 1);
        from = d.last;
    }
    stampPath(field, paths[0], from);
    for (size_t k = 1; k < paths.size(); ++k) stampPath(field, paths[k]);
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
    if (!decks.empty()) c.drawImage(bridgePicture(themeNo, th, paths[0], decks), 0, 0);
    return c;
}

// The level's bridges alone: the game draws them again over the balls that run beneath.
Canvas bridgeOverlay(int level)
{
    const LevelRow& row = levelRow(level);
    const std::vector<V2> main = sampledPath(row.controlPoints, row.controlPointCount);
    const int t = themeOfLevel(level);
    return bridgePicture(t, theme(t), main, decksOf(row, main));
}

// One bridge on its own, for levels made in the game (a small file of its own: the editor and play
// both draw it, and they keep different sheets): the deck over a straight lane running left to
// right through the middle, in design units (the level pictures' pixels are three quarters of one).
Canvas bridgePiece(int themeNo)
{
    std::vector<V2> lane;
    for (float x = 400; x <= 880; x += 2) lane.push_back(V2(x, 360));
    Deck deck;
    const size_t middle = lane.size() / 2;
    deck.first = middle - size_t(kDeckHalfSpan);
    deck.last = middle + size_t(kDeckHalfSpan);
    for (size_t k = deck.first; k <= deck.last; ++k) deck.line.push_back(toPicture(lane[k]));
    const Canvas whole = bridgePicture(themeNo, theme(themeNo), lane, {deck});
    // The deck and its shadow lie within this box round the middle of the picture.
    const V2 centre = toPicture(lane[middle]);
    const int halfW = int(kDeckHalfSpan * 2 * 0.75f + kDeckHalfWidth) + 16, halfH = int(kDeckHalfWidth) + 20;
    Canvas cut(halfW * 2, halfH * 2);
    cut.drawImage(whole, halfW - int(centre.x), halfH - int(centre.y));
    Canvas piece(int(float(cut.width()) / 0.75f), int(float(cut.height()) / 0.75f));
    piece.drawImageTransformed(cut, V2(float(piece.width()) * 0.5f, float(piece.height()) * 0.5f), 1 / 0.75f);
    return piece;
}

} // namespace

Canvas drawLevelPicture(int level) { return levelPicture(themeOfLevel(level), level); }

Canvas drawBridgePicture(int level) { return bridgeOverlay(level); }

void addLevelPictureJobs(std::vector<Job>& jobs)
{
    for (int t = 1; t <= 4; ++t)
        jobs.push_back([t](Output& out) { out.png("jklmaps/jklmap" + std::to_string(t) + "_bridgepiece.png", bridgePiece(t)); });
    // Levels 1 to 48: the level counter runs to 48 before it wraps. Nearly half of what the game
    // downloads in a browser, so in 256 colours each.
    for (int level = 1; level <= kPlayableLevels; ++level) {
        jobs.push_back([level](Output& out) { out.indexedPng(levelPictureFile(level), drawLevelPicture(level)); });
        if (levelRow(level).crossingCount > 0)
            jobs.push_back([level](Output& out) { out.indexedPng(bridgePictureFile(level), drawBridgePicture(level)); });
    }
}

} // namespace gen

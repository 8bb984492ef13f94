/*
 * Checks sampled paths against the track limits and returns each breach as an inclusive range of
 * curve point numbers with a message. Control points become a curve in sampleTrack; trackBreaks
 * then flags points rule by rule, joins neighbouring flags into runs and sorts them, and
 * levelBreaks does this for both paths before adding the places where they come too near each
 * other. A CurveGrid built from a curve supplies the nearby points for the lane, crossing and
 * bridge tests. It holds point numbers rather than positions, so it must be used with the same,
 * unchanged curve. Crossings without a bridge have to be found before the lane test, since they
 * mark the points that test skips.
 */
#include "Classes/track/TrackBreaks.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::Vec2;
using namespace track_rules;

namespace {

double dist(Vec2 a, Vec2 b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
// Squared, for the comparisons in the loops over pairs of points: no root to take.
double dist2(Vec2 a, Vec2 b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return dx * dx + dy * dy;
}

// One break for every run of neighbouring flagged points.
void addRuns(const std::vector<char>& flagged, TrackRule rule, const char* message, std::vector<TrackBreak>& out)
{
    // Flags 0 1 1 0 1 give two breaks, 1 to 2 and 4 to 4; no flags give none.
    const int n = int(flagged.size());
    for (int i = 0; i < n;) {
        if (!flagged[std::size_t(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j + 1 < n && flagged[std::size_t(j + 1)]) ++j;
        out.push_back({rule, i, j, message});
        i = j + 1;
    }
}

// The curve's points by cells of the lane gap: what lies within the gap of a point is in the 3 x 3
// cells round it. Keeps the rules near linear for long paths.
class CurveGrid {
public:
    explicit CurveGrid(const std::vector<Vec2>& curve)
    {
        // An empty curve leaves the grid with no cells, which forNear checks for.
        if (curve.empty()) return;
        float minX = curve[0].x, minY = curve[0].y, maxX = minX, maxY = minY;
        for (Vec2 p : curve) minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
        // The origin is kept in whole cells. Rounding down rather than towards zero matters
        // because paths start at negative coordinates: half a gap left of zero is cell -1, not
        // cell 0.
        x0_ = std::floor(minX / kLaneGap), y0_ = std::floor(minY / kLaneGap);
        // Paths keep to the board's bounds; a wild one still gets a grid of bounded size.
        w_ = std::min(int(std::floor(maxX / kLaneGap) - x0_) + 1, kMaxCells);
        h_ = std::min(int(std::floor(maxY / kLaneGap) - y0_) + 1, kMaxCells);
        cells_.resize(std::size_t(w_) * std::size_t(h_));
        for (int i = 0; i < int(curve.size()); ++i) {
            const auto c = cellOf(curve[std::size_t(i)]);
            cells_[std::size_t(c.second) * std::size_t(w_) + std::size_t(c.first)].push_back(i);
        }
    }
    template <class F>
    void forNear(Vec2 p, F&& f) const
    {
        // This must come before cellOf: with w_ and h_ at 0, its clamp would get an upper bound
        // below the lower one. The points handed to f are candidates out of whole cells, in cell
        // order and not path order, so the caller has to measure the distance itself.
        if (cells_.empty()) return;
        const auto c = cellOf(p);
        for (int y = std::max(c.second - 1, 0); y <= std::min(c.second + 1, h_ - 1); ++y)
            for (int x = std::max(c.first - 1, 0); x <= std::min(c.first + 1, w_ - 1); ++x)
                for (int j : cells_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]) f(j);
    }

private:
    static constexpr int kMaxCells = 256;
    // A position outside the grid goes to the nearest edge cell. Clamping can't move two cells
    // further apart, so points within the gap of each other still land in the same or adjoining
    // cells, and a curve can be searched with points of another.
    std::pair<int, int> cellOf(Vec2 p) const
    {
        return std::make_pair(std::clamp(int(std::floor(p.x / kLaneGap) - x0_), 0, w_ - 1),
                              std::clamp(int(std::floor(p.y / kLaneGap) - y0_), 0, h_ - 1));
    }
    double x0_ = 0, y0_ = 0;
    int w_ = 0, h_ = 0;
    std::vector<std::vector<int>> cells_;
};

// Points that come within the lane gap of a point of another lane (more than the neighbour span
// away along the path); pairs with a point under a bridge (`covered`) cross there and are let be.
std::vector<char> laneClashes(const std::vector<Vec2>& curve, const CurveGrid& grid, const std::vector<char>& covered)
{
    std::vector<char> flagged(curve.size(), 0);
    for (int i = 0; i < int(curve.size()); ++i) {
        if (covered[std::size_t(i)]) continue;
        grid.forNear(curve[std::size_t(i)], [&](int j) {
            // Without the neighbour span a point would clash with the ones just before and after
            // it on its own lane.
            if (std::abs(j - i) <= kNeighbourIndices || covered[std::size_t(j)]) return;
            // A distance of exactly the gap is allowed. Both ends are flagged, so the break shows
            // on both lanes.
            if (dist2(curve[std::size_t(i)], curve[std::size_t(j)]) < kLaneGap * kLaneGap) flagged[std::size_t(i)] = flagged[std::size_t(j)] = 1;
        });
    }
    return flagged;
}

bool inBox(Vec2 p) { return p.x >= kBoxLeft && p.x <= kBoxRight && p.y >= kBoxBottom && p.y <= kBoxTop; }

// The first curve point on the board (the size of the curve when it never gets there).
int entryIndex(const std::vector<Vec2>& curve)
{
    // Returning the size for a path that never arrives makes any valid bridge on it count as
    // starting before the entry.
    for (int i = 0; i < int(curve.size()); ++i)
        if (inBox(curve[std::size_t(i)])) return i;
    return int(curve.size());
}

std::vector<double> distanceAlong(const std::vector<Vec2>& curve)
{
    // With running sums, the path length between two points is one subtraction. The last entry is
    // the whole length.
    std::vector<double> along(curve.size(), 0.0);
    for (std::size_t i = 1; i < curve.size(); ++i) along[i] = along[i - 1] + dist(curve[i - 1], curve[i]);
    return along;
}

// The way the path runs at point i, degrees anticlockwise from the x axis.
double directionAt(const std::vector<Vec2>& curve, int i)
{
    // Takes the line between the points on either side, which evens out the direction at i; at an
    // end of the path the point itself stands in for the missing neighbour. The curve must not be
    // empty.
    const int n = int(curve.size());
    const Vec2 a = curve[std::size_t(std::max(i - 1, 0))], b = curve[std::size_t(std::min(i + 1, n - 1))];
    return std::atan2(double(b.y) - a.y, double(b.x) - a.x) * 180 / 3.14159265358979323846;
}

bool underABridge(int i, const std::vector<CrossingRange>& bridges)
{
    // Both ends count as under the bridge. A range with its ends reversed covers nothing.
    for (const CrossingRange& r : bridges)
        if (i >= r.first && i <= r.last) return true;
    return false;
}

bool validRange(const CrossingRange& r, int n) { return r.first >= 0 && r.first <= r.last && r.last < n; }

// Positive when b lies to the left of the line from o to a, negative to the right, zero on it:
// (0,0), (1,0), (0,1) gives 1.
double cross(Vec2 o, Vec2 a, Vec2 b) { return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x); }

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d)
{
    // The segments cross when each has its ends on opposite sides of the other. Zero counts with
    // the negative side, so a lane passing through a line exactly at one of its curve points
    // crosses in one of the two segments meeting there, not both. Segments along the same line
    // give four zeros and don't cross.
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

BridgeSpot spotOver(const std::vector<Vec2>& curve, const CurveGrid& grid, const CrossingRange& r)
{
    BridgeSpot spot;
    if (!validRange(r, int(curve.size()))) return spot;
    for (int i = r.first; i <= r.last; ++i)
        grid.forNear(curve[std::size_t(i)], [&](int j) {
            // Points of the stretch itself, and those within the neighbour span of its ends,
            // belong to the lane beneath and can't be the lane over it.
            if (!(j + kNeighbourIndices < r.first || j > r.last + kNeighbourIndices)) return;
            const double d = dist2(curve[std::size_t(i)], curve[std::size_t(j)]);
            // The distance is squared while the search runs; the starting 1e9 only has to be
            // larger than the first candidate's.
            if (d < spot.distance) spot.distance = d, spot.over = j, spot.under = i;
        });
    if (spot.over >= 0) {
        // Back to a plain distance, as callers compare it with kMaxSpacing unsquared. When nothing
        // was found it keeps its starting value and over stays -1.
        spot.distance = std::sqrt(spot.distance);
        spot.angle = directionAt(curve, spot.over);
    }
    return spot;
}

std::vector<SelfCrossing> crossingsOf(const std::vector<Vec2>& curve, const CurveGrid& grid)
{
    std::vector<SelfCrossing> out;
    const int n = int(curve.size());
    for (int i = 0; i + 1 < n; ++i) {
        grid.forNear(curve[std::size_t(i)], [&](int j) {
            // Looking only at later points tests a pair once and makes first the earlier lane. The
            // last point starts no segment.
            if (j <= i + kNeighbourIndices || j + 1 >= n) return;
            // Segments no longer than kMaxSpacing that cross have their starting points at most
            // two spacings apart, one to the crossing and one from it; squared, that is the 4.
            if (dist2(curve[std::size_t(i)], curve[std::size_t(j)]) > 4 * kMaxSpacing * kMaxSpacing) return;
            if (!segmentsCross(curve[std::size_t(i)], curve[std::size_t(i + 1)], curve[std::size_t(j)], curve[std::size_t(j + 1)])) return;
            // Lanes that meet at a slant can cross more than once within a few points. A crossing
            // close to a recorded one on both lanes is taken as the same, and the first found is
            // kept.
            for (const SelfCrossing& c : out)
                if (std::abs(c.first - i) <= kNeighbourIndices && std::abs(c.second - j) <= kNeighbourIndices) return;
            out.push_back({i, j});
        });
    }
    return out;
}

std::vector<TrackBreak> bridgeBreaks(const std::vector<Vec2>& curve, const CurveGrid& grid, const std::vector<CrossingRange>& bridges)
{
    std::vector<TrackBreak> out;
    const int n = int(curve.size());
    // The clamps below need n - 1 to be at least 0, and along.back() needs an entry.
    if (n == 0) return out;
    const int entry = entryIndex(curve);
    const std::vector<double> along = distanceAlong(curve);
    for (const CrossingRange& r : bridges) {
        if (!validRange(r, n)) {
            // The range is made drawable: on a curve of 100 points, 90 to 120 is told as 90 to 99,
            // and 30 to 20 as 20 to 30. The remaining tests index the curve with r, so they are
            // skipped.
            out.push_back({TrackRule::BridgeNotOnCrossing, std::clamp(std::min(r.first, r.last), 0, n - 1),
                           std::clamp(std::max(r.first, r.last), 0, n - 1), "a bridge not on a crossing"});
            continue;
        }
        auto fail = [&](TrackRule rule, const char* message) { out.push_back({rule, r.first, r.last, message}); };
        if (r.first < entry) fail(TrackRule::BridgeOffBoard, "a bridge off the board");
        if (along[std::size_t(r.last)] - along[std::size_t(r.first)] > kMaxUnderLength) fail(TrackRule::BridgeTooLong, "a bridge too long");
        const BridgeSpot spot = spotOver(curve, grid, r);
        // Where lanes really cross, each has a point within half a spacing of the meeting place,
        // so the nearest two are at most one spacing apart. The angle and hole tests need that
        // other lane, hence the continue.
        if (spot.over < 0 || spot.distance > kMaxSpacing || underABridge(spot.over, bridges)) {
            fail(TrackRule::BridgeNotOnCrossing, "a bridge not on a crossing");
            continue;
        }
        // Degrees away from a right angle, whichever way the lanes run: directions 170 and 80
        // differ by 90 and give 0, -170 and 100 differ by 270, which folds to 90 and also gives 0,
        // while 10 and 40 give 60.
        const double offSquare = std::fabs(std::fmod(std::fabs(spot.angle - directionAt(curve, spot.under)), 180.0) - 90.0);
        if (offSquare > kCrossingSquareness) fail(TrackRule::CrossingNotSquare, "lanes cross off square");
        // Both lanes are past the crossing ten ball places before the end: the other lane's last
        // point within the gap of the stretch beneath.
        int latest = r.last;
        // Every fourth point of the stretch is tried. If the other lane passes earlier in the
        // path, latest stays at the end of the bridge.
        for (int m = r.first; m <= r.last; m += 4)
            grid.forNear(curve[std::size_t(m)], [&](int k) {
                const bool beyond = k + kNeighbourIndices < r.first || k > r.last + kNeighbourIndices;
                if (beyond && dist2(curve[std::size_t(k)], curve[std::size_t(m)]) < kLaneGap * kLaneGap) latest = std::max(latest, k);
            });
        if (along.back() - along[std::size_t(latest)] < kCrossingClearOfHole) fail(TrackRule::CrossingNearHole, "a crossing too near the hole");
    }
    return out;
}

} // namespace

std::vector<Vec2> sampleTrack(const std::vector<Vec2>& controls)
{
    std::vector<Vec2> out;
    // Fewer than three control points give an empty curve, which the rules here accept.
    if (controls.size() < 3) return out;
    engine::RefPtr<engine::Array<CurvePoint>> path(engine::Array<CurvePoint>::create());
    Bezier::buildPath(controls.data(), int(controls.size()), path.get());
    out.reserve(path->count());
    // Positions are copied out, so the result doesn't depend on the engine array.
    for (CurvePoint* p : *path) out.push_back(p->position);
    return out;
}

double trackLength(const std::vector<Vec2>& curve)
{
    double sum = 0;
    for (std::size_t i = 1; i < curve.size(); ++i) sum += dist(curve[i - 1], curve[i]);
    return sum;
}

std::vector<SelfCrossing> selfCrossings(const std::vector<Vec2>& curve) { return crossingsOf(curve, CurveGrid(curve)); }

CrossingRange bridgeFor(const std::vector<Vec2>& curve, SelfCrossing crossing)
{
    const int n = int(curve.size());
    // The points of lane `under` within the gap (and a little) of the other lane round `other`.
    auto stretch = [&](int under, int other) {
        // Looks only at the part of the other lane round the crossing, so a third pass of the path
        // nearby doesn't lengthen the bridge.
        auto nearOther = [&](int k) {
            for (int o = std::max(0, other - kNeighbourIndices); o <= std::min(n - 1, other + kNeighbourIndices); ++o)
                if (dist(curve[std::size_t(k)], curve[std::size_t(o)]) < kLaneGap + 8) return true;
            return false;
        };
        // Each side may use half the permitted length less one spacing, so the whole stretch stays
        // under kMaxUnderLength and bridgeBreaks won't call it too long. Were the limit 200 and
        // the spacing 4, a side would get 96 and the stretch at most 192.
        const double half = kMaxUnderLength / 2 - kMaxSpacing;
        int lo = under, hi = under;
        // The step is added inside the loop condition, so one that would exceed half is not taken:
        // with half 5 and steps of 2, the sums 2, 4, 6 move lo back two points.
        double run = 0;
        while (lo > 0 && nearOther(lo - 1) && (run += dist(curve[std::size_t(lo - 1)], curve[std::size_t(lo)])) <= half) --lo;
        // The far side gets its own allowance.
        run = 0;
        while (hi + 1 < n && nearOther(hi + 1) && (run += dist(curve[std::size_t(hi)], curve[std::size_t(hi + 1)])) <= half) ++hi;
        return CrossingRange{lo, hi};
    };
    // Both indices must be on the curve. The later lane's stretch is returned without a board test
    // of its own.
    const CrossingRange earlier = stretch(crossing.first, crossing.second);
    if (earlier.first >= entryIndex(curve)) return earlier;
    return stretch(crossing.second, crossing.first);
}

BridgeSpot bridgeSpot(const std::vector<Vec2>& curve, const CrossingRange& r) { return spotOver(curve, CurveGrid(curve), r); }

std::vector<TrackBreak> bridgeBreaks(const std::vector<Vec2>& curve, const std::vector<CrossingRange>& bridges)
{
    return bridgeBreaks(curve, CurveGrid(curve), bridges);
}

std::vector<TrackBreak> trackBreaks(const std::vector<Vec2>& curve, Vec2 shooter, const std::vector<CrossingRange>& bridges)
{
    std::vector<TrackBreak> out;
    const std::size_t n = curve.size();
    const CurveGrid grid(curve);
    std::vector<char> nearShooter(n), underBar(n), covered(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = curve[i];
        nearShooter[i] = dist(p, shooter) < kShooterClearance;
        // Points beyond the screen are left out, so a path coming in from above the top edge isn't
        // told as under the bar there.
        const bool shown = p.x >= 0 && p.x <= kScreenWidth && p.y >= 0 && p.y <= kScreenHeight;
        underBar[i] = shown && p.y > kBoxTop;
        covered[i] = underABridge(int(i), bridges);
    }
    // A crossing with no bridge is told as that, on the stretch a bridge there would take under,
    // rather than as lanes too close.
    for (const SelfCrossing& c : crossingsOf(curve, grid)) {
        // A bridge over either lane settles the crossing, as does a stretch marked for an earlier
        // crossing in this loop.
        if (covered[std::size_t(c.first)] || covered[std::size_t(c.second)]) continue;
        const CrossingRange r = bridgeFor(curve, c);
        // Marked before laneClashes runs, or the same place would be told a second time as lanes
        // too close.
        for (int i = r.first; i <= r.last; ++i) covered[std::size_t(i)] = 1;
        out.push_back({TrackRule::CrossingNotAtBridge, r.first, r.last, "a crossing not at a bridge"});
    }
    addRuns(nearShooter, TrackRule::NearShooter, "too close to the shooter", out);
    addRuns(laneClashes(curve, grid, covered), TrackRule::LanesTooClose, "lanes too close", out);
    addRuns(underBar, TrackRule::UnderBar, "under the bar", out);
    for (TrackBreak& b : bridgeBreaks(curve, grid, bridges)) out.push_back(std::move(b));
    // Stable, so breaks starting at the same point keep the order in which they were added above.
    // The length rules come after the sort because their range starts at 0 and would otherwise
    // move to the front.
    std::stable_sort(out.begin(), out.end(), [](const TrackBreak& a, const TrackBreak& b) { return a.first < b.first; });

    const double length = trackLength(curve);
    // An empty curve gets the range 0 to 0 instead of ending at -1.
    const int last = n ? int(n) - 1 : 0;
    char message[64];
    // A length exactly at either limit is accepted.
    if (length < kMinLength) {
        std::snprintf(message, sizeof message, "too short (%.0f of %.0f)", length, kMinLength);
        out.push_back({TrackRule::TooShort, 0, last, message});
    } else if (length > kMaxLength) {
        std::snprintf(message, sizeof message, "too long (%.0f of %.0f)", length, kMaxLength);
        out.push_back({TrackRule::TooLong, 0, last, message});
    }
    return out;
}

namespace {
// The order trackBreaks gives: as the path meets them, the length rules last.
void inPathOrder(std::vector<TrackBreak>& breaks)
{
    auto length = [](const TrackBreak& b) { return b.rule == TrackRule::TooShort || b.rule == TrackRule::TooLong; };
    std::stable_sort(breaks.begin(), breaks.end(), [&](const TrackBreak& a, const TrackBreak& b) {
        // If just one of the two is a length rule, the other goes first: a lane break at 40
        // precedes a too short break, although that starts at 0.
        return length(a) != length(b) ? length(b) : a.first < b.first;
    });
}
} // namespace

std::vector<TrackBreak> levelBreaks(const std::vector<Vec2>& main, const std::vector<Vec2>& second, Vec2 shooter,
                                    const std::vector<CrossingRange>& bridges)
{
    std::vector<TrackBreak> out = trackBreaks(main, shooter, bridges);
    if (second.empty()) return out;
    // No bridges are passed, so a self-crossing found here comes back as CrossingNotAtBridge and
    // is renamed below.
    std::vector<TrackBreak> own = trackBreaks(second, shooter);
    // Bridges are the main path's: where the second path crosses itself its lanes are too close.
    for (TrackBreak& b : own)
        if (b.rule == TrackRule::CrossingNotAtBridge) b.rule = TrackRule::LanesTooClose, b.message = "lanes too close";
    // The two paths apart: the points of each within the gap of the other.
    std::vector<char> mainNear(main.size(), 0), secondNear(second.size(), 0);
    // One grid is enough: each near pair found from the second path flags its point on both.
    // Bridges aren't consulted, so a main path point under one still counts.
    const CurveGrid grid(main);
    for (int j = 0; j < int(second.size()); ++j)
        grid.forNear(second[std::size_t(j)], [&](int i) {
            if (dist2(main[std::size_t(i)], second[std::size_t(j)]) < kLaneGap * kLaneGap) mainNear[std::size_t(i)] = secondNear[std::size_t(j)] = 1;
        });
    addRuns(mainNear, TrackRule::LanesTooClose, "lanes too close", out);
    addRuns(secondNear, TrackRule::LanesTooClose, "lanes too close", own);
    // Needed again because the new runs were added after the length rules.
    inPathOrder(out);
    inPathOrder(own);
    for (TrackBreak& b : own) {
        // Tells the reader of the break that its point numbers refer to the second path's curve.
        b.path = 1;
        out.push_back(std::move(b));
    }
    return out;
}

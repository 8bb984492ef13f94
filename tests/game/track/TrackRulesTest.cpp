// Every level's paths must make a good track: checked on the sampled curve points of all 90 levels.
#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/track/TrackBreaks.h"
#include "Classes/track/TrackRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

using namespace track_rules;

struct Pt {
    double x, y;
    double angle = 0;   // degrees, the way the path runs
};

std::vector<Pt> sample(const Vec2* controls, int count)
{
    engine::RefPtr<engine::Array<CurvePoint>> path(engine::Array<CurvePoint>::create());
    Bezier::buildPath(controls, count, path.get());
    std::vector<Pt> out;
    for (CurvePoint* p : *path) out.push_back({p->position.x, p->position.y, p->angle});
    engine::AutoreleasePool::instance().drain();
    return out;
}

double dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
double dist(Pt a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool insideBox(Pt p) { return p.x >= kBoxLeft && p.x <= kBoxRight && p.y >= kBoxBottom && p.y <= kBoxTop; }

double boxDistance(Pt p)
{
    double dx = std::max({kBoxLeft - p.x, 0.0, p.x - kBoxRight});
    double dy = std::max({kBoxBottom - p.y, 0.0, p.y - kBoxTop});
    return std::hypot(dx, dy);
}

double length(const std::vector<Pt>& pts, std::size_t from = 0)
{
    double sum = 0;
    for (std::size_t i = from + 1; i < pts.size(); ++i) sum += dist(pts[i - 1], pts[i]);
    return sum;
}

std::size_t entryIndex(const std::vector<Pt>& pts)
{
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (insideBox(pts[i])) return i;
    return pts.size();
}

bool underABridge(std::size_t i, const std::vector<CrossingRange>& crossings)
{
    for (const CrossingRange& r : crossings)
        if (int(i) >= r.first && int(i) <= r.last) return true;
    return false;
}

// Closest approach between two point lists; `self` skips pairs that are neighbours along one path,
// and pairs one of whose points runs under a bridge (the lanes cross there).
struct Approach {
    double distance = 1e9;
    std::size_t i = 0, j = 0;
};
Approach closest(const std::vector<Pt>& a, const std::vector<Pt>& b, bool self,
                 const std::vector<CrossingRange>& crossings = {})
{
    Approach best;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (underABridge(i, crossings)) continue;
        for (std::size_t j = self ? i + kNeighbourIndices + 1 : 0; j < b.size(); ++j) {
            if (underABridge(j, crossings)) continue;
            double dx = a[i].x - b[j].x, dy = a[i].y - b[j].y;
            if (std::fabs(dx) > best.distance || std::fabs(dy) > best.distance) continue;
            double d = std::hypot(dx, dy);
            if (d < best.distance) best = {d, i, j};
        }
    }
    return best;
}

double tightestTurn(const std::vector<Pt>& pts)
{
    const std::size_t span = 5;
    double best = 1e9;
    for (std::size_t i = span; i + span < pts.size(); ++i) {
        Pt a = pts[i - span], b = pts[i], c = pts[i + span];
        double cross = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        if (cross > 1e-9) best = std::min(best, dist(a, b) * dist(b, c) * dist(a, c) / (2 * cross));
    }
    return best;
}

struct PathCase {
    int level;
    bool second;
    const Vec2* controls;
    int count;
    std::vector<CrossingRange> crossings;   // the main path's; none on a second path
};

std::string name(const PathCase& c)
{
    return "level " + std::to_string(c.level) + (c.second ? " second path" : " main path");
}

// Fixed game data keeps its shape: level 1's path comes in from above the top edge and runs under
// the bar at its far turn; level 71's main path starts above the top edge, and its second path (which
// carries no chain) runs closer to the shooter (112 units), round a tighter corner and under the bar.
bool exempt(const PathCase& c, const std::string& rule)
{
    if (c.level == 1 && !c.second) return rule == "start" || rule == "top" || rule == "box";
    if (c.level == 71 && !c.second) return rule == "start" || rule == "top" || rule == "box";
    return c.level == 71 && c.second && (rule == "shooter" || rule == "turn" || rule == "top" || rule == "box");
}

bool onScreen(Pt p) { return p.x >= 0 && p.x <= kScreenWidth && p.y >= 0 && p.y <= kScreenHeight; }

// Where the level's cave stands: its table placement, else the main path's end.
Vec2 caveOf(int level, const std::vector<Pt>& main)
{
    if (levelHasCavePlacement(level)) return levelRow(level).cavePosition;
    return Vec2(float(main.back().x), float(main.back().y));
}

#define RULE(rule, ok, ...)                                                                           \
    do {                                                                                              \
        if (!exempt(c, rule) && !(ok)) {                                                              \
            char detail[200];                                                                         \
            std::snprintf(detail, sizeof detail, __VA_ARGS__);                                        \
            ADD_FAILURE() << name(c) << ": rule " << rule << ": " << detail;                          \
        }                                                                                             \
    } while (0)

// A lane passes under another only at a bridge, by the rules the editor judges a player's level by:
// each range is a real crossing, close to square, at most four balls long, on the board, with the
// lane over it in sight, and both lanes are past it ten ball places before the hole.
void checkCrossings(const PathCase& c, const std::vector<Pt>& pts)
{
    std::vector<Vec2> curve;
    for (Pt p : pts) curve.push_back(Vec2(float(p.x), float(p.y)));
    for (const TrackBreak& b : bridgeBreaks(curve, c.crossings))
        RULE("crossing", false, "%s at %d..%d", b.message.c_str(), b.first, b.last);
}

// The whole picture, `reach` round its centre, lies on the screen and below the top bar.
bool pictureInside(Vec2 at, double reach)
{
    return at.x >= reach && at.x <= kScreenWidth - reach && at.y >= reach && at.y <= kTopBarBottom - reach;
}

void checkPath(const PathCase& c, const std::vector<Pt>& pts, Vec2 cave)
{
    const LevelRow& row = levelRow(c.level);
    ASSERT_GT(pts.size(), 100u) << name(c);
    Pt first = pts.front();
    // Chains come in from the sides or from below; the top edge is the bar's.
    RULE("start", first.x <= 0 || first.x >= kScreenWidth || first.y <= 0,
         "starts at (%.0f, %.0f), not off the left, right or bottom edge", first.x, first.y);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (onScreen(pts[i]) && pts[i].y > kBoxTop) {
            RULE("top", false, "runs under the top bar at point %zu (%.1f, %.1f)", i, pts[i].x, pts[i].y);
            break;
        }
    }
    // Under the cave only at the end: every point within reach of it belongs to the final stretch
    // (for a second path, which ends elsewhere, none may be).
    std::size_t lastAway = pts.size();
    for (std::size_t i = pts.size(); i-- > 0;)
        if (dist(pts[i], cave) > kCaveCover) {
            lastAway = i;
            break;
        }
    const std::size_t stretch = c.second ? pts.size() : lastAway;
    for (std::size_t i = 0; i < pts.size() && i < stretch; ++i) {
        if (dist(pts[i], cave) <= kCaveCover) {
            RULE("cave cover", false, "point %zu (%.0f, %.0f) runs under the cave picture at (%.0f, %.0f)", i, pts[i].x,
                 pts[i].y, cave.x, cave.y);
            break;
        }
    }

    std::size_t entry = entryIndex(pts);
    RULE("enter", entry < pts.size(), "never reaches the board");
    for (std::size_t i = 1; i < entry; ++i) {
        if (boxDistance(pts[i]) > boxDistance(pts[i - 1]) + 1e-3) {
            RULE("enter", false, "turns away from the board before entering, point %zu", i);
            break;
        }
    }
    for (std::size_t i = entry; i < pts.size(); ++i) {
        if (!insideBox(pts[i])) {
            RULE("box", false, "leaves the board at point %zu (%.1f, %.1f)", i, pts[i].x, pts[i].y);
            break;
        }
    }

    if (!c.second && levelHasCavePlacement(c.level)) {
        double d = dist(pts.back(), row.cavePosition);
        RULE("cave", d <= kCaveReach, "ends %.1f from the cave at (%.0f, %.0f)", d, row.cavePosition.x,
             row.cavePosition.y);
    }

    double nearest = 1e9;
    for (Pt p : pts) nearest = std::min(nearest, dist(p, row.shooterPosition));
    RULE("shooter", nearest >= kShooterClearance, "comes %.1f from the shooter", nearest);

    Approach lanes = closest(pts, pts, true, c.crossings);
    RULE("lanes", lanes.distance >= kLaneGap, "points %zu and %zu are %.1f apart", lanes.i, lanes.j, lanes.distance);

    double total = length(pts);
    RULE("length", total >= kMinLength && total <= kMaxLength, "%.0f units long", total);

    double shortest = 1e9, longest = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        double d = dist(pts[i - 1], pts[i]);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    RULE("spacing", shortest >= kMinSpacing && longest <= kMaxSpacing, "neighbouring points %.3f to %.3f apart", shortest, longest);

    double turn = tightestTurn(pts);
    RULE("turn", turn >= kMinTurnRadius, "turns with a radius of %.1f", turn);

    checkCrossings(c, pts);
}

class TrackRules : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(TrackRules, PathsMakeAGoodTrack)
{
    int level = GetParam();
    const LevelRow& row = levelRow(level);
    std::vector<Pt> main = sample(row.controlPoints, row.controlPointCount);
    const Vec2 cave = caveOf(level, main);
    {
        const std::vector<CrossingRange> crossings(row.crossings, row.crossings + row.crossingCount);
        const PathCase c{level, false, row.controlPoints, row.controlPointCount, crossings};
        checkPath(c, main, cave);
        // The cave and the turret are drawn whole: on the screen and clear of the top bar.
        RULE("hole picture", level > kPlayableLevels || pictureInside(cave, kCavePictureRadius),
             "the cave picture at (%.0f, %.0f) is not all on the screen below the top bar", cave.x, cave.y);
        RULE("shooter picture", level > kPlayableLevels || pictureInside(row.shooterPosition, kShooterReach),
             "the shooter at (%.0f, %.0f) is not all on the screen below the top bar", row.shooterPosition.x,
             row.shooterPosition.y);
    }
    if (row.secondControlPoints) {
        std::vector<Pt> second = sample(row.secondControlPoints, row.secondControlPointCount);
        PathCase c{level, true, row.secondControlPoints, row.secondControlPointCount, {}};
        checkPath(c, second, cave);
        Approach between = closest(main, second, false);
        RULE("apart", between.distance >= kLaneGap, "main point %zu and second point %zu are %.1f apart", between.i,
             between.j, between.distance);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, TrackRules, ::testing::Range(1, kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Every level leaves room before the hole once the fast roll-in has filled the start of its path.
// Beyond the levels the game reaches (49 to 90) the room shrinks from one ten levels to the next, so
// that those levels get harder as they go on. Levels 1 to 48 are sized by play instead: the level
// designer picks their paths by the casual win rate the computer player gets on them, which falls
// through every theme and from theme to theme (docs/difficulty.md); their room does not follow the
// blocks, since the shorter colour runs from level 21 on make the same room much harder.
TEST(TrackRulesAllLevels, RoomBeforeTheHoleShrinksAsLevelsRise)
{
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelRow& row = levelRow(level);
        std::vector<Pt> pts = sample(row.controlPoints, row.controlPointCount);
        EXPECT_GT(length(pts, entryIndex(pts)) - row.ballRollingNum * kBallDiameter, 600) << "level " << level << " leaves almost no room";
    }
    double previous = 1e9;
    for (int block = 5; block < kLevelCount / 10; ++block) {
        double sum = 0;
        for (int level = block * 10 + 1; level <= block * 10 + 10; ++level) {
            const LevelRow& row = levelRow(level);
            std::vector<Pt> pts = sample(row.controlPoints, row.controlPointCount);
            sum += length(pts, entryIndex(pts)) - row.ballRollingNum * kBallDiameter;
        }
        double mean = sum / 10;
        EXPECT_LT(mean, previous) << "levels " << block * 10 + 1 << " to " << block * 10 + 10 << " leave " << mean
                                  << " units, no less than the ten before";
        previous = mean;
    }
}

// The rules as the editor asks them: each break names its rule and the stretch where it is.
namespace {
struct BreakCase {
    const char* what;
    std::vector<Vec2> controls;
    Vec2 shooter;
    std::vector<TrackRule> rules;  // in the order trackBreaks gives them
    Vec2 inside;                   // a spot the first break's stretch runs through (0, 0: any)
};

std::vector<Vec2> levelControls(int level)
{
    const LevelRow& row = levelRow(level);
    return std::vector<Vec2>(row.controlPoints, row.controlPoints + row.controlPointCount);
}
} // namespace

TEST(TrackBreaks, EachBrokenRuleIsNamedWhereItBreaks)
{
    const std::vector<Vec2> two = levelControls(2);
    const Vec2 onTwo = sampleTrack(two)[800];
    // Round the outside of the screen and back in twice, lanes well apart: longer than any track.
    const std::vector<Vec2> around = {{-200, -200}, {1500, -200}, {1500, 950}, {-200, 950}, {-200, 300},
                                      {1100, 300}, {1100, 100}, {200, 100}};
    const BreakCase cases[] = {
        {"a built-in level", two, levelRow(2).shooterPosition, {}, {}},
        {"shooter on the path", two, onTwo, {TrackRule::NearShooter}, onTwo},
        {"short and straight", {{-40, 300}, {300, 300}, {600, 300}}, {640, 600}, {TrackRule::TooShort}, {}},
        {"along the bar", {{-40, 640}, {600, 640}, {1300, 640}}, {640, 200},
         {TrackRule::UnderBar, TrackRule::TooShort}, {600, 640}},
        {"a hairpin", {{-40, 100}, {900, 100}, {1000, 120}, {900, 140}, {-40, 140}}, {640, 400},
         {TrackRule::LanesTooClose, TrackRule::LanesTooClose, TrackRule::TooShort}, {400, 100}},  // each lane
        {"round and round", around, {640, 560}, {TrackRule::TooLong}, {}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> curve = sampleTrack(c.controls);
        const std::vector<TrackBreak> breaks = trackBreaks(curve, c.shooter);
        std::vector<TrackRule> rules;
        for (const TrackBreak& b : breaks) {
            rules.push_back(b.rule);
            EXPECT_FALSE(b.message.empty());
            EXPECT_LE(0, b.first);
            EXPECT_LE(b.first, b.last);
            EXPECT_LT(b.last, int(curve.size()));
        }
        ASSERT_EQ(rules, c.rules);
        if (c.rules.empty() || (c.inside.x == 0 && c.inside.y == 0)) continue;
        double nearest = 1e9;
        for (int i = breaks[0].first; i <= breaks[0].last; ++i) nearest = std::min(nearest, dist({curve[std::size_t(i)].x, curve[std::size_t(i)].y}, c.inside));
        EXPECT_LT(nearest, 3.0) << "the broken stretch misses the spot";
    }
}

// Every built-in level that crosses itself: each crossing found is one its bridges cover; without
// its bridges each is told as a crossing not at a bridge, and the bridge the editor would place
// there keeps the bridge rules.
TEST(TrackBreaks, CrossingsNeedABridgeAndTheBridgeForOneKeepsTheRules)
{
    int crossingLevels = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelRow& row = levelRow(level);
        if (row.crossingCount == 0) continue;
        SCOPED_TRACE("level " + std::to_string(level));
        ++crossingLevels;
        const std::vector<Vec2> curve = sampleTrack(levelControls(level));
        const std::vector<CrossingRange> bridges(row.crossings, row.crossings + row.crossingCount);
        const std::vector<SelfCrossing> crossings = selfCrossings(curve);
        ASSERT_EQ(crossings.size(), bridges.size());
        for (const SelfCrossing& c : crossings) {
            int covering = 0;
            for (const CrossingRange& r : bridges)
                covering += (c.first >= r.first && c.first <= r.last) || (c.second >= r.first && c.second <= r.last);
            EXPECT_EQ(covering, 1) << "crossing " << c.first << "/" << c.second;
            const CrossingRange placed = bridgeFor(curve, c);
            EXPECT_TRUE(bridgeBreaks(curve, {placed}).empty()) << "placed " << placed.first << ".." << placed.last;
            EXPECT_NEAR(bridgeSpot(curve, placed).distance, 0, kMaxSpacing);
        }
        auto count = [](const std::vector<TrackBreak>& breaks, TrackRule rule) {
            return int(std::count_if(breaks.begin(), breaks.end(), [rule](const TrackBreak& b) { return b.rule == rule; }));
        };
        const std::vector<TrackBreak> bare = trackBreaks(curve, row.shooterPosition);
        EXPECT_EQ(count(bare, TrackRule::CrossingNotAtBridge), int(bridges.size()));
        EXPECT_EQ(count(bare, TrackRule::LanesTooClose), 0) << "a crossing is told as one, not as lanes too close";
        const std::vector<TrackBreak> bridged = trackBreaks(curve, row.shooterPosition, bridges);
        EXPECT_EQ(count(bridged, TrackRule::CrossingNotAtBridge) + count(bridged, TrackRule::LanesTooClose), 0);
    }
    EXPECT_GT(crossingLevels, 0);
}

// A bridge that breaks a rule is named for the rule it breaks.
TEST(TrackBreaks, EachBadBridgeIsNamed)
{
    int level = 1;
    while (level <= kLevelCount && levelRow(level).crossingCount == 0) ++level;
    ASSERT_LE(level, kLevelCount);
    const std::vector<Vec2> curve = sampleTrack(levelControls(level));
    const CrossingRange good = levelRow(level).crossings[0];
    const int middle = (good.first + good.last) / 2;
    const int n = int(curve.size());
    const struct {
        const char* what;
        CrossingRange bridge;
        TrackRule rule;
    } cases[] = {
        {"off the path", {n - 5, n + 20}, TrackRule::BridgeNotOnCrossing},
        {"backwards", {good.last, good.first}, TrackRule::BridgeNotOnCrossing},
        {"where nothing crosses", {good.last + 300, good.last + 330}, TrackRule::BridgeNotOnCrossing},
        {"far too long", {middle - 60, middle + 140}, TrackRule::BridgeTooLong},
        {"at the path's start", {0, 20}, TrackRule::BridgeOffBoard},
        {"at the path's end", {n - 60, n - 1}, TrackRule::BridgeNotOnCrossing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TrackRule> rules;
        for (const TrackBreak& b : bridgeBreaks(curve, {c.bridge})) {
            rules.push_back(b.rule);
            EXPECT_LE(0, b.first);
            EXPECT_LE(b.first, b.last);
            EXPECT_LT(b.last, n);
        }
        EXPECT_NE(std::find(rules.begin(), rules.end(), c.rule), rules.end());
    }
}

// Points 2 units apart along straight legs through `corners`.
std::vector<Vec2> polyline(const std::vector<Vec2>& corners)
{
    std::vector<Vec2> out{corners.front()};
    for (std::size_t k = 1; k < corners.size(); ++k) {
        const Vec2 a = corners[k - 1], b = corners[k];
        const int steps = int(std::hypot(b.x - a.x, b.y - a.y) / 2);
        for (int s = 1; s <= steps; ++s) out.push_back(a + (b - a) * (float(s) / float(steps)));
    }
    return out;
}

// Lanes that cross off square, and a crossing just before the end: both told; a square one far
// from the end is a good crossing.
TEST(TrackBreaks, AnObliqueCrossingAndOneNearTheEndAreTold)
{
    const struct {
        const char* what;
        std::vector<Vec2> curve;
        std::vector<TrackRule> rules;
    } cases[] = {
        {"square", polyline({{-40, 200}, {1000, 200}, {1000, 500}, {500, 500}, {500, 40}, {1200, 40}}), {}},
        {"oblique", polyline({{-40, 200}, {1000, 200}, {1000, 500}, {700, 500}, {300, 100}, {300, 40}, {1200, 40}}),
         {TrackRule::CrossingNotSquare}},
        {"near the end", polyline({{-40, 200}, {1000, 200}, {1000, 500}, {500, 500}, {500, 100}}), {TrackRule::CrossingNearHole}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SelfCrossing> crossings = selfCrossings(c.curve);
        ASSERT_EQ(crossings.size(), 1u);
        std::vector<TrackRule> rules;
        for (const TrackBreak& b : bridgeBreaks(c.curve, {bridgeFor(c.curve, crossings[0])})) rules.push_back(b.rule);
        EXPECT_EQ(rules, c.rules);
    }
}

// Two paths: each judged, the second's breaks told as its own; it has no bridges, so its lanes
// crossing are lanes too close; where the paths come near each other both are told.
TEST(TrackBreaks, ASecondPathKeepsTheRulesOfItsOwnAndApart)
{
    const std::vector<Vec2> main = polyline({{-40, 100}, {1000, 100}, {1000, 560}, {500, 560}, {500, 30}, {1200, 30}});
    const Vec2 shooter(760, 330);
    struct Told {
        TrackRule rule;
        int path;
        bool operator==(const Told& o) const { return rule == o.rule && path == o.path; }
    };
    const struct {
        const char* what;
        std::vector<Vec2> second;
        std::vector<Told> expected;  // besides the main path's crossing
    } cases[] = {
        {"none", {}, {}},
        {"far apart, short", polyline({{-40, 650 - 40}, {300, 650 - 40}}), {{TrackRule::UnderBar, 1}, {TrackRule::TooShort, 1}}},
        {"crossing itself", polyline({{-40, 250}, {350, 250}, {350, 450}, {200, 450}, {200, 180}}),
         {{TrackRule::LanesTooClose, 1}, {TrackRule::TooShort, 1}}},
        {"beside the main", polyline({{-40, 160}, {400, 160}}), {{TrackRule::LanesTooClose, 0}, {TrackRule::LanesTooClose, 1}, {TrackRule::TooShort, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Told> told;
        for (const TrackBreak& b : levelBreaks(main, c.second, shooter, {})) {
            EXPECT_LT(b.last, int((b.path == 0 ? main : c.second).size()));
            if (!(b.rule == TrackRule::CrossingNotAtBridge && b.path == 0)) told.push_back({b.rule, b.path});
        }
        EXPECT_EQ(told.size(), c.expected.size()) << [&] { std::string s; for (const Told& t : told) s += std::to_string(int(t.rule)) + "/" + std::to_string(t.path) + " "; return s; }();
        for (const Told& t : c.expected) EXPECT_NE(std::find(told.begin(), told.end(), t), told.end()) << int(t.rule) << "/" << t.path;
    }
}

// The level table and the level manager's use of it at level start.
#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "engine/base/Log.h"
#include "game/support/Printers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// The two paths whose every point is fixed game data rather than designed (the designed ones are
// checked by the track rules): level 1's main path and level 71's second path.
const Vec2 kLevel1Main[] = {
    {360, 766}, {331, 712}, {302, 662}, {276, 602}, {249, 537}, {231, 462}, {221, 388}, {227, 309}, {253, 241},
    {300, 182}, {364, 138}, {439, 105}, {524, 84},  {612, 72},  {696, 72},  {770, 78},  {844, 90},  {921, 111},
    {991, 142}, {1045, 179}, {1091, 221}, {1123, 283}, {1132, 365}, {1125, 447}, {1099, 512}, {1057, 564},
    {998, 604}, {918, 627}, {831, 613}, {771, 568}, {736, 516}, {711, 456}, {697, 393}, {681, 329}, {634, 279},
    {561, 251}, {480, 239}, {399, 251}, {351, 280}, {338, 332}, {378, 388}, {445, 400}, {501, 422}, {566, 452},
    {618, 491}, {620, 516}};
// The first point has a negative y, and the curve built from this list starts on that very point.
// The tests below pass its length as a literal 24, so a change in the number of points has to be
// made there too.
const Vec2 kLevel71Second[] = {
    {1138, -85}, {1133, 97}, {1133, 270}, {1135, 433}, {1135, 551}, {1148, 605}, {1043, 603}, {876, 603},
    {701, 606},  {533, 602}, {375, 606}, {290, 612},  {302, 543},  {286, 486},  {387, 484},  {545, 487},
    {683, 487},  {816, 485}, {907, 487}, {967, 492},  {962, 414},  {971, 331},  {863, 333},  {843, 332}};

// The per-level values of the level tables: main-path control points, shooter, cave (levels 1..40;
// the rest hold zeros) and cave rotation in clockwise degrees.
struct TableRow {
    // controlPoints is a count, held against the row's controlPointCount, not a list. The level
    // number is what looks the row up, so the check does not depend on the order of the rows.
    int level, controlPoints;
    // A cave of {0, 0} is itself an expected value: from level 41 on the row must hold exactly
    // zeros.
    Vec2 shooter, cave;
    // Compared as written and not folded into one turn: level 34 holds 594 and must stay 594, not
    // become 234.
    float caveRotation;
};
// One entry per level, 90 in all. A level added to the catalogue needs an entry here, since the
// test compares the length of this table with kLevelCount first.
const TableRow kTableRows[] = {
    {1, 46, {902, 353}, {607, 476}, 329}, {2, 40, {574, 459}, {426, 386}, 197},
    {3, 44, {567, 327}, {842, 389}, 240}, {4, 52, {723, 312}, {983, 380}, 206},
    {5, 42, {904, 299}, {702, 339}, 356}, {6, 57, {686, 283}, {788, 483}, 168},
    {7, 55, {845, 439}, {821, 233}, 269}, {8, 56, {713, 318}, {910, 496}, 210},
    {9, 47, {847, 405}, {1036, 366}, 441}, {10, 75, {829, 323}, {371, 245}, 458},
    {11, 50, {715, 313}, {1192, 451}, 360}, {12, 56, {633, 246}, {1045, 545}, 90},
    {13, 62, {737, 305}, {913, 440}, 270}, {14, 56, {563, 258}, {881, 546}, 360},
    {15, 59, {834, 331}, {331, 488}, 0}, {16, 72, {606, 374}, {1122, 316}, 180},
    {17, 83, {674, 292}, {996, 391}, 53}, {18, 76, {759, 398}, {373, 104}, 181},
    {19, 71, {640, 328}, {492, 163}, 212}, {20, 75, {629, 465}, {165, 352}, 360},
    {21, 64, {669, 374}, {620, 185}, 135}, {22, 48, {669, 335}, {264, 337}, 278},
    {23, 59, {236, 505}, {454, 546}, 225}, {24, 62, {626, 314}, {720, 68}, 315},
    {25, 68, {571, 348}, {835, 345}, 225}, {26, 58, {740, 324}, {584, 502}, 314},
    {27, 59, {866, 469}, {470, 342}, 64}, {28, 67, {712, 331}, {946, 344}, 261},
    {29, 68, {434, 319}, {984, 496}, 179}, {30, 68, {838, 325}, {262, 503}, 1},
    {31, 58, {572, 339}, {911, 206}, 322}, {32, 55, {676, 417}, {1131, 475}, 360},
    {33, 60, {854, 340}, {217, 462}, 0}, {34, 60, {622, 254}, {913, 191}, 594},
    {35, 66, {562, 396}, {189, 394}, 360}, {36, 70, {676, 320}, {843, 182}, 308},
    {37, 74, {623, 426}, {245, 546}, 360}, {38, 67, {545, 324}, {1030, 427}, 179},
    {39, 84, {665, 337}, {382, 169}, 270}, {40, 69, {727, 326}, {502, 234}, 157},
    {41, 52, {803, 359}, {0, 0}, 0}, {42, 61, {486, 328}, {0, 0}, 0}, {43, 47, {665, 499}, {0, 0}, 0},
    {44, 48, {646, 336}, {0, 0}, 0}, {45, 63, {435, 241}, {0, 0}, 0}, {46, 54, {440, 314}, {0, 0}, 0},
    {47, 59, {784, 297}, {0, 0}, 0}, {48, 51, {790, 508}, {0, 0}, 0}, {49, 50, {680, 400}, {0, 0}, 0},
    {50, 57, {860, 320}, {0, 0}, 0}, {51, 62, {700, 350}, {0, 0}, 0}, {52, 38, {650, 400}, {0, 0}, 0},
    {53, 39, {640, 360}, {0, 0}, 0}, {54, 31, {640, 360}, {0, 0}, 0}, {55, 44, {650, 375}, {0, 0}, 0},
    {56, 55, {650, 375}, {0, 0}, 0}, {57, 51, {860, 315}, {0, 0}, 0}, {58, 54, {650, 375}, {0, 0}, 0},
    {59, 48, {650, 375}, {0, 0}, 0}, {60, 61, {650, 375}, {0, 0}, 0}, {61, 51, {700, 510}, {0, 0}, 0},
    {62, 58, {685, 230}, {0, 0}, 0}, {63, 58, {860, 375}, {0, 0}, 0}, {64, 50, {730, 450}, {0, 0}, 0},
    {65, 57, {645, 340}, {0, 0}, 0}, {66, 43, {650, 375}, {0, 0}, 0}, {67, 48, {650, 375}, {0, 0}, 0},
    {68, 33, {645, 335}, {0, 0}, 0}, {69, 29, {650, 375}, {0, 0}, 0}, {70, 38, {1024, 375}, {0, 0}, 0},
    {71, 24, {650, 375}, {0, 0}, 0}, {72, 29, {650, 375}, {0, 0}, 0}, {73, 50, {640, 400}, {0, 0}, 0},
    {74, 41, {790, 380}, {0, 0}, 0}, {75, 57, {715, 370}, {0, 0}, 0}, {76, 59, {800, 360}, {0, 0}, 0},
    {77, 28, {640, 380}, {0, 0}, 0}, {78, 44, {670, 375}, {0, 0}, 0}, {79, 54, {750, 435}, {0, 0}, 0},
    {80, 51, {680, 355}, {0, 0}, 0}, {81, 72, {830, 355}, {0, 0}, 0}, {82, 65, {700, 405}, {0, 0}, 0},
    {83, 51, {640, 360}, {0, 0}, 0}, {84, 64, {740, 390}, {0, 0}, 0}, {85, 39, {680, 370}, {0, 0}, 0},
    {86, 57, {700, 330}, {0, 0}, 0}, {87, 57, {700, 350}, {0, 0}, 0}, {88, 58, {670, 375}, {0, 0}, 0},
    {89, 56, {510, 365}, {0, 0}, 0}, {90, 57, {680, 410}, {0, 0}, 0},
};

// Number of curve points the segments of a control-point list give, counted segment by segment.
int pointsOfSegments(const Vec2* c, int n, int* segments)
{
    // The sum is worked out from the control points alone, so the tests can hold the manager's
    // curve against a count that did not come from the manager.
    int points = 0;
    *segments = 0;
    // A segment takes three neighbouring control points, so n points give n - 2 segments: 46 give
    // 44 and 24 give 22. Fewer than three points give none, and the result is 0.
    for (int k = 0; k + 2 < n; ++k) {
        // The first segment starts on the first control point itself, later ones halfway between
        // two points. For level 1, segment 1 starts at (316.5, 687), midway between (331, 712) and
        // (302, 662), which is also where segment 0 ends, so the curve has no gap.
        Vec2 start = k == 0 ? c[0] : Vec2((c[k].x + c[k + 1].x) * 0.5f, (c[k].y + c[k + 1].y) * 0.5f);
        // No segment reaches the last control point: the curve stops halfway to it. Level 1 ends
        // at (619, 503.5), between (618, 491) and (620, 516).
        Vec2 end((c[k + 1].x + c[k + 2].x) * 0.5f, (c[k + 1].y + c[k + 2].y) * 0.5f);
        // init works on state shared by the whole of Bezier, not on an object, so its result has
        // to be read before the next segment is set up.
        Bezier::init(start, c[k + 1], end, 2.0);
        points += Bezier::step;
        ++*segments;
    }
    return points;
}

// Gives each test its own level manager. The manager is shared across the program, so without the
// purge at the end one test would start with the curve points and crossings of another.
class LevelStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Silences the log before the manager is made, so that whatever making it might log is
        // covered as well.
        engine::setLogQuiet(true);
        manager = LevelManager::sharedLevelManager();
    }
    void TearDown() override
    {
        // Purge comes first and the drain after it, the same order in which the life test below
        // sees the count of live objects return to where it began.
        LevelManager::purgeLevelManager();
        engine::AutoreleasePool::instance().drain();
        engine::setLogQuiet(false);
    }
    // Borrowed from the shared instance and not owned here; after TearDown has purged the manager
    // this pointer must not be used.
    LevelManager* manager = nullptr;
};

} // namespace

TEST(LevelCatalogue, LevelOneRowAndCave)
{
    const LevelRow& row = levelRow(1);
    // An ASSERT, because the loop below indexes 46 points and would read past a shorter list.
    ASSERT_EQ(row.controlPointCount, 46);
    for (int i = 0; i < 46; ++i) EXPECT_EQ(row.controlPoints[i], kLevel1Main[i]) << "control point " << i;
    EXPECT_EQ(row.secondControlPoints, nullptr);
    EXPECT_EQ(row.secondControlPointCount, 0);
    EXPECT_EQ(row.ballRollingNum, 20);
    EXPECT_EQ(row.totalBalls, 90);
    // The path end (1, 2) and angle 45 are deliberately unlike the table's values. Getting (607,
    // 476) and 329 back shows that a level with its own cave ignores both arguments.
    CavePlacement cave = cavePlacement(1, {1, 2}, 45);
    EXPECT_EQ(cave.position, Vec2(607, 476));
    EXPECT_EQ(cave.rotation, 329.0f);
}

TEST(LevelCatalogue, EveryRowHasTheCountsAndPlacesOfTheLevelTables)
{
    // The loop walks this test's table, not the catalogue, so a level left out of it would go
    // unchecked without this comparison.
    ASSERT_EQ(std::size(kTableRows), std::size_t(kLevelCount));
    for (const TableRow& t : kTableRows) {
        const LevelRow& row = levelRow(t.level);
        EXPECT_EQ(row.controlPointCount, t.controlPoints) << "level " << t.level;
        // Exact comparison of floats is sound here, as the coordinates are whole numbers small
        // enough for a float to hold without rounding.
        EXPECT_EQ(row.shooterPosition, t.shooter) << "level " << t.level;
        EXPECT_EQ(row.cavePosition, t.cave) << "level " << t.level;
        EXPECT_EQ(row.caveRotation, t.caveRotation) << "level " << t.level;
    }
}

TEST(LevelCatalogue, LevelSeventyOneSecondPath)
{
    const LevelRow& row = levelRow(71);
    ASSERT_EQ(row.secondControlPointCount, 24);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(row.secondControlPoints[i], kLevel71Second[i]) << "control point " << i;
    // Both paths of this level have 24 points. The main one is checked by its count and its two
    // ends, while the second is compared point by point above.
    ASSERT_EQ(row.controlPointCount, 24);
    EXPECT_EQ(row.controlPoints[0], Vec2(144, 817));
    EXPECT_EQ(row.controlPoints[23], Vec2(432, 389));
}

TEST(LevelCatalogue, BallCountsFollowTheLevelRanges)
{
    struct Range {
        // total is the count at the first level of the range and totalStep what each further level
        // adds; 0 means the whole range shares one count.
        int first, last, rolling, total, totalStep;
    };
    // The ranges follow on from one another without a gap from level 1 to level 90, so the loops
    // below visit each level once.
    const Range ranges[] = {
        {1, 5, 20, 90, 0},    {6, 8, 20, 100, 0},   {9, 10, 20, 100, 0},  {11, 20, 15, 110, 0},
        {21, 30, 14, 120, 0}, {31, 40, 15, 120, 0}, {41, 50, 20, 120, 0}, {51, 55, 20, 150, 0},
        {56, 60, 20, 160, 10}, {61, 65, 25, 160, 0}, {66, 70, 25, 180, 20}, {71, 75, 25, 160, 0},
        {76, 80, 25, 190, 30}, {81, 90, 30, 80, 5},
    };
    for (const Range& r : ranges) {
        for (int level = r.first; level <= r.last; ++level) {
            EXPECT_EQ(levelRow(level).ballRollingNum, r.rolling) << "level " << level;
            // Level 58 lies in the range from 56, so it expects 160 + 10 * 2 = 180 balls; level 80
            // expects 190 + 30 * 4 = 310.
            EXPECT_EQ(levelRow(level).totalBalls, r.total + r.totalStep * (level - r.first)) << "level " << level;
        }
    }
}

TEST(LevelCatalogue, SameColourRunLimitByLevel)
{
    // Pairs of level and limit, placed on both sides of each change: 8 and 9 for the drop from 5
    // to 4, 20 and 21 for the drop from 4 to 3.
    const int cases[][2] = {{1, 5}, {8, 5}, {9, 4}, {20, 4}, {21, 3}, {48, 3}, {90, 3}};
    for (auto& c : cases) EXPECT_EQ(maxSameColorNumForLevel(c[0]), c[1]) << "level " << c[0];
}

TEST(LevelCatalogue, SecondPathsOnlyWhereTheTableHasThem)
{
    // Pairs of level and point count of the second path. It need not be as long as the main path:
    // level 69 has 29 points on the main one and 30 on the second.
    const int withSecond[][2] = {{53, 39}, {54, 31}, {68, 33}, {69, 30}, {71, 24}, {72, 30}, {77, 28}};
    int found = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        const LevelRow& row = levelRow(level);
        int expected = 0;
        for (auto& w : withSecond)
            if (w[0] == level) expected = w[1];
        EXPECT_EQ(row.secondControlPointCount, expected) << "level " << level;
        // Pointer and count must agree: a level without a second path has a null list as well as a
        // count of 0, so code may test either.
        EXPECT_EQ(row.secondControlPoints != nullptr, expected != 0) << "level " << level;
        found += expected != 0;
    }
    // Counts the matches with the list above. A listed level outside 1..kLevelCount would not be
    // visited by the loop and would leave the sum short of 7.
    EXPECT_EQ(found, 7);
}

TEST(LevelCatalogue, CaveBeyondTheThemedLevelsSitsAtThePathEnd)
{
    // Level 40 is the last with a cave of its own. From 41 the row holds zeros, and cavePlacement
    // works from the path end it is given.
    EXPECT_TRUE(levelHasCavePlacement(40));
    EXPECT_FALSE(levelHasCavePlacement(41));
    EXPECT_EQ(levelRow(41).cavePosition, Vec2(0, 0));
    EXPECT_EQ(levelRow(41).caveRotation, 0.0f);
    CavePlacement cave = cavePlacement(41, {300, 200}, 30);
    EXPECT_EQ(cave.position, Vec2(300, 200));
    // The angle goes in as 30 and comes out as -30: past level 40 the sign is turned to fit the
    // clockwise rotation, whereas table values are returned as they are.
    EXPECT_EQ(cave.rotation, -30.0f);   // sprites turn clockwise
    EXPECT_EQ(cavePlacement(40, {300, 200}, 30).position, Vec2(502, 234));
}

TEST(LevelCatalogue, LevelOutsideTheTableFallsBackToLevelOne)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it has to be taken out again before this
    // test returns.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // Quiet does not stop the sink: the two lines expected below arrive while the log is quiet.
    engine::setLogQuiet(true);
    // One past kFileLevel, since kFileLevel itself is the slot in which a level read from a file
    // is played.
    const LevelRow& row = levelRow(kFileLevel + 1);
    const LevelRow& zero = levelRow(0);
    engine::setLogSink({});
    engine::setLogQuiet(false);
    // Compares addresses, so the fallback has to be level 1's own row and not merely one with
    // equal values.
    EXPECT_EQ(&row, &levelRow(1));
    EXPECT_EQ(&zero, &levelRow(1));
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(LevelStart, LevelOneData)
{
    // Called without an argument, initLevelData takes the level from the profile, so this has to
    // be set first.
    sharedKivUserDefaultManager()->currentLevel = 1;
    manager->initLevelData();
    EXPECT_EQ(manager->motion.ballRollingNum, 20);
    EXPECT_EQ(manager->motion.totalBallNum, 90);
    // No ball has been used yet at level start, so the remaining count equals the total.
    EXPECT_EQ(manager->motion.remainBallNum, 90);
    EXPECT_EQ(manager->shooterPosition, Vec2(902, 353));
    EXPECT_EQ(manager->motion.maxSameColorNum, 5);
    EXPECT_EQ(manager->motion.minSameColorNum, 1);
    int segments = 0;
    int points = pointsOfSegments(kLevel1Main, 46, &segments);
    EXPECT_EQ(segments, 44);
    // Held against the count made segment by segment from the test's own points. It is an ASSERT
    // because the next line reads the first curve point.
    ASSERT_EQ(int(manager->curvePoints->count()), points);
    EXPECT_EQ((*manager->curvePoints)[0]->position, Vec2(360, 766));
    EXPECT_TRUE(manager->secondCurvePoints->empty());
    // The table exists after a level start even if the level has no crossing; it is then empty
    // rather than null.
    ASSERT_NE(manager->crossSectionDict, nullptr);
    EXPECT_EQ(manager->crossSectionDict->count(), 0u);
}

TEST_F(LevelStart, SameColourRunLimitAppliedAtLevelStart)
{
    const int cases[][2] = {{8, 5}, {9, 4}, {20, 4}, {21, 3}};
    for (auto& c : cases) {
        // Cleared on each round, because levels 9 and 20 share the limit 4: a value left over from
        // the round before would otherwise pass for a fresh one.
        manager->motion.maxSameColorNum = 0;
        manager->motion.minSameColorNum = 0;
        manager->initLevelData(c[0]);
        EXPECT_EQ(manager->motion.maxSameColorNum, c[1]) << "level " << c[0];
        EXPECT_EQ(manager->motion.minSameColorNum, 1) << "level " << c[0];
    }
}

TEST_F(LevelStart, LevelSeventyOneFillsTheSecondPath)
{
    manager->initLevelData(71);
    int segments = 0;
    int points = pointsOfSegments(kLevel71Second, 24, &segments);
    EXPECT_EQ(segments, 22);
    ASSERT_EQ(int(manager->secondCurvePoints->count()), points);
    EXPECT_EQ((*manager->secondCurvePoints)[0]->position, Vec2(1138, -85));
    EXPECT_FALSE(manager->curvePoints->empty());

    // a level without one empties it rather than keeping level 71's
    manager->initLevelData(70);
    // The array itself remains and is emptied, so code holding the manager may ask it for its
    // count on a level with one path.
    EXPECT_TRUE(manager->secondCurvePoints->empty());
}

TEST_F(LevelStart, ReplayDoesNotDoubleTheCurvePoints)
{
    manager->initLevelData(53);
    // Positions are copied out by value, as the points themselves may not outlive the second start
    // of the level.
    std::vector<Vec2> first, second;
    for (CurvePoint* p : *manager->curvePoints) first.push_back(p->position);
    for (CurvePoint* p : *manager->secondCurvePoints) second.push_back(p->position);
    engine::Dictionary* table = manager->crossSectionDict;
    manager->initLevelData(53);
    // Points appended to the old ones instead of replacing them would show here as twice the
    // count. The ASSERT also guards the indexing below.
    ASSERT_EQ(manager->curvePoints->count(), first.size());
    ASSERT_EQ(manager->secondCurvePoints->count(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ((*manager->curvePoints)[i]->position, first[i]);
    for (std::size_t i = 0; i < second.size(); ++i) EXPECT_EQ((*manager->secondCurvePoints)[i]->position, second[i]);
    EXPECT_EQ(manager->crossSectionDict, table) << "the table is made once and kept";
}

// The crossing table holds the started level's bridges, as the level data gives them, and nothing
// of the level before.
TEST_F(LevelStart, CrossSectionTableHoldsTheLevelsCrossings)
{
    int crossingLevels = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        manager->initLevelData(level);
        ASSERT_NE(manager->crossSectionDict, nullptr);
        const LevelRow& row = levelRow(level);
        // Null comes back both when the level has no entry and when the entry is of another type,
        // so the checks below cover the two together.
        auto* ranges = dynamic_cast<engine::Array<CrossSectionRange>*>(manager->crossSectionDict->objectForKey(level));
        // The same manager runs through the levels in order, so an entry kept from an earlier
        // level would raise the count above the one allowed here.
        EXPECT_EQ(manager->crossSectionDict->count(), row.crossingCount > 0 ? 1u : 0u) << "level " << level;
        if (row.crossingCount == 0) {
            EXPECT_EQ(ranges, nullptr) << "level " << level;
            continue;
        }
        ++crossingLevels;
        ASSERT_NE(ranges, nullptr) << "level " << level;
        ASSERT_EQ(ranges->count(), std::size_t(row.crossingCount)) << "level " << level;
        for (int k = 0; k < row.crossingCount; ++k) {
            // A range is stored as a Vec2 with the first index in x and the last in y, hence the
            // conversion to float.
            EXPECT_EQ((*ranges)[std::size_t(k)]->range, Vec2(float(row.crossings[k].first), float(row.crossings[k].last)))
                << "level " << level;
        }
    }
    // If no row had a crossing, the loop would pass without having compared a single range; this
    // keeps the test from becoming empty.
    EXPECT_GT(crossingLevels, 0) << "no level crosses its own track";
}

TEST_F(LevelStart, LevelOutsideTheTablePlaysLevelOne)
{
    manager->initLevelData(0);
    EXPECT_EQ(manager->shooterPosition, Vec2(902, 353));
    EXPECT_EQ(manager->motion.maxSameColorNum, 5);
}

TEST(LevelManagerLife, PurgeFreesEverythingAndTheNextStartIsFresh)
{
    engine::setLogQuiet(true);
    // Made before the baseline is taken; created later, the profile would be counted as an object
    // the purge failed to free.
    sharedKivUserDefaultManager();  // the level manager reads the profile; it outlives the purge
    // Objects still waiting in the pool would be released by a later drain and pull the count
    // below the baseline, so they go first.
    engine::AutoreleasePool::instance().drain();
    long before = engine::Ref::liveCount();
    LevelManager* manager = LevelManager::sharedLevelManager();
    EXPECT_EQ(LevelManager::sharedLevelManager(), manager);
    manager->initLevelData(10);
    engine::AutoreleasePool::instance().drain();
    // Shows that the level start really made a large number of objects, without which the return
    // to the baseline would prove little.
    EXPECT_GT(engine::Ref::liveCount(), before + 1000);
    LevelManager::purgeLevelManager();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(engine::Ref::liveCount(), before);

    LevelManager* fresh = LevelManager::sharedLevelManager();
    EXPECT_TRUE(fresh->curvePoints->empty());
    // The crossing table is not made with the manager but at the first initLevelData, so it is
    // null until then.
    EXPECT_EQ(fresh->crossSectionDict, nullptr);
    EXPECT_EQ(fresh->shooterPosition, Vec2(440, 460));
    EXPECT_EQ(fresh->motion.maxSameColorNum, 4);
    LevelManager::purgeLevelManager();
    engine::AutoreleasePool::instance().drain();
    engine::setLogQuiet(false);
}

// The level designer plays candidate paths in place of a level's own; a list of the wrong length is
// refused and leaves the row alone.
TEST(LevelCatalogue, trialMainPathReplacesTheRowsPointsOnlyWithTheRightCount)
{
    const LevelRow& row = levelRow(12);
    // A copy, taken before the trial, because the row's points are what the trial replaces; it is
    // needed at the end to put them back.
    const std::vector<engine::Vec2> own(row.controlPoints, row.controlPoints + row.controlPointCount);
    std::vector<engine::Vec2> trial(own.size(), engine::Vec2(5, 6));
    // One point short, so refused. The next call has a list of fitting length for level 12 but
    // names level 0, which is outside the table.
    EXPECT_FALSE(setTrialMainPath(12, std::vector<engine::Vec2>(own.size() - 1)));
    EXPECT_FALSE(setTrialMainPath(0, trial));
    EXPECT_EQ(levelRow(12).controlPoints[0], own[0]);
    ASSERT_TRUE(setTrialMainPath(12, trial));
    EXPECT_EQ(levelRow(12).controlPoints[3], engine::Vec2(5, 6));
    EXPECT_EQ(levelRow(12).controlPointCount, int(own.size()));
    // The replacement outlasts this test, so level 12's own points are put back for the other
    // tests in the program that read that level.
    ASSERT_TRUE(setTrialMainPath(12, own));
    EXPECT_EQ(levelRow(12).controlPoints[3], own[3]);
}

/*
 * Joins per-level constant tables into one row per level and answers questions about a level by
 * its number. The tables are checked against the path data at compile time and copied into a
 * catalogue on first use. That catalogue stays writable, so the trial setters can swap a path or
 * shooter in the same rows that levelRow hands out. One extra slot holds a level supplied at run
 * time, and the lookup functions try it before the rules derived from the level number.
 */
#include "Classes/track/LevelCatalogue.h"

#include <vector>

#include "engine/base/Log.h"

using engine::Vec2;

namespace {

// Points at control points it does not own. An absent second path is a null pointer with count 0,
// a pairing that countsMatch enforces.
struct PathData {
    const Vec2* points;
    int count;
};

// Carries the crossing ranges of one level; the catalogue copies the pointer, not the ranges.
struct CrossingData {
    const CrossingRange* ranges;
    int count;
};

// The control points of every path, produced by tools/leveldesign and kept here as the source.
#include "Classes/track/LevelPaths.inc"

// Control points of the main paths, by level.
constexpr int kControlPointCount[kLevelCount] = {
    46, 40, 44, 52, 42, 57, 55, 56, 47, 75,  // 1-10
    50, 56, 62, 56, 59, 72, 83, 76, 71, 75,  // 11-20
    64, 48, 59, 62, 68, 58, 59, 67, 68, 68,  // 21-30
    58, 55, 60, 60, 66, 70, 74, 67, 84, 69,  // 31-40
    52, 61, 47, 48, 63, 54, 59, 51, 50, 57,  // 41-50
    62, 38, 39, 31, 44, 55, 51, 54, 48, 61,  // 51-60
    51, 58, 58, 50, 57, 43, 48, 33, 29, 38,  // 61-70
    24, 29, 50, 41, 57, 59, 28, 44, 54, 51,  // 71-80
    72, 65, 51, 64, 39, 57, 57, 58, 56, 57,  // 81-90
};

// Levels with a second path and its number of control points; 0 = none.
constexpr int secondControlPointCount(int level)
{
    // Takes the level number counted from 1, unlike the arrays, which are indexed by level - 1.
    switch (level) {
    case 53: return 39;
    case 54: return 31;
    case 68: return 33;
    case 69: return 30;
    case 71: return 24;
    case 72: return 30;
    case 77: return 28;
    default: return 0;
    }
}

constexpr int kBallRollingNum[kLevelCount] = {
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  // 1-10
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15,  // 11-20
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14,  // 21-30
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15,  // 31-40
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  // 41-50
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  // 51-60
    25, 25, 25, 25, 25, 25, 25, 25, 25, 25,  // 61-70
    25, 25, 25, 25, 25, 25, 25, 25, 25, 25,  // 71-80
    30, 30, 30, 30, 30, 30, 30, 30, 30, 30,  // 81-90
};

constexpr int kTotalBalls[kLevelCount] = {
    90, 90, 90, 90, 90, 100, 100, 100, 100, 100,            // 1-10
    110, 110, 110, 110, 110, 110, 110, 110, 110, 110,       // 11-20
    120, 120, 120, 120, 120, 120, 120, 120, 120, 120,       // 21-30
    120, 120, 120, 120, 120, 120, 120, 120, 120, 120,       // 31-40
    120, 120, 120, 120, 120, 120, 120, 120, 120, 120,       // 41-50
    150, 150, 150, 150, 150, 160, 170, 180, 190, 200,       // 51-60
    160, 160, 160, 160, 160, 180, 200, 220, 240, 260,       // 61-70
    160, 160, 160, 160, 160, 190, 220, 250, 280, 310,       // 71-80
    80, 85, 90, 95, 100, 105, 110, 115, 120, 125,           // 81-90
};

constexpr Vec2 kShooterPosition[kLevelCount] = {
    {902, 353}, {574, 459}, {567, 327}, {723, 312}, {904, 299},   // 1-5
    {686, 283}, {845, 439}, {713, 318}, {847, 405}, {829, 323},   // 6-10
    {715, 313}, {633, 246}, {737, 305}, {563, 258}, {834, 331},   // 11-15
    {606, 374}, {674, 292}, {759, 398}, {640, 328}, {629, 465},   // 16-20
    {669, 374}, {669, 335}, {236, 505}, {626, 314}, {571, 348},   // 21-25
    {740, 324}, {866, 469}, {712, 331}, {434, 319}, {838, 325},   // 26-30
    {572, 339}, {676, 417}, {854, 340}, {622, 254}, {562, 396},   // 31-35
    {676, 320}, {623, 426}, {545, 324}, {665, 337}, {727, 326},   // 36-40
    {803, 359}, {486, 328}, {665, 499}, {646, 336}, {435, 241},   // 41-45
    {440, 314}, {784, 297}, {790, 508}, {680, 400}, {860, 320},   // 46-50
    {700, 350}, {650, 400}, {640, 360}, {640, 360}, {650, 375},   // 51-55
    {650, 375}, {860, 315}, {650, 375}, {650, 375}, {650, 375},   // 56-60
    {700, 510}, {685, 230}, {860, 375}, {730, 450}, {645, 340},   // 61-65
    {650, 375}, {650, 375}, {645, 335}, {650, 375}, {1024, 375},  // 66-70
    {650, 375}, {650, 375}, {640, 400}, {790, 380}, {715, 370},   // 71-75
    {800, 360}, {640, 380}, {670, 375}, {750, 435}, {680, 355},   // 76-80
    {830, 355}, {700, 405}, {640, 360}, {740, 390}, {680, 370},   // 81-85
    {700, 330}, {700, 350}, {670, 375}, {510, 365}, {680, 410},   // 86-90
};

// Cave placement of the themed levels 1..40; the table holds zeros beyond.
constexpr int kCaveLevels = 40;
// Has only 40 entries, so an index must be checked against kCaveLevels first; the catalogue does
// it with hasCave and cavePlacement with levelHasCavePlacement.
constexpr Vec2 kCavePosition[kCaveLevels] = {
    {607, 476}, {426, 386}, {842, 389}, {983, 380}, {702, 339},   // 1-5
    {788, 483}, {821, 233}, {910, 496}, {1036, 366}, {371, 245},  // 6-10
    {1192, 451}, {1045, 545}, {913, 440}, {881, 546}, {331, 488}, // 11-15
    {1122, 316}, {996, 391}, {373, 104}, {492, 163}, {165, 352},  // 16-20
    {620, 185}, {264, 337}, {454, 546}, {720, 68}, {835, 345},    // 21-25
    {584, 502}, {470, 342}, {946, 344}, {984, 496}, {262, 503},     // 26-30
    {911, 206}, {1131, 475}, {217, 462}, {913, 191}, {189, 394},  // 31-35
    {843, 182}, {245, 546}, {1030, 427}, {382, 169}, {502, 234},   // 36-40
};
// Clockwise degrees; values above 360 are applied as they stand.
constexpr float kCaveRotation[kCaveLevels] = {
    329, 197, 240, 206, 356, 168, 269, 210, 441, 458,  // 1-10
    360, 90, 270, 360, 0, 180, 53, 181, 212, 360,    // 11-20
    135, 278, 225, 315, 225, 314, 64, 261, 179, 1,   // 21-30
    322, 360, 0, 594, 360, 308, 360, 179, 270, 157,  // 31-40
};

// Runs in the compiler, so a path table that disagrees with the counts stops the build. Index 52
// is level 53, for example: its main path must have 39 points and its second path 39 too. The last
// test demands that a second path has a null pointer exactly when its count is 0.
constexpr bool countsMatch()
{
    for (int i = 0; i < kLevelCount; ++i) {
        if (kMainPaths[i].count != kControlPointCount[i]) return false;
        if (kSecondPaths[i].count != secondControlPointCount(i + 1)) return false;
        if ((kSecondPaths[i].points == nullptr) != (kSecondPaths[i].count == 0)) return false;
    }
    return true;
}
static_assert(countsMatch(), "the generated paths must have the control-point counts of the level table");

// Flattens the separate tables into rows once, so that callers need a single lookup. Levels above
// 40 get a zero cave position and rotation here; their real placement comes from cavePlacement.
struct Catalogue {
    LevelRow rows[kLevelCount];
    Catalogue()
    {
        for (int i = 0; i < kLevelCount; ++i) {
            bool hasCave = i < kCaveLevels;
            rows[i] = LevelRow{kMainPaths[i].points,
                               kMainPaths[i].count,
                               kSecondPaths[i].points,
                               kSecondPaths[i].count,
                               kBallRollingNum[i],
                               kTotalBalls[i],
                               kShooterPosition[i],
                               hasCave ? kCavePosition[i] : Vec2(0, 0),
                               hasCave ? kCaveRotation[i] : 0.0f,
                               kCrossings[i].ranges,
                               kCrossings[i].count};
        }
    }
};

// The local static is built on the first call, so callers do not depend on the initialisation
// order of other globals.
Catalogue& catalogue()
{
    static Catalogue instance;
    return instance;
}

// Owns the points that a catalogue row refers to after setTrialMainPath, so it has to live as long
// as the rows do.
std::vector<Vec2> trialPaths[kLevelCount];  // the level designer's trial main paths

// Owns copies of everything the file level needs. The pointers in row aim into mainPath,
// secondPath and rules.crossings of this same slot, so changing one of those vectors means setting
// the matching pointer and count again.
struct FileLevelSlot {
    bool set = false;
    std::vector<Vec2> mainPath, secondPath;
    LevelRow row{};
    FileLevelRules rules;
};
FileLevelSlot& fileLevel()
{
    static FileLevelSlot slot;
    return slot;
}

} // namespace

const LevelRow& levelRow(int level)
{
    // Must come before the range check, because kFileLevel is 91 and lies outside the table. With
    // no file level set, 91 falls through and gets level 1's row.
    if (level == kFileLevel && fileLevel().set) return fileLevel().row;
    if (level < 1 || level > kLevelCount) {
        engine::log("levelRow: level %d is outside 1..%d, using level 1", level, kLevelCount);
        level = 1;
    }
    return catalogue().rows[level - 1];
}

bool setTrialMainPath(int level, const std::vector<Vec2>& controlPoints)
{
    // The range test comes first because the count lookup indexes by level - 1. The size has to
    // match since only the pointer in the row is replaced below, while controlPointCount keeps its
    // value.
    if (level < 1 || level > kLevelCount || int(controlPoints.size()) != kControlPointCount[level - 1]) {
        engine::log("setTrialMainPath: level %d needs %d control points, got %zu", level,
                    level >= 1 && level <= kLevelCount ? kControlPointCount[level - 1] : 0, controlPoints.size());
        return false;
    }
    // Copy first, then take the pointer: the assignment may move the vector's storage.
    trialPaths[level - 1] = controlPoints;
    catalogue().rows[level - 1].controlPoints = trialPaths[level - 1].data();
    return true;
}

bool setTrialShooter(int level, Vec2 position)
{
    if (level < 1 || level > kLevelCount) {
        engine::log("setTrialShooter: level %d is outside 1..%d", level, kLevelCount);
        return false;
    }
    catalogue().rows[level - 1].shooterPosition = position;
    return true;
}

void setFileLevel(const LevelRow& row, const std::vector<Vec2>& mainPath, const std::vector<Vec2>& secondPath,
                  const FileLevelRules& rules)
{
    // Whatever path, crossing and cave values the caller put in row are overwritten below from the
    // other arguments. A reference from levelRow(kFileLevel) stays valid over a second call and
    // shows the new level, but point pointers copied out of it earlier may dangle.
    FileLevelSlot& slot = fileLevel();
    slot.mainPath = mainPath;
    slot.secondPath = secondPath;
    slot.row = row;
    slot.row.controlPoints = slot.mainPath.data();
    slot.row.controlPointCount = int(slot.mainPath.size());
    slot.row.secondControlPoints = slot.secondPath.empty() ? nullptr : slot.secondPath.data();
    slot.row.secondControlPointCount = int(slot.secondPath.size());
    slot.row.cavePosition = rules.holePosition;
    slot.row.caveRotation = rules.holeRotation;
    slot.rules = rules;
    // Reads the slot's copy of the rules, not the argument, so the pointer outlives the caller's
    // object.
    slot.row.crossings = slot.rules.crossings.empty() ? nullptr : slot.rules.crossings.data();
    slot.row.crossingCount = int(slot.rules.crossings.size());
    slot.set = true;
}

bool hasFileLevel() { return fileLevel().set; }

bool isPlayableLevelNumber(int level) { return (level >= 1 && level <= kLevelCount) || (level == kFileLevel && hasFileLevel()); }

int levelTheme(int level)
{
    // Without a file level, 91 goes to themeOfLevel, which caps it at theme 4.
    if (level == kFileLevel && hasFileLevel()) return fileLevel().rules.theme;
    return themeOfLevel(level);
}

bool levelDrawsMostlyLongRuns(int level)
{
    if (level == kFileLevel && hasFileLevel()) return fileLevel().rules.mostlyLongRuns;
    return level >= 1 && level <= 3;
}

int maxSameColorNumForLevel(int level)
{
    if (level == kFileLevel && hasFileLevel()) return fileLevel().rules.longestRun;
    // The limits are inclusive: level 8 gives 5, level 9 gives 4, level 20 gives 4 and level 21
    // gives 3.
    if (level <= 8) return 5;
    if (level <= 20) return 4;
    return 3;
}

bool levelHasCavePlacement(int level) { return (level >= 1 && level <= kCaveLevels) || (level == kFileLevel && hasFileLevel()); }

CavePlacement cavePlacement(int level, Vec2 pathEnd, float pathEndAngle)
{
    // Has to precede the table test: levelHasCavePlacement is also true for a set file level, and
    // index 90 is beyond the cave tables.
    if (level == kFileLevel && hasFileLevel()) return {fileLevel().rules.holePosition, fileLevel().rules.holeRotation};
    if (levelHasCavePlacement(level)) return {kCavePosition[level - 1], kCaveRotation[level - 1]};
    // Path angles run counter-clockwise and sprite rotation clockwise, hence the sign change: a
    // path ending at 90 degrees gives a rotation of -90.
    return {pathEnd, -pathEndAngle};
}

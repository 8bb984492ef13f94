#pragma once
// The constant data of the 90 levels: path control points, ball counts, shooter and cave placement.
//
// Plain data with no scene dependencies, so that tools (the asset generator draws every level's
// track along its sampled path) can use it as well as the level manager.
#include "engine/base/Geometry.h"

#include <vector>

constexpr int kLevelCount = 90;
// The levels the game plays: the level counter wraps to 1 after the last of them. The rows past
// it are kept for the level designer.
constexpr int kPlayableLevels = 48;

// Curve points of the main path, first and last inclusive, that run under a bridge: balls there
// are drawn beneath it and cannot be hit.
struct CrossingRange {
    int first, last;
};

struct LevelRow {
    const engine::Vec2* controlPoints;          // main path, in travel order
    int controlPointCount;                      // 24..84; the path has count - 2 segments
    const engine::Vec2* secondControlPoints;    // null when the level has no second path
    int secondControlPointCount;                // 0 when there is none
    int ballRollingNum;                         // balls that roll in fast at the start
    int totalBalls;                             // balls the level emits in all
    engine::Vec2 shooterPosition;               // design units
    engine::Vec2 cavePosition;                  // levels 1..40; (0, 0) for the rest
    float caveRotation;                         // clockwise degrees, levels 1..40; 0 for the rest
    const CrossingRange* crossings;             // null when the track never crosses itself
    int crossingCount;
};

// Row of a level 1..90, or of kFileLevel while a level from a file is set. An out-of-range level
// logs one line and answers level 1's row.
const LevelRow& levelRow(int level);

// The slot a level read from a file plays in: a level number of its own, past the table, so that
// nothing the game keeps per level (progress, stars, best scores) is ever written for a table level.
constexpr int kFileLevel = kLevelCount + 1;

// What a level from a file brings beyond its row: the numbers the table derives from the level number.
struct FileLevelRules {
    int theme = 4;               // 1..4
    int longestRun = 3;          // of one colour among emitted balls
    bool mostlyLongRuns = false; // runs drawn from the upper half most of the time, as levels 1..3 do
    engine::Vec2 holePosition;
    float holeRotation = 0;      // clockwise degrees
    std::vector<CrossingRange> crossings;  // of the main path
};
// Makes kFileLevel play on these paths and numbers (copied) from now on in this process.
void setFileLevel(const LevelRow& row, const std::vector<engine::Vec2>& mainPath,
                  const std::vector<engine::Vec2>& secondPath, const FileLevelRules& rules);
bool hasFileLevel();
// 1..kLevelCount, or kFileLevel once it is set.
bool isPlayableLevelNumber(int level);
// The theme a level plays in: themeOfLevel for the table's levels, the file's own for kFileLevel.
int levelTheme(int level);
// Levels 1..3, and a file level that asks for it, draw runs from the upper half most of the time.
bool levelDrawsMostlyLongRuns(int level);

// Theme 1..4 of a level: ten levels a theme, the fourth theme also for every level after 40.
constexpr int themeOfLevel(int level)
{
    const int theme = (level - 1) / 10 + 1;
    return theme < 1 ? 1 : theme > 4 ? 4 : theme;
}

// For the level designer only (tools/difficulty --try): plays the level on these control points
// instead of its own main path, from now on in this process. The count must be the row's; false
// (and a log line) otherwise. The game never calls it.
bool setTrialMainPath(int level, const std::vector<engine::Vec2>& controlPoints);
// The same for the shooter's place; false (and a log line) for a level outside 1..90.
bool setTrialShooter(int level, engine::Vec2 position);

// Longest run of one colour among emitted balls: 5 up to level 8, 4 up to 20, then 3.
int maxSameColorNumForLevel(int level);
// Shortest such run: 1 for every level.
constexpr int kMinSameColorNum = 1;

// Levels 1..40 place the cave by the table. The others have no placement of their own: their cave
// sits where the main path ends, its picture turned so that its +x axis points the way the chain
// runs into the hole (clockwise rotation = -final angle).
struct CavePlacement {
    engine::Vec2 position;
    float rotation;                             // clockwise degrees, as sprites take it
};
bool levelHasCavePlacement(int level);
CavePlacement cavePlacement(int level, engine::Vec2 pathEnd, float pathEndAngle);

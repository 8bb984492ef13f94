#pragma once
// A level as a file: a small XML document (read with pugixml, the parser under the engine's
// property lists; its own elements rather than a property list so that every value keeps the line
// it came from for the message that refuses it).
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <level format="1">
//     <name>Sunrise</name>
//     <author>Ada</author>
//     <theme>2</theme>
//     <balls total="110" rollIn="15" longestRun="4" mostlyLongRuns="0"/>
//     <shooter x="715" y="313"/>
//     <hole x="1192" y="451" rotation="360"/>
//     <path> <point x="-40" y="86"/> ... </path>     main path, in travel order
//     <path> ... </path>                              optional second path
//     <crossing first="120" last="180"/>             any number: main-path curve points under a bridge
//   </level>
//
// Every number is bounded to what the built-in levels use (kLevelFileBounds); a file that breaks a
// bound, is cut off, damaged, over kMaxLevelFileBytes or of another format is refused whole.
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

constexpr int kLevelFileFormat = 1;
constexpr std::size_t kMaxLevelFileBytes = 64 * 1024;
static_assert(kMaxLevelFileBytes == engine::fileSizeCap(engine::FileKind::Level), "the reader's level cap");

// Curve points of the main path, first and last inclusive, that run under a bridge.
struct LevelFileCrossing {
    int first = 0, last = 0;
    bool operator==(const LevelFileCrossing& o) const { return first == o.first && last == o.last; }
};

struct LevelFile {
    std::string name;
    std::string author;
    int theme = 1;
    int totalBalls = 100;
    int rollIn = 20;
    int longestRun = 3;
    bool mostlyLongRuns = false;
    engine::Vec2 shooter;
    engine::Vec2 hole;
    float holeRotation = 0;  // clockwise degrees
    std::vector<engine::Vec2> mainPath;
    std::vector<engine::Vec2> secondPath;  // empty when there is none
    std::vector<LevelFileCrossing> crossings;
};

// The inclusive ranges a file's values must keep.
struct LevelFileBounds {
    int minTheme = 1, maxTheme = 4;
    int minTotalBalls = 80, maxTotalBalls = 310;
    int minRollIn = 14, maxRollIn = 30;
    int minLongestRun = 3, maxLongestRun = 5;
    int minPathPoints = 24, maxMainPathPoints = 84, maxSecondPathPoints = 39;
    // Paths start and may end off the screen; the shooter and the hole are on it.
    float minX = -100, maxX = 1380, minY = -100, maxY = 820;
    float minRotation = 0, maxRotation = 720;
    int maxCrossings = 8;
    int maxCrossingIndex = 4095;  // curve points are 2 units apart: past any track's length
    std::size_t maxTextLength = 40;  // name and author
};
constexpr LevelFileBounds kLevelFileBounds{};

// What a file is read for: to play (every bound kept), or to edit further in the editor (a draft,
// whose paths may have fewer points than a level needs).
enum class LevelFileUse { Play, Draft };

// The document for `level`; a level that breaks a bound is written all the same (the reader says what).
std::string writeLevelFile(const LevelFile& level);
// The level in `text`, or false with a message naming the line and the field in `error`.
bool readLevelFile(const std::string& text, LevelFile& out, std::string& error, LevelFileUse use = LevelFileUse::Play);

// The one place level files are read from and written to disk, through engine::readFile (a file
// over kMaxLevelFileBytes, a pipe or a device is refused without reading it) and
// engine::writeFileDurably; the error names the file.
bool loadLevelFile(const std::string& path, LevelFile& out, std::string& error, LevelFileUse use = LevelFileUse::Play);
bool saveLevelFile(const std::string& path, const LevelFile& level, std::string& error);
// Called after each level file saved (and each the player's folder lost): a page copies the data
// folder into the browser's storage then, as it does when the settings are written. Null: none.
void setLevelFilesChangedListener(std::function<void()> listener);
void levelFilesChanged();

// A built-in level 1..kLevelCount as a file: its row, its theme and run rules, its hole where the
// level shows it (for levels with no placement of their own: the main path's end, turned its way).
LevelFile builtInLevelFile(int level);

// What a level is to play, as 16 hex digits: the same for the same paths and numbers whatever its
// name, author or file name, so a best score follows a level through renames and copies.
std::string levelFileKey(const LevelFile& level);

// Makes kFileLevel play `level` (see setFileLevel); its key is the playing one from then on.
void playLevelFileAsFileLevel(const LevelFile& level);
// levelFileKey of the level kFileLevel plays; empty before the first.
const std::string& playingLevelFileKey();

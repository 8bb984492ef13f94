#pragma once
// The limits every level's track keeps, in design units. The track test checks the level tables
// against them and the level designer (tools/leveldesign/rules.py) reads them from this file, so
// both judge a path by the same numbers. One constant a line, `constexpr TYPE kName = VALUE;`.

namespace track_rules {

constexpr double kScreenWidth = 1280;
constexpr double kScreenHeight = 720;
// The top bar covers y 614 to 693: pictures stay below its lower edge.
constexpr double kTopBarBottom = 614;
// Where ball centres may run once the chain is on the board: a ball (radius 28) stays clear of
// the bar with its centre at or below 586.
constexpr double kBoxLeft = 30;
constexpr double kBoxBottom = 30;
constexpr double kBoxRight = 1250;
constexpr double kBoxTop = 586;
constexpr double kBallDiameter = 56;
// The cave picture is 136 units square and draws nothing outside its inscribed circle, so however
// it is turned it stays within 68 of its centre. A ball whose centre comes within 68 + 28 of that
// centre runs under it.
constexpr double kCavePictureRadius = 68;
constexpr double kCaveCover = 96;
constexpr double kCaveReach = 40;           // the path ends in the cave picture
// The turret turns freely: the loaded ball's far edge, 106 from the centre, is the farthest it
// reaches (its base is 82 round).
constexpr double kShooterReach = 106;
constexpr double kShooterClearance = 150;   // room for the turret and a ball in its mouth
constexpr double kLaneGap = 64;             // two lanes of 56-unit balls never touch
constexpr int kNeighbourIndices = 50;       // ~100 units along the path: the same lane turning
constexpr double kMinLength = 2500;
constexpr double kMaxLength = 5500;
constexpr double kMinSpacing = 1.5;         // between neighbouring curve points
constexpr double kMaxSpacing = 2.5;
constexpr double kMinTurnRadius = 30;       // tighter turns make the balls overlap
// Where a lane passes under another: the two cross within this many degrees of square, the stretch
// hidden under the bridge is at most four balls long, and both lanes are past the crossing at least
// ten ball places before the hole, so that the last balls are always in sight.
constexpr double kCrossingSquareness = 25;
constexpr double kMaxUnderLength = 4 * 56;
constexpr double kCrossingClearOfHole = 10 * 56;

} // namespace track_rules

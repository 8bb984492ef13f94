#pragma once
// The track limits (TrackRules.h) answered for one sampled path: each rule it breaks, with the
// stretch of curve points where it breaks it, so that a screen can draw that stretch and say why.
#include "Classes/track/LevelCatalogue.h"
#include "Classes/track/TrackRules.h"
#include "engine/base/Geometry.h"

#include <string>
#include <vector>


// The bridge rules follow the path's own (their message pictures are numbered in this order).
enum class TrackRule {
    NearShooter,
    LanesTooClose,
    TooShort,
    TooLong,
    UnderBar,
    CrossingNotAtBridge,  // the path crosses itself where no bridge takes a lane under
    BridgeNotOnCrossing,  // a bridge where no lane crosses (or over a lane under a bridge itself)
    BridgeTooLong,        // the lane under it is hidden for more than four balls
    CrossingNotSquare,
    CrossingNearHole,     // the last balls would be hidden under it
    BridgeOffBoard,       // it starts before the path is on the board
};

struct TrackBreak {
    TrackRule rule;
    int first = 0, last = 0;  // curve points, inclusive
    std::string message;
    int path = 0;  // whose curve points: 0 the main path, 1 the second
};

// The sampled path (curve points 2 units apart, in travel order) of a track.
std::vector<engine::Vec2> sampleTrack(const std::vector<engine::Vec2>& controls);
double trackLength(const std::vector<engine::Vec2>& curve);
// Every rule `curve` breaks with the shooter at `shooter` and bridges over `bridges` (curve points
// of the lane under each), in the order the path meets them (the length rules last, over the whole
// path). Empty for a good track.
std::vector<TrackBreak> trackBreaks(const std::vector<engine::Vec2>& curve, engine::Vec2 shooter,
                                    const std::vector<CrossingRange>& bridges = {});
// A level's paths: the main path's breaks (with its bridges), then the second path's (none when it
// is empty), which keeps the same rules but has no bridges (its lanes crossing are lanes too close),
// and the stretches of each where the two come within the lane gap of each other.
std::vector<TrackBreak> levelBreaks(const std::vector<engine::Vec2>& main, const std::vector<engine::Vec2>& second,
                                    engine::Vec2 shooter, const std::vector<CrossingRange>& bridges);
// The bridge rules alone: each bridge on a real crossing, close to square, at most four balls long,
// on the board, and both lanes past it ten ball places before the path's end.
std::vector<TrackBreak> bridgeBreaks(const std::vector<engine::Vec2>& curve, const std::vector<CrossingRange>& bridges);

// Where the path runs across itself: a curve point of the earlier lane and of the later one.
struct SelfCrossing {
    int first = 0, second = 0;
};
std::vector<SelfCrossing> selfCrossings(const std::vector<engine::Vec2>& curve);
// The bridge a crossing needs: the stretch of one lane that comes within the lane gap of the other,
// the earlier lane unless it is not yet on the board there.
CrossingRange bridgeFor(const std::vector<engine::Vec2>& curve, SelfCrossing crossing);
// The lane over a bridge: its curve point nearest the stretch beneath, and the way it runs there
// (degrees anticlockwise from the x axis). `over` is -1 when no lane passes within the lane gap.
struct BridgeSpot {
    int over = -1, under = 0;
    double distance = 1e9;
    double angle = 0;
};
BridgeSpot bridgeSpot(const std::vector<engine::Vec2>& curve, const CrossingRange& bridge);

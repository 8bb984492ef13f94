#pragma once
// The track limits (TrackRules.h) answered for one sampled path: each rule it breaks, with the
// stretch of curve points where it breaks it, so that a screen can draw that stretch and say why.
#include "Classes/track/TrackRules.h"
#include "engine/base/Geometry.h"

#include <string>
#include <vector>


enum class TrackRule { NearShooter, LanesTooClose, TooShort, TooLong, UnderBar };

struct TrackBreak {
    TrackRule rule;
    int first = 0, last = 0;  // curve points, inclusive
    std::string message;
};

// The sampled path (curve points 2 units apart, in travel order) of a track.
std::vector<engine::Vec2> sampleTrack(const std::vector<engine::Vec2>& controls);
double trackLength(const std::vector<engine::Vec2>& curve);
// Every rule `curve` breaks with the shooter at `shooter`, in the order the path meets them
// (the length rules last, over the whole path). Empty for a good track.
std::vector<TrackBreak> trackBreaks(const std::vector<engine::Vec2>& curve, engine::Vec2 shooter);

#pragma once
// What makes a good track, answered for one sampled path: each rule it breaks, with the stretch of
// curve points where it breaks it, so that a screen can draw that stretch and say why.
#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace trackrules {
// Where the chain may run: the top bar covers y 614 to 693, so a ball (radius 28) stays clear of it
// with its centre at or below 586.
constexpr float kBarTop = 586;
constexpr float kScreenWidth = 1280, kScreenHeight = 720;
constexpr double kShooterClearance = 150;  // room for the turret and a ball in its mouth
constexpr double kLaneGap = 64;            // two lanes of 56-unit balls never touch
constexpr int kNeighbourIndices = 50;      // ~100 units along the path: the same lane turning
constexpr double kMinLength = 2500, kMaxLength = 5500;
} // namespace trackrules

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

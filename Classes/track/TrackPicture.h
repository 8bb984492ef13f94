#pragma once
// The picture of a track drawn at level start, for a level that has no level picture of its own
// (one read from a file): the channel the balls run in, its rim and its shadow, over a transparent
// board the size of the level pictures, to be laid over the theme background like one of them.
#include "engine/base/Geometry.h"

#include <cstdint>
#include <vector>

constexpr int kTrackPictureWidth = 960;   // the level pictures' size; drawn at 4/3 over the screen
constexpr int kTrackPictureHeight = 540;

// Straight RGBA8, rows top to bottom, for the sampled paths (design units) in theme 1..4's colours.
std::vector<uint8_t> drawTrackPicture(const std::vector<std::vector<engine::Vec2>>& paths, int theme);

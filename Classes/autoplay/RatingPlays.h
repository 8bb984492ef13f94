#pragma once
// A level rating's plays, played here: the level from its file on kFileLevel, each play headless
// to its end (a play still going after the frame limit counts as lost), its line handed on the
// moment it ends; the plays stop when `played` answers false (nobody listens any more). What a
// rating worker process runs; needs a HeadlessSession for the process.
#include "Classes/level/LevelRating.h"

#include <functional>
#include <string>
#include <vector>

constexpr int kRatingFrameLimit = 60 * 60 * 10;  // ten minutes of play at 60 frames a second

void playRatingPlays(const LevelFile& level, const std::vector<RatingPlay>& plays,
                     const std::function<bool(const std::string& line)>& played);

#pragma once
// What the editor opens. Try it remembers the level it starts (and the file its draft is kept in),
// so that the result screens can offer going back to the editor while that level is in play, and the
// editor reopens on it.
#include "Classes/track/LevelFile.h"

#include <string>

namespace editordraft {

struct Tried {
    LevelFile level;
    std::string file;  // the draft's file in the levels folder; empty when it could not be kept
};

// Try it is about to play `level`.
void rememberTried(const LevelFile& level, const std::string& file);
// The level Try it started while it is the one in play (the file level, by its key), else null.
const Tried* triedInPlay();
void forgetTried();

} // namespace editordraft

#pragma once
// The golden plays: replays recorded once and kept with their end (result, score, frames, state
// hash), which every build of the game must play to exactly that end. Listed one a line:
//   # a comment
//   NAME LEVEL SKILL SEED LIMIT : RESULT SCORE FRAMES STATE
// NAME.replay beside the list is the play; the computer player of SKILL with SEED recorded it on
// LEVEL (the level's seed is SEED too), for at most LIMIT frames. What follows the colon is the end
// it came to, written by the recorder.
#include "Classes/replay/HeadlessReplay.h"

#include <string>
#include <vector>

struct GoldenPlay {
    std::string name;
    int level = 1;
    std::string skill;
    unsigned seed = 0;
    unsigned limit = 0;
    bool recorded = false;  // the end below was written
    ReplayEnd end;

    std::string toLine() const;
};

// The plays in the list's text, or false and the bad line in `error`.
bool readGoldenPlays(const std::string& text, std::vector<GoldenPlay>& out, std::string& error);

// Plays DIR/NAME.replay headless. True when it came to the recorded end; `actual` gets the end it
// came to and `error` why it could not be played.
bool checkGoldenPlay(const GoldenPlay& play, const std::string& dir, ReplayEnd& actual, std::string& error);

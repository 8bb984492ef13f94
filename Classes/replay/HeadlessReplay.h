#pragma once
// A replay played to its end with no window and no clock but the frame count: what a recorded play
// comes to (its result, score, frames and the game's state at the end). The same replay must come to
// the same end in every build of the game, desktop, browser and phone alike.
#include "Classes/replay/Replay.h"

#include <cstdint>
#include <string>

class GameLayer;

struct ReplayEnd {
    Replay::Result result = Replay::Result::Unfinished;
    int score = 0;
    unsigned frames = 0;      // from the level's frame 0 to its end (or to the limit)
    std::uint64_t state = 0;  // gameStateHash() when it ended (or at the limit)

    bool operator==(const ReplayEnd& o) const
    {
        return result == o.result && score == o.score && frames == o.frames && state == o.state;
    }
    // "won 2660 4321 0123456789abcdef": result, score, frames, state in hex.
    std::string toText() const;
    static bool fromText(const std::string& text, ReplayEnd& out);
};

// FNV-1a over what the game is: every chain ball's place, colour and kind, the shooter's three balls
// and its turn, the balls in flight, the balls still to come, the level's status and the score.
std::uint64_t gameStateHash(const GameLayer& layer);

// Plays `replay` from a fresh game scene on the director until the level ends or `frameLimit`
// frames have run. Whatever was on the director, and the profile in memory, are dropped first and
// after; sound effects are off for the play.
ReplayEnd playReplayHeadless(const Replay& replay, unsigned frameLimit);

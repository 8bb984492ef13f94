#pragma once
// Hears a game scene's level begin and end: the replay recorder and player, the computer player's
// driver. A restart from the pause overlay is part of the same level and is not a new beginning.
#include <cstdint>

class PlayObserver {
public:
    virtual ~PlayObserver() = default;
    // The game scene has built the level; `seed` is what its start gave the game's generator.
    virtual void levelStarted(int level, std::uint32_t seed) = 0;
    // The level is over: won (before the won screen) or lost (before the failed screen).
    virtual void levelEnded(int level, bool won, int score) = 0;
};

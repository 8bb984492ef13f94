#pragma once
// One headless play of one level by the scripted player, with the chain check on every frame.
// The level manager is a singleton: plays run one after another in a process, never side by side.
#include <string>

namespace soak {

struct PlayResult {
    enum Outcome { Won, Lost, Violation, Unfinished } outcome = Unfinished;
    int frames = 0;
    int shots = 0;
    std::string fault; // the first broken check, with its frame, for a Violation
};

// Plays `level` from seedRandom(seed) for at most `frameLimit` frames of 1/60 s. Needs a
// headless::HeadlessSession for the process.
PlayResult playLevel(int level, long seed, int frameLimit);

const char* outcomeName(PlayResult::Outcome outcome);

} // namespace soak

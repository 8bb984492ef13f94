#pragma once
// The game's one generator. Every random draw of a level (colours, run lengths, function balls,
// effect pictures) comes from it, and from nothing else: it is seeded when a level starts, so the
// level's seed and the input it gets make a replay. The engine's particles draw from their own.
//
// It is the 48-bit linear congruential generator of the C library's lrand48, held here: the same
// seed gives the numbers srand48 and lrand48 gave, and no library call can move it.
//
// Callers that work in single precision convert random01() with float(): that rounds exactly as
// converting the raw 31-bit draw to a float first and scaling it would.
#include <cstdint>

// The next draw scaled by 2^-31: a double in [0, 1).
double random01();
// Seeds the generator as srand48(seed) does.
void seedRandom(std::uint32_t seed);
// A 32-bit seed drawn from the generator.
std::uint32_t drawSeed();

// The seed the next level start gives the generator (a replay sets it). Without one, each level
// start draws its seed from the generator as it stands, so a run seeded once at start-up, and a
// level restarted in the middle of a replay, stay reproducible.
void setNextLevelSeed(std::uint32_t seed);
// For a level that starts now: seeds the generator with the next level seed and returns it.
std::uint32_t startLevelRandom();

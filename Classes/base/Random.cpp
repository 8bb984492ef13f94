/*
 * Steps one 48-bit state shared by all callers and hands out its top 31 bits; a level start
 * reseeds that state, from a seed left for it or from one drawn off the state itself.
 */
#include "Classes/base/Random.h"

namespace {

constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull, kIncrement = 0xB, kMask = (1ull << 48) - 1;
std::uint64_t state = 0x1234ABCD330Eull;  // the C library's state before any seeding
bool seedChosen = false;
std::uint32_t chosenSeed = 0;

std::uint32_t next31()
{
    state = (kMultiplier * state + kIncrement) & kMask;
    return std::uint32_t(state >> 17);
}

} // namespace

double random01() { return double(next31()) * (1.0 / 2147483648.0); }

void seedRandom(std::uint32_t seed) { state = (std::uint64_t(seed) << 16) | 0x330E; }

std::uint32_t drawSeed() { return (next31() << 1) ^ (next31() >> 15); }

void setNextLevelSeed(std::uint32_t seed)
{
    chosenSeed = seed;
    seedChosen = true;
}

std::uint32_t startLevelRandom()
{
    const std::uint32_t seed = seedChosen ? chosenSeed : drawSeed();
    // A chosen seed serves one start only; the next draws its own.
    seedChosen = false;
    seedRandom(seed);
    return seed;
}

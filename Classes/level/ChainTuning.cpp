#include "Classes/level/ChainTuning.h"

#include "Classes/chain/ChainMotion.h"
#include "Classes/track/LevelCatalogue.h"

#include <algorithm>
#include <cmath>

namespace {

// What a difficulty changes; Normal's row is the identity.
struct Knobs {
    float balls;         // factor on the level's ball count
    int longerRuns;      // added to the longest same-colour run
    float moveInterval;  // seconds between normal motion ticks
};

Knobs knobsOf(Difficulty d)
{
    switch (d) {
    case Difficulty::Relaxed: return {0.8f, 1, 0.04f};
    case Difficulty::Hard: return {1.25f, 0, ChainMotion::kTickInterval};
    case Difficulty::Normal: break;
    }
    return {1.0f, 0, ChainMotion::kTickInterval};
}

} // namespace

ChainNumbers chainNumbers(int level, Difficulty difficulty)
{
    const LevelRow& row = levelRow(level);
    const Knobs k = knobsOf(difficulty);
    ChainNumbers n;
    n.rollIn = row.ballRollingNum;
    n.totalBalls = difficulty == Difficulty::Normal ? row.totalBalls : std::max(n.rollIn + 1, int(std::lround(float(row.totalBalls) * k.balls)));
    n.maxSameColorNum = maxSameColorNumForLevel(level) + k.longerRuns;
    n.minSameColorNum = kMinSameColorNum;
    n.moveInterval = k.moveInterval;
    return n;
}

#include "Classes/level/ChainTuning.h"

#include "Classes/track/LevelCatalogue.h"

#include <algorithm>
#include <cmath>

namespace {

// What a difficulty changes; Normal's row leaves the level table as it is. Calibrated with the
// computer player (tools/difficulty --difficulty all, docs/difficulty.md): Relaxed's longer runs
// and two-thirds speed carry the casual player over the short runs from level 21 on; Hard's half
// again as many balls, 15% more speed and shorter runs on levels 1-20 wear the casual player down,
// not the expert.
struct Knobs {
    float balls;         // factor on the level's ball count
    int longerRuns;      // added to the longest same-colour run; a shorter run stays 1-2 balls at least
    float speed;         // indices the normal motion moves a tick, on average
};

Knobs knobsOf(Difficulty d)
{
    switch (d) {
    case Difficulty::Relaxed: return {1.0f, 1, 2.0f / 3};
    case Difficulty::Hard: return {1.5f, -2, 1.15f};
    case Difficulty::Normal: break;
    }
    return {1.0f, 0, 1.0f};
}

constexpr int kShortestRunBound = 3;  // maxSameColorNum 3: runs of 1-2 balls, the rule from level 21

} // namespace

ChainNumbers chainNumbers(int level, Difficulty difficulty)
{
    const LevelRow& row = levelRow(level);
    const int maxRun = maxSameColorNumForLevel(level);
    ChainNumbers n{row.ballRollingNum, row.totalBalls, maxRun, kMinSameColorNum, 1.0f};
    if (difficulty == Difficulty::Normal) return n;
    const Knobs k = knobsOf(difficulty);
    n.totalBalls = std::max(n.rollIn + 1, int(std::lround(float(row.totalBalls) * k.balls)));
    n.maxSameColorNum = std::max(std::min(maxRun, kShortestRunBound), maxRun + k.longerRuns);
    n.speed = k.speed;
    return n;
}

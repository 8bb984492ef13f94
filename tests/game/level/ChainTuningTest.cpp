// The difficulty's knobs: Normal hands the level table's numbers through as they are; Relaxed and
// Hard change only longest runs, ball counts and the chain's speed, and the level manager starts a
// level with the current difficulty's numbers on the same path.
#include "Classes/level/ChainTuning.h"
#include "Classes/track/LevelCatalogue.h"
#include "game/chain/ChainFixture.h"

#include <cmath>

namespace {

TEST(ChainTuning, NormalIsTheLevelTableAndTheOthersTurnOnlyTheirKnobs)
{
    // The expected numbers are written out, not computed, so a change to the level table or to a
    // knob shows up here. Hard has half as many balls again (90 becomes 135) and runs of 3, which
    // changes nothing at level 21 where Normal is already 3; Relaxed allows one more than Normal,
    // 5 becoming 6 at level 1.
    const struct {
        int level;
        Difficulty d;
        int totalBalls, maxRun;
        float speed;
    } cases[] = {
        {1, Difficulty::Normal, 90, 5, 1},    {1, Difficulty::Relaxed, 90, 6, 2.0f / 3},   {1, Difficulty::Hard, 135, 3, 1.15f},
        {9, Difficulty::Normal, 100, 4, 1},   {9, Difficulty::Relaxed, 100, 5, 2.0f / 3},  {9, Difficulty::Hard, 150, 3, 1.15f},
        {21, Difficulty::Normal, 120, 3, 1},  {21, Difficulty::Relaxed, 120, 4, 2.0f / 3}, {21, Difficulty::Hard, 180, 3, 1.15f},
        {48, Difficulty::Normal, 120, 3, 1},  {48, Difficulty::Hard, 180, 3, 1.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " " << difficultyName(c.d));
        const ChainNumbers n = chainNumbers(c.level, c.d);
        const LevelRow& row = levelRow(c.level);
        EXPECT_EQ(n.rollIn, row.ballRollingNum) << "the roll-in is never tuned";
        EXPECT_EQ(n.minSameColorNum, kMinSameColorNum);
        EXPECT_EQ(n.totalBalls, c.totalBalls);
        EXPECT_EQ(n.maxSameColorNum, c.maxRun);
        // Compared with a tolerance, since 2/3 and 1.15 have no exact float; Normal's 1 is also
        // checked exactly below.
        EXPECT_FLOAT_EQ(n.speed, c.speed);
        if (c.d == Difficulty::Normal) {
            EXPECT_EQ(n.totalBalls, row.totalBalls);
            EXPECT_EQ(n.maxSameColorNum, maxSameColorNumForLevel(c.level));
            EXPECT_EQ(n.speed, 1.0f) << "one index a tick, exactly";
        }
    }
}

class LevelStartByDifficulty : public ChainFixture {};

TEST_F(LevelStartByDifficulty, TheLevelStartsWithItsDifficultysNumbersOnTheSamePath)
{
    // Filled on the Relaxed pass and compared on the others, so Relaxed has to come first in
    // kDifficulties: an earlier pass would be compared with an empty list.
    std::vector<engine::Vec2> normalPath;
    for (Difficulty d : kDifficulties) {
        SCOPED_TRACE(difficultyName(d));
        // Set before initLevelData, which takes the difficulty from the profile. The same manager
        // is started again on each pass, so numbers left from the pass before would fail too.
        profile->difficulty = d;
        lm->initLevelData(21);
        const ChainNumbers n = chainNumbers(21, d);
        EXPECT_EQ(lm->motion.totalBallNum, n.totalBalls);
        EXPECT_EQ(lm->motion.remainBallNum, n.totalBalls);
        EXPECT_EQ(lm->motion.ballRollingNum, n.rollIn);
        EXPECT_EQ(lm->motion.maxSameColorNum, n.maxSameColorNum);
        EXPECT_FLOAT_EQ(lm->motion.speed, n.speed);
        std::vector<engine::Vec2> path;
        // Positions are copied out, so the comparison is by value and does not depend on which
        // CurvePoint objects a start leaves in the list.
        for (const CurvePoint* p : *lm->curvePoints) path.push_back(p->position);
        if (d == Difficulty::Relaxed) normalPath = path;
        else EXPECT_EQ(path, normalPath) << "never the path";
    }
}

} // namespace

// The level rating: the play lines workers send and how they are counted, the place a win rate
// takes on the built-in curve, and ratings played for real (headless, in this process) on built-in
// levels written out as files, whose casual win rates must agree with the difficulty table.
#include "Classes/autoplay/HeadlessSession.h"
#include "Classes/autoplay/RatingPlays.h"
#include "Classes/level/LevelRating.h"
#include "Classes/track/LevelCatalogue.h"

#include "engine/base/Log.h"
#include "engine/resources/UserDefault.h"
#include "support/HeadlessPlayRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Round trip over the whole play plan with both outcomes, then lines the parser must reject, so
// that a worker's other output is not counted as a play.
TEST(RatingLines, ReadBackWhatIsWrittenAndRefuseAnythingElse)
{
    for (const RatingPlay& p : ratingPlays())
        for (bool won : {true, false}) {
            RatingPlay back;
            // Starts as the opposite outcome, so a parser that returns true without setting it
            // fails the comparison below.
            bool wonBack = !won;
            ASSERT_TRUE(parseRatingLine(ratingLine(p, won), back, wonBack)) << ratingLine(p, won);
            EXPECT_EQ(back, p);
            EXPECT_EQ(wonBack, won);
        }
    // Covers missing words, an unknown skill or outcome, seeds that are zero, negative, not
    // numeric or too big for 32 bits, a trailing word, a misspelt first word, and an error
    // message.
    const char* refused[] = {
        "", "play", "play casual", "play casual 3", "play casual 3 maybe", "play novice 3 won", "play casual 0 won",
        "play casual -2 won", "play casual x won", "play casual 3 won extra", "plays casual 3 won",
        "play casual 99999999999 won", "marble-chain: level file x.level: line 3: theme: 9 is out of range",
    };
    for (const char* line : refused) {
        RatingPlay p;
        bool won = false;
        EXPECT_FALSE(parseRatingLine(line, p, won)) << '"' << line << '"';
    }
}

TEST(RatingPlays, SharesCoverEveryPlayOnceWhateverTheWorkerCount)
{
    EXPECT_EQ(ratingPlays().size(), std::size_t(kRatingCasualPlays + kRatingExpertPlays));
    // The counts include ones that do not divide the plan evenly, where a wrong split would drop
    // or repeat plays at the edges.
    for (int parts : {1, 2, 3, 7, 40, 64}) {
        std::vector<std::string> seen;
        // The outcome is fixed to true, so a line differs from another only by its play and can
        // stand for it in the set below.
        for (int k = 0; k < parts; ++k)
            for (const RatingPlay& p : ratingShare(k, parts)) seen.push_back(ratingLine(p, true));
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen.size(), ratingPlays().size()) << parts << " workers";
        // The equal total above and no duplicates here together mean that no play is missing and
        // none is given to two workers.
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size()) << parts << " workers";
    }
    // Two workers each get some of both skills.
    for (int k = 0; k < 2; ++k) {
        const auto share = ratingShare(k, 2);
        EXPECT_TRUE(std::any_of(share.begin(), share.end(), [](const RatingPlay& p) { return p.skill == "expert"; }));
        EXPECT_TRUE(std::any_of(share.begin(), share.end(), [](const RatingPlay& p) { return p.skill == "casual"; }));
    }
    // A share index at or past the worker count, and a worker count of zero, both give an empty
    // share.
    EXPECT_TRUE(ratingShare(2, 2).empty());
    EXPECT_TRUE(ratingShare(0, 0).empty());
}

TEST(RatingTally, CountsEachPlayOnceAndMarksALevelTheExpertNeverWins)
{
    RatingTally t;
    EXPECT_FALSE(t.add("garbage"));
    // The casual seeds run from 1 to 32, so 33 parses as a line but belongs to no planned play.
    EXPECT_FALSE(t.add("play casual 33 won")) << "not a play of the rating";
    EXPECT_TRUE(t.add("play casual 1 won"));
    // The first outcome stands: the contradicting line is refused and seed 1 remains a win in the
    // totals below.
    EXPECT_FALSE(t.add("play casual 1 lost")) << "a play already counted";
    EXPECT_EQ(t.playsDone(), 1);
    // Seeds 2 to 8 are won and the rest lost; with seed 1 from above that is 8 wins of 32, a rate
    // of 0.25.
    for (int s = 2; s <= kRatingCasualPlays; ++s) t.add(ratingLine({"casual", unsigned(s)}, s <= 8));
    // All casual plays are in, but the tally is not complete until the expert plays have been
    // counted too.
    EXPECT_FALSE(t.complete());
    for (int s = 1; s <= kRatingExpertPlays; ++s) t.add(ratingLine({"expert", unsigned(s)}, false));
    ASSERT_TRUE(t.complete());
    EXPECT_FLOAT_EQ(t.progress(), 1.0f);
    const LevelRatingResult r = t.result();
    EXPECT_EQ(r.casualWins, 8);
    EXPECT_EQ(r.casualPlays, kRatingCasualPlays);
    EXPECT_DOUBLE_EQ(r.casualWinRate(), 0.25);
    EXPECT_TRUE(r.expertCannotWin());
    EXPECT_EQ(r.asHardAs, curvePlace(0.25));

    RatingTally won;
    // A single expert win settles that the level can be won, even with the other plays still to
    // come.
    won.add("play expert 3 won");
    EXPECT_FALSE(won.result().expertCannotWin());
    EXPECT_FALSE(RatingTally().result().expertCannotWin()) << "no expert play yet is no verdict";
}

TEST(RatingKept, ReadBackAsKeptAndNothingForNonsense)
{
    char folder[] = "/tmp/rating_kept_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The store is a singleton, so any instance left by an earlier test must go before the path is
    // pointed at the temporary folder.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::getInstance()->setFilePath(std::string(folder) + "/UserDefault.xml");
    LevelRatingResult r;
    r.casualWins = 7, r.casualPlays = 32, r.expertWins = 0, r.expertPlays = 8;
    keepRating("00ff00ff00ff00ff", r);
    LevelRatingResult back;
    ASSERT_TRUE(keptRating("00ff00ff00ff00ff", back));
    EXPECT_EQ(back.casualWins, 7);
    EXPECT_EQ(back.casualPlays, 32);
    EXPECT_EQ(back.expertWins, 0);
    EXPECT_EQ(back.expertPlays, 8);
    EXPECT_TRUE(back.expertCannotWin());
    // The place was never set on the rating that was kept; it has to follow from the win rate,
    // here 7 of 32.
    EXPECT_EQ(back.asHardAs, curvePlace(7.0 / 32));
    // A restart reads the same from the file.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::getInstance()->setFilePath(std::string(folder) + "/UserDefault.xml");
    ASSERT_TRUE(keptRating("00ff00ff00ff00ff", back));
    EXPECT_EQ(back.casualWins, 7);
    EXPECT_FALSE(keptRating("", back));
    EXPECT_FALSE(keptRating("1111222233334444", back)) << "never rated";
    // Counts that cannot come from a rating (a hand-edited settings file) are no rating.
    for (int packed : {0x08002021, 0x08090820, 0x7fffffff, -1}) {
        // Written straight under the key that the rating is read from, bypassing keepRating, so
        // the reading side has to do the refusing.
        engine::UserDefault::getInstance()->setIntegerForKey("levelRating_5555666677778888", packed);
        EXPECT_FALSE(keptRating("5555666677778888", back)) << std::hex << packed;
    }
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(folder);
}

// The place is the first level whose percentage is at or below the rate. A rate of 0.89 passes 95,
// 90 and 92 and stops at 60, level 4; 0.19 is below all seven and gives 0.
TEST(RatingCurve, AWinRateTakesThePlaceWhereTheCurveComesDownToIt)
{
    // The curve is deliberately not monotonic: levels 3 and 6 are easier than the one before them,
    // so no rate can land on them.
    const std::vector<CurveLevel> curve = {{1, 95}, {2, 90}, {3, 92}, {4, 60}, {5, 40}, {6, 45}, {7, 20}};
    const struct {
        double rate;
        int place;
    } cases[] = {
        {1.0, 1}, {0.95, 1}, {0.94, 2}, {0.91, 2}, {0.90, 2}, {0.89, 4}, {0.50, 5}, {0.41, 5},
        {0.40, 5}, {0.39, 7}, {0.20, 7}, {0.19, 0}, {0.0, 0}, {-1, 0}, {2, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(curvePlace(c.rate, curve), c.place) << "rate " << c.rate;
}

TEST(RatingCurve, TheBuiltInCurveHoldsEveryPlayableLevelInOrder)
{
    const std::vector<CurveLevel>& curve = builtInCurve();
    ASSERT_EQ(curve.size(), std::size_t(kPlayableLevels)) << "the difficulty page's Normal rows, read by the build";
    for (std::size_t i = 0; i < curve.size(); ++i) {
        // Level n must sit at index n - 1, because the played ratings below look up the table that
        // way.
        EXPECT_EQ(curve[i].level, int(i) + 1);
        EXPECT_GE(curve[i].casualWinPercent, 0);
        EXPECT_LE(curve[i].casualWinPercent, 100);
    }
    // The curve comes down: the first level is far easier than the last.
    EXPECT_GT(curve.front().casualWinPercent, curve.back().casualWinPercent + 40);
}

class RatingPlayed : public HeadlessPlayRoot {
protected:
    // The level written to a file and read back, as a worker reads it.
    LevelFile throughAFile(const LevelFile& level)
    {
        const std::string file = path("rated.level");
        std::string error;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(saveLevelFile(file, level, error)) << error;
        LevelFile back;
        EXPECT_TRUE(loadLevelFile(file, back, error)) << error;
        return back;
    }
    LevelRatingResult rate(const LevelFile& level)
    {
        RatingTally tally;
        // Returning true asks for the next play. The tally refuses unknown and repeated lines, so
        // each reported line must be a new planned play.
        playRatingPlays(throughAFile(level), ratingPlays(), [&tally](const std::string& line) {
            EXPECT_TRUE(tally.add(line)) << line;
            return true;
        });
        EXPECT_TRUE(tally.complete());
        return tally.result();
    }
};

TEST_F(RatingPlayed, BuiltInLevelsAsFilesRateWithinTheNoiseOfTheDifficultyTable)
{
    for (int level : {8, 19}) {
        const LevelRatingResult r = rate(builtInLevelFile(level));
        // The table holds whole percents, so the value is brought to the 0 to 1 scale of the win
        // rate.
        const double table = builtInCurve()[std::size_t(level - 1)].casualWinPercent / 100.0;
        // Three standard errors of the difference between 32 plays and the table's 200, plus its rounding.
        const double noise = 3 * std::sqrt(table * (1 - table) * (1.0 / kRatingCasualPlays + 1.0 / 200)) + 0.005;
        EXPECT_NEAR(r.casualWinRate(), table, noise) << "level " << level;
        EXPECT_EQ(r.expertWins, kRatingExpertPlays) << "level " << level << ": the expert wins every built-in level";
        EXPECT_FALSE(r.expertCannotWin());
        EXPECT_GT(r.asHardAs, 0);
    }
}

TEST_F(RatingPlayed, PlaysStopWhenNobodyListens)
{
    std::vector<std::string> heard;
    playRatingPlays(throughAFile(builtInLevelFile(2)), ratingShare(0, 4), [&heard](const std::string& line) {
        heard.push_back(line);
        // True after the first line and false after the second, so exactly two lines are heard
        // although the share holds more plays.
        return heard.size() < 2;
    });
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(RatingPlayed, ALevelTheExpertCannotWinIsMarked)
{
    // A short straight lane into the hole, the most balls rolling in as fast as a file allows: the
    // chain is in the hole before any shot can hold it.
    LevelFile level = builtInLevelFile(1);
    level.mainPath.clear();
    level.secondPath.clear();
    level.crossings.clear();
    // The fewest points a file allows, 20 apart on a level line, starting at x = -40 and running
    // right.
    for (int i = 0; i < kLevelFileBounds.minPathPoints; ++i) level.mainPath.push_back(engine::Vec2(-40 + 20.0f * float(i), 620));
    // Taken after the path is built, so that the hole sits on its last point.
    level.hole = level.mainPath.back();
    level.rollIn = kLevelFileBounds.maxRollIn;
    level.totalBalls = kLevelFileBounds.maxTotalBalls;
    const LevelRatingResult r = rate(level);
    EXPECT_EQ(r.expertWins, 0);
    EXPECT_TRUE(r.expertCannotWin());
    EXPECT_EQ(r.casualWins, 0);
    // With no casual win the rate is 0, which finds no place as long as every built-in level has a
    // percentage above 0.
    EXPECT_EQ(r.asHardAs, 0) << "harder than every built-in level";
}

} // namespace

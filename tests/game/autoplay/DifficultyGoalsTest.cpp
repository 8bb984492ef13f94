// The difficulty tool's goals judged on small made-up tables: each goal met, missed (naming the
// levels that miss it) or not checked when its plays were not made.
#include "tools/difficulty/DifficultyGoals.h"

#include <gtest/gtest.h>

namespace {

// `wins` of 10 plays of `skill` on each level of `levels`.
void add(DifficultyTable& t, const std::string& skill, const std::vector<std::pair<int, int>>& levelWins)
{
    // The first `wins` seeds are the won ones: with 7, seeds 1 to 7 win and 8 to 10 lose, a rate
    // of 70%.
    for (const auto& [level, wins] : levelWins)
        for (int k = 0; k < 10; ++k) {
            PlayResult r;
            r.level = level;
            r.skill = skill;
            r.seed = unsigned(k + 1);
            r.won = k < wins;
            t.add(r);
        }
}

// Finds a goal by the beginning of its text. The result refers into `checks`, which must outlive
// it; when nothing matches, the test is marked failed but runs on with an empty, static GoalCheck.
const GoalCheck& goal(const std::vector<GoalCheck>& checks, const std::string& start)
{
    for (const GoalCheck& c : checks)
        if (c.goal.rfind(start, 0) == 0) return c;
    static GoalCheck none;
    ADD_FAILURE() << "no goal " << start;
    return none;
}

TEST(DifficultyGoals, EachGoalIsMetMissedOrNotChecked)
{
    std::map<Difficulty, DifficultyTable> tables;
    add(tables[Difficulty::Relaxed], "casual", {{1, 9}, {21, 7}, {30, 6}});
    add(tables[Difficulty::Relaxed], "novice", {{1, 8}, {21, 1}});
    add(tables[Difficulty::Normal], "casual", {{1, 9}, {21, 3}, {30, 2}});
    add(tables[Difficulty::Hard], "casual", {{1, 4}, {21, 2}, {30, 0}});
    add(tables[Difficulty::Hard], "expert", {{1, 10}, {21, 10}, {30, 10}});
    const std::vector<GoalCheck> checks = checkGoals(tables);

    // One weak level is enough to miss a goal: level 30 at 60% fails it and is named, while level
    // 21 at 70% is left out of the detail.
    const GoalCheck& casual = goal(checks, "relaxed: casual");
    EXPECT_TRUE(casual.checked);
    EXPECT_FALSE(casual.met);
    EXPECT_NE(casual.detail.find("30 (60%)"), std::string::npos) << casual.detail;
    EXPECT_EQ(casual.detail.find(" 21 "), std::string::npos) << "70% meets it";

    const GoalCheck& novice = goal(checks, "relaxed: novice");
    EXPECT_TRUE(novice.met) << "level 21 is past the first twenty";

    EXPECT_TRUE(goal(checks, "hard: expert").met);
    // This goal compares two tables level by level: hard may reach at most half of the normal
    // rate. Level 21 has 20% against a half of 15% and misses; level 1 has 40% against 45% and
    // level 30 has 0% against 10%, so both pass.
    const GoalCheck& half = goal(checks, "hard: casual");
    EXPECT_TRUE(half.checked);
    EXPECT_FALSE(half.met) << half.detail;
    EXPECT_NE(half.detail.find("above half: 21 (20% of 30%)"), std::string::npos) << half.detail;
    EXPECT_EQ(half.detail.find(" 1 ("), std::string::npos) << "40% is under half of 90%";

    const std::string lines = goalLines(checks);
    EXPECT_NE(lines.find("NOT met: relaxed: casual"), std::string::npos) << lines;
    EXPECT_NE(lines.find("met: hard: expert"), std::string::npos);

    // Without the normal table there is no rate to halve, so the goal must be reported as not
    // checked, although the hard plays are still there.
    tables.erase(Difficulty::Normal);
    EXPECT_FALSE(goal(checkGoals(tables), "hard: casual").checked) << "needs the normal plays";
    EXPECT_NE(goalLines(checkGoals(tables)).find("not checked: hard: casual"), std::string::npos);
}

} // namespace

/*
 * Turns the measured plays of the difficulty tables into a verdict for each tuning goal.
 * checkGoals looks up the tables by difficulty and compares the win rates it reads from their cell
 * summaries with fixed limits. A goal whose table or skill is absent stays unchecked rather than
 * failed, so a partial run still gives a usable report. goalLines then turns the verdicts into
 * text in the order they were added.
 */
#include "tools/difficulty/DifficultyGoals.h"

#include <cstdio>

namespace {

// Points into the caller's map, so the result is good only as long as that map is; null means the
// difficulty was not played.
const DifficultyTable* tableOf(const std::map<Difficulty, DifficultyTable>& tables, Difficulty d)
{
    const auto it = tables.find(d);
    return it == tables.end() ? nullptr : &it->second;
}

bool hasSkill(const DifficultyTable& t, const std::string& skill)
{
    for (const std::string& s : t.skills())
        if (s == skill) return true;
    return false;
}

// Every level of `levels` in the table at `skill` wins at least `least` (0..1).
GoalCheck everyLevel(const DifficultyTable* t, const std::string& skill, double least, int first, int last, const std::string& goal)
{
    // The check starts as not checked, so both early returns below report missing plays rather
    // than a missed goal.
    GoalCheck c;
    c.goal = goal;
    if (!t || !hasSkill(*t, skill)) return c;
    int counted = 0;
    double worst = 1;
    std::string misses;
    for (int level : t->levels()) {
        if (level < first || level > last) continue;
        const double rate = t->summary(level, skill).winRate;
        ++counted;
        worst = std::min(worst, rate);
        // The exact rate is compared but a rounded one is printed: 69.6% misses a 70% goal and is
        // listed as 70%.
        if (rate < least) {
            char m[32];
            std::snprintf(m, sizeof m, " %d (%.0f%%)", level, rate * 100);
            misses += m;
        }
    }
    if (counted == 0) return c;
    c.checked = true;
    c.met = misses.empty();
    char d[64];
    std::snprintf(d, sizeof d, "lowest %.0f%% over %d levels", worst * 100, counted);
    c.detail = d + (misses.empty() ? std::string() : "; below it:" + misses);
    return c;
}

// Each level weighs the same however many plays it has; an empty table gives 0.
double meanRate(const DifficultyTable& t, const std::string& skill)
{
    double sum = 0;
    int n = 0;
    for (int level : t.levels()) {
        sum += t.summary(level, skill).winRate;
        ++n;
    }
    return n ? sum / n : 0;
}

} // namespace

std::vector<GoalCheck> checkGoals(const std::map<Difficulty, DifficultyTable>& tables)
{
    const DifficultyTable* relaxed = tableOf(tables, Difficulty::Relaxed);
    const DifficultyTable* normal = tableOf(tables, Difficulty::Normal);
    const DifficultyTable* hard = tableOf(tables, Difficulty::Hard);
    std::vector<GoalCheck> out;
    out.push_back(everyLevel(relaxed, "casual", 0.70, 1, 1000, "relaxed: casual wins >= 70% of every level"));
    out.push_back(everyLevel(relaxed, "novice", 0.50, 1, 20, "relaxed: novice wins >= 50% of levels 1-20"));
    out.push_back(everyLevel(hard, "expert", 0.95, 1, 1000, "hard: expert wins >= 95% of every level"));
    GoalCheck half;
    half.goal = "hard: casual wins at most half its normal rate on every level";
    if (hard && normal && hasSkill(*hard, "casual") && hasSkill(*normal, "casual")) {
        std::string misses;
        int counted = 0;
        for (int level : hard->levels()) {
            const double n = normal->summary(level, "casual").winRate, h = hard->summary(level, "casual").winRate;
            // Without Normal plays the rate reads 0, and any win on Hard would then count as a
            // miss.
            if (normal->summary(level, "casual").plays == 0) continue;
            ++counted;
            // Exactly half still passes: with 80% on Normal, 40% on Hard is accepted and 41% is
            // listed.
            if (h > n / 2) {
                char m[48];
                std::snprintf(m, sizeof m, " %d (%.0f%% of %.0f%%)", level, h * 100, n * 100);
                misses += m;
            }
        }
        half.checked = counted > 0;
        half.met = misses.empty();
        char d[96];
        std::snprintf(d, sizeof d, "mean hard %.1f%%, normal %.1f%% over %d levels", meanRate(*hard, "casual") * 100,
                      meanRate(*normal, "casual") * 100, counted);
        half.detail = d + (misses.empty() ? std::string() : "; above half:" + misses);
    }
    out.push_back(half);
    return out;
}

std::string goalLines(const std::vector<GoalCheck>& checks)
{
    std::string out;
    for (const GoalCheck& c : checks) {
        // The checked flag is tested first because met can be true when no level was compared.
        out += std::string(!c.checked ? "not checked" : c.met ? "met" : "NOT met") + ": " + c.goal;
        if (!c.detail.empty()) out += " (" + c.detail + ")";
        out += "\n";
    }
    return out;
}

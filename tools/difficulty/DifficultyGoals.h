#pragma once
// What each difficulty is tuned to: Relaxed lets the casual player win at least 70% of every level
// and the novice at least 50% of levels 1 to 20; Hard still lets the expert win at least 95% of
// every level and leaves the casual player at most half its Normal win rate on every level.
#include "Classes/profile/Difficulty.h"
#include "tools/difficulty/DifficultyTable.h"

#include <map>
#include <string>
#include <vector>

struct GoalCheck {
    std::string goal;      // what is asked
    bool met = false;
    bool checked = false;  // false when the plays it needs were not made
    std::string detail;    // the figures, and the levels that miss it
};

std::vector<GoalCheck> checkGoals(const std::map<Difficulty, DifficultyTable>& tables);
// One line a goal: "met", "NOT met" or "not checked", the goal and its figures.
std::string goalLines(const std::vector<GoalCheck>& checks);

#pragma once
// The difficulty table: plays gathered per level and skill, summed up as win rates and medians, and
// written as Markdown (for reading, docs/difficulty.md) and CSV (one row per level and skill).
#include "Classes/autoplay/HeadlessPlay.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct CellSummary {
    int plays = 0, wins = 0, timeouts = 0, faults = 0;
    double winRate = 0;            // 0..1
    double medianWinSeconds = 0;   // over the won plays; 0 when none was won
    double medianShots = 0;        // over all plays
    double meanStars = 0;          // over all plays, a lost one counting 0
    double medianClosest = 0;      // ball places left between the front ball and the hole
};

class DifficultyTable {
public:
    void add(const PlayResult& r) { plays_[{r.level, r.skill}].push_back(r); }
    CellSummary summary(int level, const std::string& skill) const;
    std::vector<int> levels() const;
    // Skills in table order, those that have plays.
    std::vector<std::string> skills() const;
    int faults() const;
    // The first fault of every faulty play, "level L skill S seed N: fault".
    std::vector<std::string> faultLines() const;

    // `header` lines go above the table (what was run, on which build).
    std::string markdown(const std::string& header) const;
    std::string csv() const;
    // One row per play, by level, skill and seed: which seeds a skill lost, and how close it came.
    std::string playsCsv() const;
    // The level curve's goals (the table's casual and expert win rates), as a Markdown table.
    std::string curveGoals() const;

private:
    std::string themeSummary(const std::vector<std::string>& names) const;
    double noise(int a, int b, const std::string& skill) const;
    std::map<std::pair<int, std::string>, std::vector<PlayResult>> plays_;
};

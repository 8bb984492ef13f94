#pragma once
// How hard the chain runs: Normal is the game as its level table gives it; Relaxed and Hard tune the
// chain's numbers (never the paths), see Classes/level/ChainTuning.h.
#include <string>

enum class Difficulty { Relaxed = 0, Normal = 1, Hard = 2 };

constexpr int kDifficultyCount = 3;
constexpr Difficulty kDifficulties[kDifficultyCount] = {Difficulty::Relaxed, Difficulty::Normal, Difficulty::Hard};

// "relaxed", "normal", "hard".
const char* difficultyName(Difficulty d);
// The difficulty named so, or false.
bool difficultyByName(const std::string& name, Difficulty& out);

#pragma once
// The stars a won level earns, shown on the won screen, stored in the profile and counted by the
// difficulty tool: three from twenty points a ball the level emits, two below that.
constexpr int kStarsAtLeast = 2;

constexpr int starsWon(int score, int totalBalls) { return score < 20 * totalBalls ? kStarsAtLeast : 3; }

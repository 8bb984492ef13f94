#pragma once
// The value of pi every angle of play is converted with: paths, aim, shots, rolling balls and the
// computer player. It is cut after seven decimals, and stays so: stored replays and the levels'
// sampled paths were made with exactly these numbers, and a truer pi would move them.
constexpr double kGamePi = 3.1415926;

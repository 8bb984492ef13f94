#pragma once
// The numbers a level's chain runs by, after the difficulty has had its say. Normal hands the level
// table's numbers through untouched; Relaxed and Hard change only these knobs, never the paths, the
// shooter or the rules, so every difficulty plays the same levels.
#include "Classes/profile/Difficulty.h"

struct ChainNumbers {
    int rollIn = 0;               // balls that roll in fast at the start
    int totalBalls = 0;           // balls the level emits in all
    int maxSameColorNum = 0;      // a same-colour run of emitted balls is min..max-1 long
    int minSameColorNum = 0;
    float speed = 1;              // indices the chain's normal motion moves a tick, on average
};

// The numbers of level 1..90 at this difficulty.
ChainNumbers chainNumbers(int level, Difficulty difficulty);

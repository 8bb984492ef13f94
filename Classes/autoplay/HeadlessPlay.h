#pragma once
// One level played to its end by the computer player, headless: the real game scene on the
// director, stepped at 1/60 s with no renderer and no sound, the player's taps through the touch
// input, and the level manager's chain invariants checked after every frame (every tick runs
// inside one).
#include "Classes/autoplay/Skill.h"
#include "Classes/profile/Difficulty.h"

#include <string>

struct PlayResult {
    int level = 0;
    std::string skill;
    unsigned seed = 0;
    bool won = false;
    bool timedOut = false;    // neither won nor lost within the frame limit
    int frames = 0;           // frames from the scene's start to the level's end
    int shots = 0;
    int score = 0;
    int stars = 0;            // as the won screen shows them; 0 when lost
    float closestBalls = 0;   // fewest ball places between the front ball and the hole
    std::string fault;        // the first broken chain invariant, empty when sound
};

// The level's game generator is seeded from `seed` and the level; the player's own from `seed`.
// Needs a headless::HeadlessSession for the process.
PlayResult playLevelHeadless(int level, const Skill& skill, unsigned seed, int frameLimit = 60 * 60 * 10,
                             Difficulty difficulty = Difficulty::Normal);

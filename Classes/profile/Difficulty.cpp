/*
 * Turns difficulties into names and back, both ways through one switch.
 */
#include "Classes/profile/Difficulty.h"

const char* difficultyName(Difficulty d)
{
    switch (d) {
    case Difficulty::Relaxed: return "relaxed";
    case Difficulty::Hard: return "hard";
    case Difficulty::Normal: break;
    }
    return "normal";
}

bool difficultyByName(const std::string& name, Difficulty& out)
{
    // The match is exact, case included; `out` is unchanged when none fits.
    for (Difficulty d : kDifficulties)
        if (name == difficultyName(d)) {
            out = d;
            return true;
        }
    return false;
}

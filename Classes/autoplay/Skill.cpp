#include "Classes/autoplay/Skill.h"

const std::vector<Skill>& skillTable()
{
    // A novice reacts in about a second, misses by a few degrees and shoots the ball it holds. An
    // expert reacts within a sixth of a second, aims within a fraction of a degree, swaps, plans
    // combos and two shots at a time, and does not wait for a ball thrown off the board, nor for one
    // sliding in without a clear when it has a clear well behind it.
    static const std::vector<Skill> table = {
        //  name      reaction spread aimErr swaps  combos danger powers settle lookahead breadth swapCost locks discards quiet
        {"novice", 0.60f, 0.40f, 2.0f, false, false, false, false, 0.20f},
        {"casual", 0.50f, 0.35f, 1.3f, true, false, true, true, 0.15f},
        {"expert", 0.10f, 0.06f, 0.2f, true, true, true, true, 0.02f, 0.3f, 12, 1.0f, true, true, true},
    };
    return table;
}

const Skill* skillByName(const std::string& name)
{
    for (const Skill& s : skillTable())
        if (s.name == name) return &s;
    return nullptr;
}

std::string skillNames()
{
    std::string out;
    for (const Skill& s : skillTable()) out += (out.empty() ? "" : "|") + s.name;
    return out;
}

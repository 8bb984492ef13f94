#pragma once
// How well the computer player plays: every number that tells the novice from the expert, in one
// table. Times in seconds, angles in degrees.
#include <string>
#include <vector>

struct Skill {
    std::string name;
    float reactionSeconds;   // from the loaded ball settling in the mouth to the touch
    float reactionSpread;    // each reaction is reactionSeconds + up to this much more, drawn evenly
    float aimErrorDegrees;   // standard deviation of the angle error of each shot
    bool swaps;              // looks at the waiting ball and swaps when it has the better shot
    bool weighsCombos;       // counts the clears a gap closing would set off
    bool weighsDanger;       // prefers clears near the hole when the chain comes close to it
    bool usesPowers;         // aims lightning, arrows and the goal and colour balls where they pay
    float settleSeconds;     // waits this long after its last ball landed before the next decision
};

// novice, casual, expert (in that order).
const std::vector<Skill>& skillTable();
// The skill of that name, or null for a name not in the table.
const Skill* skillByName(const std::string& name);
// "novice|casual|expert", for messages.
std::string skillNames();

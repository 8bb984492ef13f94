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
    // Two-shot plans (0 for one shot at a time): a first shot is worth its own value and this share
    // of the best shot the next ball (or, after a swap, the third) has on the chain it leaves.
    float lookahead = 0;
    int planBreadth = 0;     // the first shots, best first, whose follow-ups are weighed
    float swapCost = 0;      // what a swap's delay is worth against a shot, in balls
    bool breaksColourLocks = false;  // starts a run of a held colour when none of them is on the board
    bool firesPastDiscards = false;  // fires again while a ball it threw off the board is still flying
    bool firesPastQuietShots = false;  // fires a clear well behind a ball still sliding in without a clear
};

// novice, casual, expert (in that order).
const std::vector<Skill>& skillTable();
// The skill of that name, or null for a name not in the table.
const Skill* skillByName(const std::string& name);
// "novice|casual|expert", for messages.
std::string skillNames();

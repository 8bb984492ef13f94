#pragma once
// The scripted player: when the shooter is ready and nothing is in flight, it fires the ball it
// holds where that ball makes the longest run, swaps when the other ball does better, sets function
// balls off on the middle of the board, and otherwise throws the ball away to get the next one.
#include "tools/soak/ShotPlanner.h"

class ScriptedPlayer : public ShotPlanner {
public:
    // One decision; true when it fired.
    bool play();
    bool ready() const;
    int shots() const { return shots_; }

protected:
    // Turns the shooter to angle (degrees counter-clockwise) and fires; counts the shot.
    void fire(float angle);
    float angleTo(const Ball* b) const;
    Ball* middleBallOnBoard() const;

private:
    int shots_ = 0;
};

#pragma once
// What a function ball does when it is hit by a fired ball or cleared in a run. Shots and clears
// hand the ball on; the power-ups implement the ten kinds.
class Ball;

class FunctionBallHandler {
public:
    // ball: the fired ball or null; target: the chain ball hit, or the function ball of a cleared run.
    virtual void onFunctionBall(Ball* ball, Ball* target) = 0;

protected:
    ~FunctionBallHandler() = default;
};

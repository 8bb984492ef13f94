#pragma once
// Matching and scoring: the run of one colour around a chain node, its clearing with explosions,
// combo sounds and bonus, 10 points a ball in a floating label, the function balls it held, and the
// gap it leaves (closed by attraction when its ends match).
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"

class Ball;
class Board;
class ChainMotion;
class FunctionBallHandler;
struct MyNode;
namespace engine {
class Node;
} // namespace engine

class Matcher {
public:
    Matcher(Board& board, ChainMotion& motion, FunctionBallHandler& functionBalls);
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    int clearCheck(MyNode* node, bool clear);     // size of the run around node; clears 3 or more
    void clearBall(MyNode* first, engine::Array<Ball>* group);
    void showClearBallScore(int amountOfBalls, const engine::Vec2& position);

    int combos = 0;                               // clears in the current chain reaction

private:
    void playClearSound();

    Board& board_;
    ChainMotion& motion_;
    FunctionBallHandler& functionBalls_;
};

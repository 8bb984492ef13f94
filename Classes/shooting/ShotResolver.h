#pragma once
// Fired balls: the flying-ball test against the chains, the hit (with the pull towards a function
// ball next to it), and the 0.2 s slide of a plain ball into its slot, after which it joins the chain
// and the match test runs.
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <memory>
#include <vector>

class Ball;
class Board;
class ChainMotion;
class DLinkList;
class FunctionBallHandler;
class Matcher;
struct MyNode;
namespace engine {
class Node;
} // namespace engine

// Where a chain ball stands on its path, gathered once per tick for the hit test.
struct ChainPoint {
    engine::Vec2 at;
    MyNode* node;
    DLinkList* chain;
};

class ShotResolver {
public:
    ShotResolver(Board& board, ChainMotion& motion, Matcher& matcher, FunctionBallHandler& functionBalls);
    ShotResolver(const ShotResolver&) = delete;
    ShotResolver& operator=(const ShotResolver&) = delete;

    void checkFlyingBallUpdate(float dt);
    Ball* checkCollision(Ball* ball);             // the chain ball a flying ball hits now, or null
    // The same against chain points gathered beforehand (chains in order, rearmost first).
    Ball* hitAmong(const std::vector<ChainPoint>& points, Ball* ball);
    // Starts the 0.2 s slide of ball into the slot behind (after 0) or ahead of (after 1) target.
    void insertShootingBall(Ball* ball, Ball* target, int after);
    void flyingBallInsertFinishedCallback(engine::Node* ball);
    // Takes fired balls still in flight or sliding in off the board: they end with the level.
    void clearShots();

    // Fired balls sliding into a chain, not yet in its list.
    engine::RefPtr<engine::Array<Ball>> slidingBalls{engine::Array<Ball>::create()};

private:
    Board& board_;
    ChainMotion& motion_;
    Matcher& matcher_;
    FunctionBallHandler& functionBalls_;
    // A slide's end finds its resolver through this; once the resolver is gone (the level has been
    // purged) the ball has nowhere to go.
    std::shared_ptr<ShotResolver*> self_;
};

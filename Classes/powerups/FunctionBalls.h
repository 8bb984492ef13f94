#pragma once
// Function balls: what each of the ten kinds does when it is hit or cleared (one handler per kind),
// the dye wave and the lightning strike with their probes, and turning chain balls into function
// balls. The dye and lightning ticks are timers of the level (LevelClock).
#include "Classes/chain/LevelClock.h"
#include "Classes/shooting/FunctionBallHandler.h"
#include "engine/base/Geometry.h"

#include <vector>

class Ball;
class Board;
class ChainMotion;
class DLinkList;
class PlayEffects;

class FunctionBalls : public FunctionBallHandler {
public:
    FunctionBalls(Board& board, ChainMotion& motion, LevelClock& clock);
    FunctionBalls(const FunctionBalls&) = delete;
    FunctionBalls& operator=(const FunctionBalls&) = delete;

    // ball: the fired ball or null; target: the chain ball hit, or the function ball of a cleared run.
    void onFunctionBall(Ball* ball, Ball* target) override;
    void explodeBallInRange(const engine::Vec2& centre, float explodeRange);
    void exploadeBallWithType(int colour);
    void explodeBallIgnoreType(Ball* ball, int count);
    void dyeBallWithType(float angle, int colour);
    void dyeBallUpdate(float dt);                 // repaints around the probe, every 0.025 s
    void dyeBallFlightUpdate(float dt);           // flies the probe, every frame
    void lightningStrikeBall(float angle);
    void lightningBallUpdate(float dt);
    void generateFunctionBall(int kind);          // turns a random ball (never the front-most) into kind
    // The probes of a dye wave or lightning strike off the board: they end with the level.
    void endDyeWave(bool recolourLoadedBall);
    void endLightningStrike(bool attract);

    Ball* dyeBall = nullptr;                      // probe of a running dye wave
    Ball* lightningBalls[3] = {nullptr, nullptr, nullptr};  // probes of a running lightning strike

private:
    // One function ball taking effect.
    struct Hit {
        Ball* ball;          // the fired ball or null
        Ball* target;        // the chain ball hit, or the cleared function ball
        DLinkList* chain;    // the target's chain, or null
        bool shot;           // a fired function ball hit the chain
        engine::Vec2 point;  // where the effect shows
        PlayEffects* fx;     // the board's display effects, or null
    };
    struct Kind {
        void (FunctionBalls::*act)(const Hit&);
        bool destroysTarget;  // a function ball hit or cleared is destroyed after its effect
    };
    static const Kind kKinds[10];  // PauseBall .. ArrowBall

    void pause(const Hit& h);
    void bomb(const Hit& h);
    void backward(const Hit& h);
    void goal(const Hit& h);
    void colour(const Hit& h);
    void lightning(const Hit& h);
    void sameColour(const Hit& h);
    void slowDown(const Hit& h);
    void aim(const Hit& h);
    void arrow(const Hit& h);

    void destroyBall(Ball* b);
    DLinkList* takeOut(Ball* b);
    void recheckColours(DLinkList* chain);
    void destroyBalls(const std::vector<Ball*>& victims);
    void parkProbe(Ball* probe);
    engine::Vec2 shooterPoint() const;

    Board& board_;
    ChainMotion& motion_;
    LevelClock& clock_;
};

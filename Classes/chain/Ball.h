#pragma once
// The marble: a chain member, a shooter ball, a fired ball, a chain's end marker or a parked ball.
// Placement on a path is by curve-point index; the 48 spin frames follow the index distance moved.
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

class Board;
class DLinkList;

enum BallType {
    NoType = 0,
    LastBall = 1,
    PauseBall = 2,
    BombBall = 3,
    BackwardBall = 4,
    GoalBall = 5,
    ColorBall = 6,
    LightningBall = 7,
    SameColorBall = 8,
    SlowDownBall = 9,
    AimBall = 10,
    ArrowBall = 11,
    Color1 = 51,
    Color2 = 52,
    Color3 = 53,
    Color4 = 54,
    Color5 = 55,
    Color6 = 56,
    Color7 = 57,
};

class Ball : public engine::Sprite {
public:
    static constexpr int kHaloTag = 911915;
    static constexpr int kSpinFrames = 48;
    // A function ball turns plain again after this long fully on screen.
    static constexpr float kRestoreSeconds = 16.0f;

    static Ball* create();
    static Ball* createWithType(BallType t);
    ~Ball() override;

    static bool isFunctionBall(BallType t) { return t >= PauseBall && t <= ArrowBall; }
    static bool isFunctionBall(const Ball* b) { return b && isFunctionBall(BallType(b->functionType)); }
    static bool isColorType(int t) { return t >= Color1 && t <= Color7; }
    // Goal and colour balls act on the ball they stand for: a hit never slides in beside them, and
    // they break every run of colours.
    static bool isGoalOrColorBall(const Ball* b) { return b && (b->functionType == GoalBall || b->functionType == ColorBall); }
    static BallType getRandomBallType();
    static BallType getRandomFunctionBallType();
    static engine::Color3B getColor(BallType t);
    // Whether colour balls show their colour-blind symbols (default on); the game scene and the
    // options screen set it from the player's switch.
    static void showSymbols(bool on);
    static bool symbolsShown();

    void initBallWithType(BallType t);
    void resetBallType(BallType t);
    void setCurrentPositionInCurve(int i);
    void nextFrame(int n);
    void previousFrame(int n);
    void explode();
    void shrink();
    void resetData();
    void removeStreak();

    // Flight of a fired ball, one step per frame (scheduled by the shooter with scheduleUpdate).
    void update(float dt) override;
    // One step of flight, flySpeed along flyAngle. False when the place before the step was already
    // off the board: the flight is over.
    bool flyStep();
    // Function balls: waits until the ball is well inside the screen, then starts the expiry timer.
    void boundaryCheckUpdate(float dt);
    void restoreTimerUpdate(float dt);

    int type = NoType;
    int functionType = NoType;
    unsigned char movingIn = 0;
    unsigned char ready = 0;
    int currentPositionInCurve = 0;
    int currentFrame = 0;
    int frameCount = kSpinFrames;
    float flyAngle = 0;
    float flySpeed = 35.0f;
    float active = 1.0f;
    DLinkList* list = nullptr;
    float restoreTimer = 0;
    float restorable = 1.0f;
    // The board the ball is on (Board::addBall): its crossings, its cache, its flying list. A ball on
    // no board is never lowered under a crossing, and leaves its parent where it would be parked.
    Board* board = nullptr;

private:
    explicit Ball(int t);
    bool initBall();
    void showSpinFrame();
    void addHalo();
    void addIcon();
};

#pragma once
// Chain motion: the push with compaction, the fast roll-in, normal motion with emission in colour
// runs, the marker, attraction, the push for incoming balls, backward runs, slow-down and the roll-out
// into the hole. Everything is integer arithmetic on curve-point indices: points lie 2 units apart
// and two touching balls are kSpacing (28) indices apart.
//
// Its ticks are timers of the level (LevelClock); what it needs of the rest of the level, the
// match test, function balls, the shooter and the level's end, it asks its Host for.
#include "Classes/chain/Ball.h"
#include "Classes/chain/LevelClock.h"
#include "engine/base/Array.h"
#include "engine/base/Ref.h"

class Board;
class DLinkList;
struct MyNode;

class ChainMotion {
public:
    static constexpr int kSpacing = 28;            // touching balls
    static constexpr int kHoleMargin = 14;         // front index >= count - 14: the chain is at the hole
    static constexpr float kTickInterval = 0.025f; // fast, normal, attraction, push and roll-out ticks
    static constexpr float kSlowTickInterval = 0.05f;
    static constexpr int kBackwardRun = 448;       // indices of one backward run, 4 per tick

    // What the motion asks of the level it runs in.
    class Host {
    public:
        virtual void stopShooting() = 0;
        // Every chain empty and every ball emitted: the level's finish starts (once).
        virtual void chainsCleared() = 0;
        // The last ball of the roll-out has gone into the hole.
        virtual void chainsInHole() = 0;
        // The match test on a node (a gap closed between equal colours); size of its run.
        virtual int clearCheck(MyNode* node, bool clear) = 0;
        // Turns a random chain ball into a function ball of this kind.
        virtual void generateFunctionBall(int kind) = 0;
        // Balls pushed back past the start are to be emitted again.
        virtual void ballsReturnedToEmit() = 0;

    protected:
        ~Host() = default;
    };

    ChainMotion(Board& board, LevelClock& clock, Host& host);
    ChainMotion(const ChainMotion&) = delete;
    ChainMotion& operator=(const ChainMotion&) = delete;

    // The counters and flags back to their start values; attraction and push lists are left alone.
    void resetData();
    // A level starting over: the roll-in clock and a running slow-down forgotten.
    void restart();
    // The chains are gone: nothing is pulled or pushed any more.
    void forgetChains();

    // Moves the touching group that starts at ball by steps indices (forward when positive): compacts
    // it, moves it, then clears the overlaps ahead of where it arrived, so no ball passes another;
    // also moves the marker and detects the hole.
    void pushBallFrom(DLinkList* chain, Ball* ball, int steps);
    void moveBallFastUpdate(float dt);
    void moveBallNormalUpdate(float dt);
    int getSameColorBall(DLinkList* chain);      // length of the same-colour run at the rear
    void addToBallAttracted(Ball* b);
    void doAttractBall(float dt);
    void doAttractBallCheck(DLinkList* chain);
    void doAttractBallAnyway(DLinkList* chain);
    // The first ball attracted when it is more than 28 ahead of the marker; otherwise, when asked,
    // the chain's equal-colour gaps.
    void attractFirstBallOrCheck(DLinkList* chain, bool checkOtherwise);
    void attractBallUpdate(float dt);
    // incoming is sliding in and pushes toPush (and the balls touching it ahead) out of its way.
    void listPushPair(Ball* incoming, Ball* toPush);
    void checkPushCollisionUpdate(float dt);
    void halfSpeedRolling();
    void restoreRollingSpeed(float dt);
    void ballRollingOut(float dt);

    // ---- State (in this order) ---------------------------------------------------------------------
    int ballRollingNum = 0;                       // balls still to roll in fast
    int remainBallNum = 0;                        // balls not emitted yet
    int totalBallNum = 0;                         // balls the level emits in all
    engine::RefPtr<engine::Array<engine::Array<Ball>>> pushCollisionPairs;  // [incoming, to push]
    engine::RefPtr<engine::Array<Ball>> attractedBalls;
    int maxSameColorNum = 4;                      // bounds of a same-colour run of emitted balls
    int minSameColorNum = 1;
    float speed = 1;                              // indices a normal tick moves, on average (the difficulty's)
    int sameColorBallCounter = 0;                 // length of the current run; 0 = draw a new one
    float pauseTime = 0;                          // seconds the chains stand still
    float functionBallCooldown = 14.0f;           // seconds to the next function-ball roll
    int backwardSteps = 0;                        // indices of backward motion still to run
    unsigned char backwardPending = 0;            // backward starts when the running attraction ends
    unsigned char attractAnyway = 0;              // the running attraction ignores colours
    float timeElapsed = 0;                        // seconds the fast roll-in has been decelerating

private:
    // The steps of pushBallFrom; last = the path's last index.
    MyNode* compactGroup(MyNode* start, int last);
    void clearOverlapsAhead(MyNode* front, int last);
    bool moveGroup(MyNode* start, MyNode* front, int steps, int last);
    void trailMarker(DLinkList* chain, const Ball* pushed, int steps, int last);
    void detectHole(DLinkList* chain, int count);

    void attachMarker(DLinkList* chain);
    void emitBall(DLinkList* chain, bool fast);
    void drawRunLength(bool simpleOnly);
    void removeBallForGood(Ball* b);
    void rollFunctionBall(DLinkList* chain);
    void updateProgress();
    int forwardSteps();  // this normal tick's share of the speed

    Board& board_;
    LevelClock& clock_;
    Host& host_;
    float slowDownElapsed_ = 0;                  // seconds of the running slow-down
    float speedCarry_ = 0;                       // the part of an index the speed has not moved yet
};

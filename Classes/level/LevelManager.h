#pragma once
// The level manager: the singleton that owns the level in play.
//
// It holds the level's sampled paths, its chains, the shooter, the path-hint emitters, the cache of
// parked balls and every timer, counter and flag of the chain rules. It runs on the engine's
// scheduler (all ticks are interval timers of this object) and reports the outcome through
// gameStatus, which the game scene reads every frame.
//
// Chain motion is integer arithmetic on curve-point indices: points lie 2 units apart and two
// touching balls are kSpacing (28) indices apart.
#include "Classes/chain/Ball.h"
#include "Classes/track/CrossSectionRange.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

class CurvePoint;
class DLinkList;
class GameLayer;
class Shooter;
class PlayEffects;
struct MyNode;
struct ChainPoint;  // a chain ball's place, gathered for the hit test
namespace engine {
class ParticleSystem;
} // namespace engine

class LevelManager : public engine::Ref {
public:
    // ---- Chain geometry (curve-point indices) ------------------------------------------------------
    static constexpr int kSpacing = 28;            // touching balls
    static constexpr int kHoleMargin = 14;         // front index >= count - 14: the chain is at the hole
    static constexpr float kTickInterval = 0.025f; // fast, normal, attraction, push and roll-out ticks
    static constexpr float kSlowTickInterval = 0.05f;
    static constexpr int kBackwardRun = 448;       // indices of one backward run, 4 per tick

    // gameStatus values
    enum { Playing = 1, GameOver = 2, LevelFinished = 3, Paused = 4 };

    // ---- Singleton -------------------------------------------------------------------------------
    static LevelManager* sharedLevelManager();   // creates and initialises it on first use
    // Ends the level's play: unschedules everything, takes the level's nodes off the game layer,
    // empties the data and destroys the instance.
    static void purgeLevelManager();
    ~LevelManager() override;
    // Members marked "reset" back to their start values; the shooter's colour rule off again.
    void resetData();

    // ---- Level start -----------------------------------------------------------------------------
    // Path hint sound, level data, one chain, the shooter, the path hint, the cave.
    void initLevel();
    // Applies the current level's row (profile currentLevel): counts, shooter position, sampled
    // paths, colour-run bounds; last makes sure the cross-section table exists. Safe to run again.
    void initLevelData();
    void initLevelData(int level);               // the same for an explicit level 1..90
    void initCrossSectionDict();                 // creates the (empty) table once
    // Cave pictures of the current theme and the cave particle effect. Levels without a cave
    // placement of their own get theirs at the end of the main path, turned the way the chain runs.
    void initCave();
    void initBall(GameLayer* layer);             // one chain of one ball on the main path
    void initShooter(GameLayer* layer);          // made once, kept over replays
    void startEmitter();                         // the path hint
    void ballRollingIn();                        // after the hint: fast roll-in, flying-ball test

    // ---- Play state ------------------------------------------------------------------------------
    void pauseGame();                            // suspends every tick; a second call does nothing
    void resumeGame();                           // back to the status before the pause
    void replayLevel();                          // restarts the current level in place
    void gameOver(float dt);                     // gameStatus = 2
    void levelFinishedAnimation();               // one frame of the markers' run into the hole
    void levelFinished();                        // gameStatus = 3, next level unlocked and current
    // Per-frame step: the path hint while not finishing, the finish run while finishing.
    void update(float dt);

    // ---- Ball cache ------------------------------------------------------------------------------
    void addToCachedBallArray(Ball* b);          // parks b (at most cachedBallLimit) or removes it
    Ball* getBallFromCachedBallArray(BallType t);  // a parked ball, or a new one; NoType = random colour

    // ---- Chain motion ----------------------------------------------------------------------------
    // Moves the touching group that starts at ball by steps indices (forward when positive), after
    // compacting it and clearing overlaps ahead; also moves the marker and detects the hole.
    void pushBallFrom(DLinkList* chain, Ball* ball, int steps);
    void moveBallFastUpdate(float dt);
    void moveBallNormalUpdate(float dt);
    int getSameColorBall(DLinkList* chain);      // length of the same-colour run at the rear
    void addToBallAttracted(Ball* b);
    void doAttractBall(float dt);
    void doAttractBallCheck(DLinkList* chain);
    void doAttractBallAnyway(DLinkList* chain);
    void attractBallUpdate(float dt);
    void checkPushCollisionUpdate(float dt);
    void halfSpeedRolling();
    void restoreRollingSpeed(float dt);
    void ballRollingOut(float dt);
    bool isUnderCrossSection(Ball* b);

    // ---- Debug checks ----------------------------------------------------------------------------
    // Every chain sound (see DLinkList::checkInvariants) and no ball in two chains. On a fault
    // returns false and, when fault is given, says what is wrong.
    bool checkChainInvariants(std::string* fault = nullptr) const;

    // ---- Data (in this order) --------------------------------------------------------------------
    int levelLimit = 48;                          // after this level the counter wraps to 1
    int ballRollingNum = 0;                       // balls still to roll in fast
    int remainBallNum = 0;                        // balls not emitted yet
    int totalBallNum = 0;                         // balls the level emits in all
    int combos = 0;                               // clears in the current chain reaction
    // Level number -> array of CrossSectionRange; retained, created by initCrossSectionDict, empty
    // for every level.
    engine::Dictionary* crossSectionDict = nullptr;
    engine::Array<engine::Array<Ball>>* pushCollisionPairs = nullptr;  // [incoming, to push], retained
    engine::Array<Ball>* cachedBallArray = nullptr;                   // parked balls, retained
    int cachedBallLimit = 10;
    engine::Vec2 parkingPosition{-1000, -600};    // off-screen waiting place
    GameLayer* gameLayer = nullptr;               // not owned
    Shooter* shooter = nullptr;                   // child of the game layer
    engine::Vec2 shooterPosition{440, 460};
    engine::ParticleSystem* sunshine = nullptr;   // glow of the path hint, child of the game layer
    unsigned char isGameover = 0;                 // the game scene's own flag
    int gameStatus = Playing;
    int previousStatus = Playing;
    unsigned char isFinishing = 0;
    engine::Array<Ball>* flyingBalls = nullptr;   // fired balls in flight, retained
    engine::Array<DLinkList>* chains = nullptr;   // retained
    engine::Array<Ball>* attractedBalls = nullptr;  // retained
    engine::ParticleSystem* emitter = nullptr;        // path hint of the main path, retained
    engine::ParticleSystem* secondEmitter = nullptr;  // path hint of the second path, retained
    int maxSameColorNum = 4;                      // bounds of a same-colour run of emitted balls
    int minSameColorNum = 1;
    int sameColorBallCounter = 0;                 // length of the current run; 0 = draw a new one
    float pauseTime = 0;                          // seconds the chains stand still
    float functionBallCooldown = 14.0f;           // seconds to the next function-ball roll
    int backwardSteps = 0;                        // indices of backward motion still to run
    unsigned char backwardPending = 0;            // backward starts when the running attraction ends
    unsigned char attractAnyway = 0;              // the running attraction ignores colours
    Ball* dyeBall = nullptr;                      // probe of a running dye wave
    Ball* lightningBalls[3] = {nullptr, nullptr, nullptr};  // probes of a running lightning strike
    engine::Array<CurvePoint>* curvePoints = nullptr;        // main path, retained
    engine::Array<CurvePoint>* secondCurvePoints = nullptr;  // second path (few levels), retained
    float timeElapsed = 0;                        // seconds the fast roll-in has been decelerating

    // ==== Shooting and matching ====================================================================
    // Fired balls: the flying-ball test, hits and insertion (LevelManagerShoot.cpp).
    void checkFlyingBallUpdate(float dt);
    Ball* checkCollision(Ball* ball);             // the chain ball a flying ball hits now, or null
    Ball* hitAmong(const std::vector<ChainPoint>& points, Ball* ball);
    // Starts the 0.2 s slide of ball into the slot behind (after 0) or ahead of (after 1) target.
    void insertShootingBall(Ball* ball, Ball* target, int after);
    void flyingBallInsertFinishedCallback(engine::Node* ball);
    // Takes fired balls still in flight or sliding in, and the probes of a dye wave or lightning
    // strike, off the board: they end with the level (purge, replay).
    void clearShots();
    // Matching and score.
    int clearCheck(MyNode* node, bool clear);     // size of the run around node; clears 3 or more
    void clearBall(MyNode* first, engine::Array<Ball>* group);
    void showClearBallScore(int amountOfBalls, const engine::Vec2& position);
    static void showClearBallScoreCallback(engine::Node* label);
    // Function balls (LevelManagerFunctionBall.cpp). ball: the fired ball or null; target: the chain
    // ball hit, or the function ball of a cleared run.
    void onFunctionBall(Ball* ball, Ball* target);
    void explodeBallInRange(const engine::Vec2& centre, float explodeRange);
    void exploadeBallWithType(int colour);
    void explodeBallIgnoreType(Ball* ball, int count);
    void dyeBallWithType(float angle, int colour);
    void dyeBallUpdate(float dt);                 // repaints around the probe, every 0.025 s
    void dyeBallFlightUpdate(float dt);           // flies the probe, every frame
    void lightningStrikeBall(float angle);
    void lightningBallUpdate(float dt);
    void generateFunctionBall(int kind);       // turns a random ball (never the front-most) into kind
    // The game scene's display effects, or null when its layer offers none.
    PlayEffects* playEffects() const;
    // Fired balls sliding into a chain, not yet in its list.
    engine::RefPtr<engine::Array<Ball>> slidingBalls{engine::Array<Ball>::create()};
    // Helpers of the above.
    void attractFirstBallOrCheck(DLinkList* chain, bool checkOtherwise);
    void listPushPair(Ball* incoming, Ball* toPush);
    void playClearSound();
    void destroyBall(Ball* b);
    void destroyBalls(const std::vector<Ball*>& victims);
    void endDyeWave(bool recolourLoadedBall);
    void endLightningStrike(bool attract);
    void parkProbe(Ball* probe);
    engine::Vec2 shooterPoint() const;
    // ==== End of shooting and matching ==============================================================

private:
    LevelManager() = default;
    bool init();
    void attachMarker(DLinkList* chain);
    void emitBall(DLinkList* chain, bool fast);
    void drawRunLength(bool simpleOnly);
    void removeBallForGood(Ball* b);
    void clearChains();
    void dropPathHint();
    void dropCave();
    void rollFunctionBall(DLinkList* chain);
    bool finishRun(DLinkList* chain, engine::ParticleSystem* hint, int& counter);
    void pathHintStep(engine::ParticleSystem* hint, engine::Array<CurvePoint>* path, bool withGlow);

    engine::RefPtr<engine::Node> caveNodes_[3];  // this level's cave pictures and effect, on the layer
    float slowDownElapsed_ = 0;                  // seconds of the running slow-down
    int finishFrames_[2] = {-1, -1};             // frames of each chain's finish run; -1 = none

    static LevelManager* s_SharedLevelManager;
};

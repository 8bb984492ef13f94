#pragma once
// The level manager: the singleton that owns the level in play.
//
// It owns the board (layer, chains, shooter, flying balls, ball cache), the level's sampled paths,
// the path-hint emitters and the cave, and the parts of play: chain motion, fired balls, matching
// and function balls. It is the facade the scenes and tests use, and the clock of play: every tick
// of those parts is an interval timer of this object, so pausing it pauses them all. It reports the
// outcome through gameStatus, which the game scene reads every frame.
#include "Classes/chain/Ball.h"
#include "Classes/chain/Board.h"
#include "Classes/chain/ChainMotion.h"
#include "Classes/chain/LevelClock.h"
#include "Classes/powerups/FunctionBalls.h"
#include "Classes/shooting/Matcher.h"
#include "Classes/shooting/ShotResolver.h"
#include "Classes/track/CrossSectionRange.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

#include <cstdint>
#include <string>

class CurvePoint;
class DLinkList;
class Shooter;
struct MyNode;
namespace engine {
class Layer;
class ParticleSystem;
} // namespace engine

class LevelManager : public engine::Ref, public Board, private LevelClock, private ChainMotion::Host {
public:
    // ---- Chain geometry (curve-point indices) ------------------------------------------------------
    static constexpr int kSpacing = ChainMotion::kSpacing;
    static constexpr int kHoleMargin = ChainMotion::kHoleMargin;
    static constexpr float kTickInterval = ChainMotion::kTickInterval;
    static constexpr float kSlowTickInterval = ChainMotion::kSlowTickInterval;
    static constexpr int kBackwardRun = ChainMotion::kBackwardRun;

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
    // Cave pictures of the current theme and the cave particle effect. Levels without a cave
    // placement of their own get theirs at the end of the main path, turned the way the chain runs.
    void initCave();
    void initBall(engine::Layer* layer);         // one chain of one ball on the main path
    void initShooter(engine::Layer* layer);      // made once, kept over replays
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

    // ---- Chain motion (ChainMotion) ----------------------------------------------------------------
    void moveBallFastUpdate(float dt) { motion.moveBallFastUpdate(dt); }
    void moveBallNormalUpdate(float dt) { motion.moveBallNormalUpdate(dt); }
    void doAttractBall(float dt) { motion.doAttractBall(dt); }
    void attractBallUpdate(float dt) { motion.attractBallUpdate(dt); }
    void checkPushCollisionUpdate(float dt) { motion.checkPushCollisionUpdate(dt); }
    void restoreRollingSpeed(float dt) { motion.restoreRollingSpeed(dt); }
    void ballRollingOut(float dt) { motion.ballRollingOut(dt); }

    // ---- Fired balls (ShotResolver) ----------------------------------------------------------------
    void checkFlyingBallUpdate(float dt) { shots.checkFlyingBallUpdate(dt); }
    // Takes fired balls still in flight or sliding in, and the probes of a dye wave or lightning
    // strike, off the board: they end with the level (purge, replay).
    void clearShots();

    // ---- Matching (Matcher) ------------------------------------------------------------------------
    int clearCheck(MyNode* node, bool clear) override { return matcher.clearCheck(node, clear); }

    // ---- Function balls (FunctionBalls) ------------------------------------------------------------
    void dyeBallUpdate(float dt) { functionBalls.dyeBallUpdate(dt); }
    void dyeBallFlightUpdate(float dt) { functionBalls.dyeBallFlightUpdate(dt); }
    void lightningBallUpdate(float dt) { functionBalls.lightningBallUpdate(dt); }
    void generateFunctionBall(int kind) override { functionBalls.generateFunctionBall(kind); }

    // ---- Debug checks ----------------------------------------------------------------------------
    // Every chain sound (see DLinkList::checkInvariants) and no ball in two chains. On a fault
    // returns false and, when fault is given, says what is wrong.
    bool checkChainInvariants(std::string* fault = nullptr) const;
    // Ball places (kSpacing indices each) between the front ball of the chain nearest its hole and
    // that hole, 0 at the hole; a large number when no chain has a ball. `hole`, when given, is set
    // to that chain's hole (its path's last point).
    float ballPlacesToHole(engine::Vec2* hole = nullptr) const;

    // ---- Data (in this order) --------------------------------------------------------------------
    int levelLimit = kPlayableLevels;             // after this level the counter wraps to 1
    engine::ParticleSystem* sunshine = nullptr;   // glow of the path hint, child of the game layer
    unsigned char isGameover = 0;                 // the game scene's own flag
    std::uint32_t levelSeed = 0;                  // what the level's start seeded the game's generator with
    int gameStatus = Playing;
    int previousStatus = Playing;
    unsigned char isFinishing = 0;
    engine::ParticleSystem* emitter = nullptr;        // path hint of the main path, retained
    engine::ParticleSystem* secondEmitter = nullptr;  // path hint of the second path, retained
    engine::Array<CurvePoint>* curvePoints = nullptr;        // main path, retained
    engine::Array<CurvePoint>* secondCurvePoints = nullptr;  // second path (few levels), retained

    // ---- The parts of play, in the order they are built --------------------------------------------
    ChainMotion motion{*this, *this, *this};
    FunctionBalls functionBalls{*this, motion, *this};
    Matcher matcher{*this, motion, functionBalls};
    ShotResolver shots{*this, motion, matcher, functionBalls};

private:
    LevelManager() = default;
    bool init();
    void clearChains();
    void dropPathHint();
    void dropCave();
    bool finishRun(DLinkList* chain, engine::ParticleSystem* hint, int& counter);
    void pathHintStep(engine::ParticleSystem* hint, engine::Array<CurvePoint>* path, bool withGlow);

    // LevelClock: the ticks of the parts of play are this object's timers.
    void schedule(LevelTick tick, float interval, unsigned repeat, float delay) override;
    void unschedule(LevelTick tick) override;
    bool isScheduled(LevelTick tick) const override;
    // ChainMotion::Host.
    void stopShooting() override;
    void chainsCleared() override;
    void chainsInHole() override;
    void ballsReturnedToEmit() override;

    engine::RefPtr<engine::Node> caveNodes_[3];  // this level's cave pictures and effect, on the layer
    int finishFrames_[2] = {-1, -1};             // frames of each chain's finish run; -1 = none

    static LevelManager* s_SharedLevelManager;
};

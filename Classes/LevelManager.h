#pragma once
// The level manager: the singleton that owns the level in play.
//
// This is the track part of it: the level's data and sampled paths, the cross-section table and the
// cave. Chain, shooter and motion join it later.
#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

class CurvePoint;

class LevelManager : public engine::Ref {
public:
    // ---- Singleton -------------------------------------------------------------------------------
    static LevelManager* sharedLevelManager();   // creates and initialises it on first use
    static void purgeLevelManager();             // empties the level's data and destroys the instance
    ~LevelManager() override;

    // ---- Level start -----------------------------------------------------------------------------
    // Applies the current level's row: counts, shooter position, sampled paths, colour-run bounds;
    // last makes sure the cross-section table exists. Safe to run again on a replay.
    void initLevelData();
    void initLevelData(int level);               // the same for an explicit level 1..90
    void initCrossSectionDict();                 // creates the (empty) table once

    // ---- Current level -----------------------------------------------------------------------------
    // Stand-ins for the player profile's currentLevel / currentTheme until it exists.
    int currentLevel = 1;
    int currentTheme = 1;

    // ---- Level data (from the catalogue) -----------------------------------------------------------
    int levelLimit = 48;                          // after this level the counter wraps to 1
    int ballRollingNum = 0;                       // balls still to roll in fast
    int totalBallNum = 0;                         // balls the level emits in all
    int remainBallNum = 0;                        // balls not emitted yet
    engine::Vec2 shooterPosition{440, 460};
    int maxSameColorNum = 4;                      // bounds of a same-colour run of emitted balls
    int minSameColorNum = 1;

    // ---- Paths -------------------------------------------------------------------------------------
    engine::Array<CurvePoint>* curvePoints = nullptr;        // main path, retained
    engine::Array<CurvePoint>* secondCurvePoints = nullptr;  // second path (few levels), retained
    // Level number -> index ranges that pass under a crossing; retained, created by
    // initCrossSectionDict, empty for every level.
    engine::Dictionary* crossSectionDict = nullptr;

private:
    LevelManager() = default;
    bool init();

    static LevelManager* s_SharedLevelManager;
};

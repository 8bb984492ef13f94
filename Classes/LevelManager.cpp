/*
 * Sets up the data of one level in a shared, reference-counted instance. The first access
 * allocates the path arrays; initLevelData then clears the last level's data, copies the counts
 * from the catalogue row, has Bezier fill the arrays with sampled points and sets the colour-run
 * bounds. Purging empties the containers and drops a reference, and the destructor clears the
 * shared pointer so that a later access builds a new instance.
 */
#include "Classes/LevelManager.h"

#include "Classes/Bezier.h"
#include "Classes/CurvePoint.h"
#include "Classes/LevelCatalogue.h"
#include "engine/Log.h"

LevelManager* LevelManager::s_SharedLevelManager = nullptr;

LevelManager* LevelManager::sharedLevelManager()
{
    if (!s_SharedLevelManager) {
        auto* manager = new LevelManager;
        if (!manager->init()) {
            delete manager;
            return nullptr;
        }
        // Stored only after init succeeds, so a failure leaves the pointer null and the next call
        // tries again.
        s_SharedLevelManager = manager;
    }
    return s_SharedLevelManager;
}

bool LevelManager::init()
{
    engine::log("LevelManager INIT*******************************************************");
    curvePoints = engine::Array<CurvePoint>::create();
    curvePoints->retain();
    secondCurvePoints = engine::Array<CurvePoint>::create();
    secondCurvePoints->retain();
    return true;
}

LevelManager::~LevelManager()
{
    engine::log("~LevelManager called");
    if (curvePoints) curvePoints->release();
    if (secondCurvePoints) secondCurvePoints->release();
    if (crossSectionDict) crossSectionDict->release();
    // An instance deleted after a failed init was never stored, so the test keeps it from clearing
    // the pointer.
    if (s_SharedLevelManager == this) s_SharedLevelManager = nullptr;
}

void LevelManager::purgeLevelManager()
{
    LevelManager* manager = s_SharedLevelManager;
    if (!manager) return;
    if (manager->curvePoints) manager->curvePoints->removeAllObjects();
    if (manager->secondCurvePoints) manager->secondCurvePoints->removeAllObjects();
    if (manager->crossSectionDict) manager->crossSectionDict->removeAllObjects();
    manager->release();
}

void LevelManager::initLevelData() { initLevelData(currentLevel); }

void LevelManager::initLevelData(int level)
{
    // Empty first, so that a replay does not pile a second copy of the path onto the first.
    if (curvePoints) curvePoints->removeAllObjects();
    if (secondCurvePoints) secondCurvePoints->removeAllObjects();
    if (crossSectionDict) crossSectionDict->removeAllObjects();

    // A number out of range, such as 0, plays level 1, while currentLevel keeps its value.
    if (level < 1 || level > kLevelCount) {
        engine::log("LevelManager::initLevelData: level %d is outside 1..%d, playing level 1", level, kLevelCount);
        level = 1;
    }
    const LevelRow& row = levelRow(level);
    ballRollingNum = row.ballRollingNum;
    totalBallNum = row.totalBalls;
    remainBallNum = row.totalBalls;
    shooterPosition = row.shooterPosition;

    Bezier::buildPath(row.controlPoints, row.controlPointCount, curvePoints);
    // Without second control points the second array stays empty, as cleared above.
    if (row.secondControlPoints)
        Bezier::buildPath(row.secondControlPoints, row.secondControlPointCount, secondCurvePoints);

    maxSameColorNum = maxSameColorNumForLevel(level);
    minSameColorNum = kMinSameColorNum;
    initCrossSectionDict();
}

void LevelManager::initCrossSectionDict()
{
    if (crossSectionDict) return;
    crossSectionDict = engine::Dictionary::create();
    crossSectionDict->retain();
}

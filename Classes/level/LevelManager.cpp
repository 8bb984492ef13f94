// Level manager: creation, level start, path hint, pause, replay, the end of a level, purge, and the
// level's clock for the parts of play.
#include "Classes/level/LevelManager.h"

#include "Classes/level/ChainTuning.h"

#include "Classes/base/Random.h"

#include "Classes/chain/Ball.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/shooting/Shooter.h"
#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"

#include <set>

using namespace engine;

LevelManager* LevelManager::s_SharedLevelManager = nullptr;

namespace {

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }

// A path-hint emitter counts as running while it emits or any of its particles still lives.
bool hintAlive(const ParticleSystem* p) { return p && !p->isFinished(); }

template <class T>
void releaseAndClear(T*& p)
{
    if (p) p->release();
    p = nullptr;
}

} // namespace

// ---- Singleton ---------------------------------------------------------------------------------

LevelManager* LevelManager::sharedLevelManager()
{
    if (!s_SharedLevelManager) {
        auto* manager = new LevelManager;
        if (!manager->init()) {
            delete manager;
            return nullptr;
        }
        s_SharedLevelManager = manager;
    }
    return s_SharedLevelManager;
}

bool LevelManager::init()
{
    debugLog("LevelManager INIT*******************************************************");
    curvePoints = Array<CurvePoint>::create();
    curvePoints->retain();
    secondCurvePoints = Array<CurvePoint>::create();
    secondCurvePoints->retain();
    isGameover = sharedKivUserDefaultManager()->isLevelEnded ? 1 : 0;
    parkingPosition = Vec2(-1000, -600);
    shooterPosition = Vec2(440, 460);
    cachedBallLimit = 10;
    gameLayer = nullptr;
    shooter = nullptr;
    resetData();
    return true;
}

LevelManager::~LevelManager()
{
    debugLog("~LevelManager called");
    scheduler()->forgetTarget(this);
    releaseAndClear(emitter);
    releaseAndClear(secondEmitter);
    releaseAndClear(curvePoints);
    releaseAndClear(secondCurvePoints);
    if (s_SharedLevelManager == this) s_SharedLevelManager = nullptr;
}

void LevelManager::resetData()
{
    levelLimit = kPlayableLevels;
    motion.resetData();
    matcher.combos = 0;
    gameStatus = Playing;
    isFinishing = 0;
    // The emitters are retained: let go of them rather than only forgetting them.
    releaseAndClear(emitter);
    releaseAndClear(secondEmitter);
    if (shooter) shooter->chainColorsKnown = 0;
}

namespace {

// A ball leaving the level for good: out of its chain and off the board.
void takeOffBoard(Ball* b)
{
    b->list = nullptr;
    b->board = nullptr;
    b->removeFromParentAndCleanup(true);
}

} // namespace

// Takes every chain ball and marker off the layer and frees the chains. Balls being pulled or
// pushed belong to these chains, so those lists go too.
void LevelManager::clearChains()
{
    for (DLinkList* chain : chains->snapshot()) {
        if (!chain->head) continue;
        for (MyNode* n = chain->head->next; n; n = n->next) takeOffBoard(n->ball);
        if (Ball* marker = chain->head->ball) takeOffBoard(marker);
        chain->DestroyDLinkList();
    }
    chains->removeAllObjects();
    motion.forgetChains();
}

void LevelManager::dropPathHint()
{
    if (emitter) emitter->removeFromParentAndCleanup(true);
    if (secondEmitter) secondEmitter->removeFromParentAndCleanup(true);
    if (sunshine) sunshine->removeFromParentAndCleanup(true);
    sunshine = nullptr;
}

void LevelManager::dropCave()
{
    for (RefPtr<Node>& n : caveNodes_) {
        if (n) n->removeFromParentAndCleanup(true);
        n = nullptr;
    }
}

void LevelManager::purgeLevelManager()
{
    LevelManager* lm = s_SharedLevelManager;
    if (!lm) return;
    scheduler()->unscheduleAll(lm);
    lm->clearShots();
    if (Shooter* s = lm->shooter) {
        for (Ball* b : {s->thirdBall, s->nextBall, s->currentBall})
            if (b) takeOffBoard(b);
        s->removeFromParentAndCleanup(true);
    }
    lm->shooter = nullptr;
    lm->dropPathHint();
    lm->clearChains();
    for (Ball* b : lm->cachedBallArray->snapshot()) takeOffBoard(b);
    lm->cachedBallArray->removeAllObjects();
    lm->dropCave();
    lm->curvePoints->removeAllObjects();
    lm->secondCurvePoints->removeAllObjects();
    if (lm->crossSectionDict) lm->crossSectionDict->removeAllObjects();
    lm->release();
}

// ---- Level start -------------------------------------------------------------------------------

void LevelManager::initLevel()
{
    levelSeed = startLevelRandom();  // every draw of the level from here on follows from it
    playSound("sound/ydpathhintsnd.mp3");
    initLevelData();
    initBall(gameLayer);
    initShooter(gameLayer);
    startEmitter();
    initCave();
}

void LevelManager::initLevelData() { initLevelData(sharedKivUserDefaultManager()->currentLevel); }

void LevelManager::initLevelData(int level)
{
    // Empty first, so that a replay does not pile a second copy of the path onto the first.
    if (curvePoints) curvePoints->removeAllObjects();
    if (secondCurvePoints) secondCurvePoints->removeAllObjects();
    if (crossSectionDict) crossSectionDict->removeAllObjects();

    if (!isPlayableLevelNumber(level)) {
        log("LevelManager::initLevelData: level %d is outside 1..%d, playing level 1", level, kLevelCount);
        level = 1;
    }
    playedLevel = level;
    const LevelRow& row = levelRow(level);
    const ChainNumbers numbers = chainNumbers(level, sharedKivUserDefaultManager()->difficulty);
    motion.ballRollingNum = numbers.rollIn;
    motion.totalBallNum = numbers.totalBalls;
    motion.remainBallNum = numbers.totalBalls;
    motion.speed = numbers.speed;
    shooterPosition = row.shooterPosition;

    Bezier::buildPath(row.controlPoints, row.controlPointCount, curvePoints);
    if (row.secondControlPoints)
        Bezier::buildPath(row.secondControlPoints, row.secondControlPointCount, secondCurvePoints);

    motion.maxSameColorNum = numbers.maxSameColorNum;
    motion.minSameColorNum = numbers.minSameColorNum;
    initCrossSectionDict();
    if (row.crossingCount > 0) {
        auto* ranges = Array<CrossSectionRange>::create();
        for (int k = 0; k < row.crossingCount; ++k)
            ranges->addObject(CrossSectionRange::create(float(row.crossings[k].first), float(row.crossings[k].last)));
        crossSectionDict->setObject(ranges, level);
    }
}

void LevelManager::initCave()
{
    if (!gameLayer) return;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    Vec2 end;
    float endAngle = 0;
    if (CurvePoint* last = curvePoints->lastObject()) {
        end = last->position;
        endAngle = last->angle;
    }
    const CavePlacement cave = cavePlacement(profile->currentLevel, end, endAngle);

    struct Picture {
        const char* frame;
        int z;
    };
    // Per theme 1..4: the pictures under (280) and over (320) the balls.
    static const Picture kPictures[4][2] = {
        {{"jkldong1.png", 280}, {"jkldong1_1.png", 320}},
        {{"jkldong2.png", 320}, {nullptr, 0}},
        {{"jkldong3.png", 280}, {nullptr, 0}},
        {{"jkldong4.png", 320}, {nullptr, 0}},
    };
    const int theme = profile->currentTheme;
    // A replay builds the cave again; the old one goes so that the effect is not doubled.
    dropCave();
    std::size_t slot = 0;
    for (int i = 0; theme >= 1 && theme <= 4 && i < 2; ++i) {
        const Picture& p = kPictures[theme - 1][i];
        if (!p.frame) continue;
        Sprite* s = Sprite::createWithSpriteFrameName(p.frame);
        s->setPosition(cave.position);
        s->setRotation(cave.rotation);
        gameLayer->addChild(s, p.z);
        caveNodes_[slot++] = s;
    }
    if (ParticleSystem* ending = ParticleSystem::create("particle/ending.plist")) {
        ending->setScale(0.8f);
        ending->setPosition(cave.position);
        gameLayer->addChild(ending, 280);
        caveNodes_[slot] = ending;
    }
}

void LevelManager::initBall(Layer* layer)
{
    gameLayer = layer;
    DLinkList* chain = DLinkList::create(1);
    if (!chain) return;
    chain->path = curvePoints;
    chains->addObject(chain);
    if (Ball* b = chain->firstBall()) {
        addBall(b, 300);
        if (CurvePoint* p = curvePoints->objectAtIndex(0)) b->setPosition(p->position);
    }
}

void LevelManager::initShooter(Layer* layer)
{
    if (!shooter) {
        shooter = Shooter::create(this);
        if (shooter && layer) layer->addChild(shooter, 303);
    }
    if (shooter) shooter->setPosition(shooterPosition);
}

namespace {

constexpr uint64_t kHintParticleSeed = 0x5EEDu;

ParticleSystem* makeHintEmitter(Array<CurvePoint>* path)
{
    ParticleSystem* p = ParticleSun::create();
    // The level waits for the hint's particles to die (and for the finish run's), so how long they
    // live must not depend on what ran before in the process: a replay has to see the same wait.
    p->setRandomSeed(kHintParticleSeed);
    p->setTexture(TextureCache::getInstance()->addImage("stars.png"));
    p->setPositionType(ParticleSystem::PositionType::Relative);
    if (CurvePoint* start = path->objectAtIndex(0)) p->setPosition(start->position);
    p->setTag(0);  // the tag is the index of the curve point the emitter stands on
    return p;
}

} // namespace

void LevelManager::startEmitter()
{
    if (!emitter) {
        emitter = makeHintEmitter(curvePoints);
        emitter->retain();
        if (gameLayer) gameLayer->addChild(emitter, 300);
        sunshine = ParticleSystem::create("sunshine.plist");
        if (sunshine) {
            sunshine->setPosition(560, 750);
            if (gameLayer) gameLayer->addChild(sunshine, 300);
        }
        scheduler()->scheduleUpdate(this, 0, [this](float dt) { update(dt); });
    } else if (!emitter->isActive()) {
        emitter->resetSystem();
        scheduler()->scheduleUpdate(this, 0, [this](float dt) { update(dt); });
    }
    if (chains->count() >= 2) {
        if (!secondEmitter) {
            secondEmitter = makeHintEmitter(secondCurvePoints);
            ParticleSystem::Config& c = secondEmitter->config();
            c.startColorVar = Color4F(0, 0, 0, 0);
            c.endColorVar = Color4F(0, 0, 0, 0);
            secondEmitter->retain();
            if (gameLayer) gameLayer->addChild(secondEmitter, 300);
        } else if (!secondEmitter->isActive()) {
            secondEmitter->resetSystem();
        }
    }
}

// One frame of an emitter's run along its path, 15 points a frame. At the end it stops emitting
// and starts over from the first point while its last particles fade.
void LevelManager::pathHintStep(ParticleSystem* hint, Array<CurvePoint>* path, bool withGlow)
{
    if (!hint) return;
    const int c = hint->getTag() + 15;
    if (c < int(path->count())) {
        hint->setPosition((*path)[std::size_t(c)]->position);
        hint->setTag(c);
        if (withGlow && sunshine) sunshine->setPosition(hint->getPosition());
        return;
    }
    hint->stopSystem();
    hint->setTag(0);
    if (CurvePoint* start = path->objectAtIndex(0)) hint->setPosition(start->position);
    if (withGlow && sunshine) {
        // The glow is not retained: forget it with its removal, or the next end would remove it again.
        sunshine->removeFromParentAndCleanup(true);
        sunshine = nullptr;
    }
}

void LevelManager::update(float)
{
    if (isFinishing) {
        levelFinishedAnimation();
        return;
    }
    pathHintStep(emitter, curvePoints, true);
    pathHintStep(secondEmitter, secondCurvePoints, false);
    if (hintAlive(emitter) || hintAlive(secondEmitter)) return;
    scheduler()->unscheduleUpdate(this);
    ballRollingIn();
}

void LevelManager::ballRollingIn()
{
    motion.timeElapsed = 0;
    schedule(LevelTick::MoveFast, kTickInterval, kRepeatForever, 0);
    playSound("sound/ydrollinginsnd.mp3");
    schedule(LevelTick::FlyingBalls, kTickInterval, kRepeatForever, 0);
    if (shooter) shooter->canShoot = 1;
}

// ---- Play state --------------------------------------------------------------------------------

void LevelManager::pauseGame()
{
    debugLog("pauseGame called");
    if (gameStatus == Paused) return;
    previousStatus = gameStatus;
    gameStatus = Paused;
    if (shooter) shooter->canShoot = 0;
    scheduler()->pauseTarget(this);
    if (emitter) emitter->stopSystem();
    if (secondEmitter) secondEmitter->stopSystem();
}

void LevelManager::resumeGame()
{
    debugLog("resumeGame called");
    // Only a pause is undone: a resume after the level has ended must not bring the level back.
    if (gameStatus != Paused) return;
    gameStatus = previousStatus;
    scheduler()->resumeTarget(this);
    if (shooter) shooter->canShoot = 1;
}

void LevelManager::replayLevel()
{
    Scheduler* s = scheduler();
    const bool paused = s->isTargetPaused(this);
    s->unscheduleAll(this);
    if (paused) s->resumeTarget(this);  // the new level's ticks must run
    clearShots();
    clearChains();
    motion.remainBallNum = 0;
    dropPathHint();
    motion.restart();
    finishFrames_[0] = finishFrames_[1] = -1;
    resetData();
    initLevel();
}

void LevelManager::gameOver(float)
{
    debugLog("GAMEOVER");
    gameStatus = GameOver;
}

// The marker of a won chain runs into the hole, 10 points a frame, trailed by the chain's emitter;
// every sixth frame is worth 5 balls. False when the chain has no marker to run.
bool LevelManager::finishRun(DLinkList* chain, ParticleSystem* hint, int& counter)
{
    Ball* marker = chain && chain->head ? chain->head->ball : nullptr;
    if (!marker || !chain->path) return false;
    Array<CurvePoint>* path = chain->path;
    if (hint && !hintAlive(hint)) hint->resetSystem();
    const int count = int(path->count());
    const int m = marker->currentPositionInCurve;
    if (m + 10 < count) {
        counter = (counter < 0 ? 0 : counter) + 1;
        const Vec2 at = (*path)[std::size_t(m < 0 ? 0 : m)]->position;
        if (counter % 6 == 0) matcher.showClearBallScore(5, at);
        if (hint) hint->setPosition(at);
        marker->setCurrentPositionInCurve(m + 10);
    } else {
        if (hint) {
            hint->stopSystem();
            hint->setTag(0);
            if (CurvePoint* start = path->objectAtIndex(0)) hint->setPosition(start->position);
        }
        counter = -1;
    }
    return true;
}

void LevelManager::levelFinishedAnimation()
{
    if (chains->count() >= 2) finishRun((*chains)[1], secondEmitter, finishFrames_[1]);
    if (chains->count() >= 1) finishRun((*chains)[0], emitter, finishFrames_[0]);
    if (hintAlive(emitter) || hintAlive(secondEmitter)) return;
    scheduler()->unscheduleUpdate(this);
    levelFinished();
}

void LevelManager::levelFinished()
{
    debugLog("LEVELFINISHED");
    gameStatus = LevelFinished;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    if (profile->currentLevel == kFileLevel) return;  // a level from a file unlocks nothing and has no next
    profile->setLevelUnlocked(profile->currentLevel >= levelLimit ? levelLimit : profile->currentLevel + 1);
    profile->currentLevel += 1;
    if (profile->currentLevel > levelLimit) profile->currentLevel = 1;
}

// ---- The parts of play -------------------------------------------------------------------------

void LevelManager::clearShots()
{
    shots.clearShots();
    functionBalls.endDyeWave(false);
    functionBalls.endLightningStrike(false);
}

namespace {

// The facade's own update function for each tick: the timer keys tests and scenes know.
using TickFn = void (LevelManager::*)(float);
TickFn tickFunction(LevelTick t)
{
    static const TickFn table[] = {
        &LevelManager::moveBallFastUpdate,    &LevelManager::moveBallNormalUpdate,   &LevelManager::doAttractBall,
        &LevelManager::attractBallUpdate,     &LevelManager::checkPushCollisionUpdate, &LevelManager::restoreRollingSpeed,
        &LevelManager::ballRollingOut,        &LevelManager::checkFlyingBallUpdate,  &LevelManager::dyeBallFlightUpdate,
        &LevelManager::dyeBallUpdate,         &LevelManager::lightningBallUpdate,
    };
    static_assert(sizeof table / sizeof table[0] == std::size_t(LevelTick::Lightning) + 1, "one function per tick");
    return table[std::size_t(t)];
}

} // namespace

void LevelManager::schedule(LevelTick tick, float interval, unsigned repeat, float delay)
{
    scheduler()->schedule(this, tickFunction(tick), interval, repeat, delay);
}

void LevelManager::unschedule(LevelTick tick) { scheduler()->unschedule(this, tickFunction(tick)); }

bool LevelManager::isScheduled(LevelTick tick) const { return scheduler()->isScheduled(this, selectorKey(tickFunction(tick))); }

void LevelManager::stopShooting()
{
    if (shooter) shooter->canShoot = 0;
}

void LevelManager::chainsCleared()
{
    // A fired ball still sliding into a chain is a ball of that chain: the finish waits for it.
    // Started under it, the finish ran the marker while the ball landed and lay in the chain,
    // outside the finished level's motion.
    if (isFinishing || !shots.slidingBalls->empty()) return;
    stopShooting();
    isFinishing = 1;
    scheduler()->scheduleUpdate(this, 0, [this](float step) { update(step); });
}

// The colours the shooter gives follow the chain only once every ball is out. Balls that went back
// come out again in colours of the run rule, which the last colour check never saw: until the next
// check the rule is off, as before the last ball first came out, instead of handing out only colours
// that may be gone.
void LevelManager::ballsReturnedToEmit()
{
    if (shooter) shooter->chainColorsKnown = 0;
}

void LevelManager::chainsInHole()
{
    unschedule(LevelTick::FlyingBalls);
    gameOver(0);
}

// ---- Debug checks ------------------------------------------------------------------------------

bool LevelManager::checkChainInvariants(std::string* fault) const
{
    std::set<const Ball*> seen;
    for (std::size_t i = 0; i < chains->count(); ++i) {
        const DLinkList* chain = (*chains)[i];
        auto name = [i] { return "chain " + std::to_string(i) + ": "; };
        for (const MyNode* n = chain->head ? chain->head->next : nullptr; n; n = n->next) {
            if (!seen.insert(n->ball).second) {
                if (fault) *fault = name() + "a ball is in two chains";
                return false;
            }
        }
        std::string why;
        if (!chain->checkInvariants(&why)) {
            if (fault) *fault = name() + why;
            return false;
        }
    }
    return true;
}

float LevelManager::ballPlacesToHole(Vec2* hole) const
{
    float closest = 1e9f;
    if (!chains) return closest;
    for (DLinkList* chain : *chains) {
        const Ball* front = chain->lastBall();
        if (!front || !chain->path || chain->path->count() == 0) continue;
        const int end = int(chain->path->count()) - kHoleMargin;
        const float places = std::max(0.0f, float(end - front->currentPositionInCurve) / float(kSpacing));
        if (places >= closest) continue;
        closest = places;
        if (hole) *hole = chain->path->lastObject()->position;
    }
    return closest;
}

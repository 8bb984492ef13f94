#include "tools/soak/SoakPlay.h"

#include "tools/soak/ScriptedPlayer.h"

#include "Classes/chain/DLinkList.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <filesystem>
#include <memory>

namespace soak {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void step() { engine::Director::getInstance()->step(kFrame); }

// A fresh board: a bare game layer on a running scene, a new level manager with its shooter, the
// level's own tracks and parameters, the generator seeded just before the level starts.
LevelManager* startLevel(int level, long seed)
{
    engine::Scene* scene = engine::Scene::create();
    GameLayer* layer = GameLayer::createEmpty();
    scene->addChild(layer);
    engine::Director::getInstance()->runWithScene(scene);
    step();
    LevelManager* lm = LevelManager::sharedLevelManager();
    lm->gameLayer = layer;
    lm->initShooter(layer);
    lm->curvePoints->removeAllObjects();
    sharedKivUserDefaultManager()->currentLevel = level;
    srand48(seed);
    lm->initLevel();
    return lm;
}

// Every ball that moves along a track belongs to a chain (as one of its balls or its marker). A
// ball's path index changes only through chain motion, so an index that changed between two
// frames on a ball outside every chain is a ball the chains have lost but that still rolls.
class TrackWatch {
public:
    bool check(LevelManager* lm, std::string& fault)
    {
        std::unordered_set<const Ball*> inChains;
        for (DLinkList* chain : *lm->chains) {
            if (!chain->head) continue;
            if (chain->head->ball) inChains.insert(chain->head->ball);
            for (MyNode* n = chain->head->next; n; n = n->next) inChains.insert(n->ball);
        }
        // Balls off the track: a fired ball sliding into its slot takes the slot's index before it
        // joins the chain; a parked ball taken for the shooter or a chain is set back to index 0.
        for (Ball* b : *lm->shots.slidingBalls) inChains.insert(b);
        for (Ball* b : *lm->cachedBallArray) inChains.insert(b);
        for (Ball* b : {lm->shooter->currentBall, lm->shooter->nextBall, lm->shooter->thirdBall}) inChains.insert(b);
        std::unordered_map<const Ball*, int> now;
        for (engine::Node* child : lm->gameLayer->getChildren()) {
            auto* b = dynamic_cast<Ball*>(child);
            if (!b) continue;
            if (inChains.count(b)) continue;
            // Outside the chains on two frames running: a ball cleared or shrunk away leaves in the
            // frame of its last move, a lost one moves on.
            now[b] = b->currentPositionInCurve;
            auto was = last_.find(b);
            if (was == last_.end() || was->second == b->currentPositionInCurve) continue;
            fault = "a ball outside every chain moves on the track, from index " + std::to_string(was->second) +
                    " to " + std::to_string(b->currentPositionInCurve);
            return false;
        }
        last_ = std::move(now);
        return true;
    }

private:
    std::unordered_map<const Ball*, int> last_;
};

void endLevel()
{
    LevelManager::purgeLevelManager();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::instance().drain();
}

} // namespace

void preparePlays(const std::string& dataDir)
{
    namespace fs = std::filesystem;
    engine::setLogQuiet(true);
    fs::create_directories(fs::path(dataDir) / "assets");
    engine::FileUtils::getInstance()->setResourceRoot((fs::path(dataDir) / "assets").string());
    // Every play starts from a first run's profile.
    fs::remove(fs::path(dataDir) / "UserDefault.xml");
    engine::UserDefault::getInstance()->setFilePath((fs::path(dataDir) / "UserDefault.xml").string());
    engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
}

void finishPlays()
{
    engine::Audio::destroyInstance();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    engine::UserDefault::destroyInstance();
}

PlayResult playLevel(int level, long seed, int frameLimit)
{
    PlayResult r;
    LevelManager* lm = startLevel(level, seed);
    ScriptedPlayer player;
    TrackWatch watch;
    for (; r.frames < frameLimit && lm->gameStatus == LevelManager::Playing; ++r.frames) {
        step();
        std::string fault;
        if (!lm->checkChainInvariants(&fault) || !watch.check(lm, fault)) {
            r.outcome = PlayResult::Violation;
            r.fault = "frame " + std::to_string(r.frames) + ": " + fault;
            break;
        }
        if (!lm->isFinishing) player.play();
    }
    if (r.outcome != PlayResult::Violation) {
        if (lm->gameStatus == LevelManager::LevelFinished) r.outcome = PlayResult::Won;
        else if (lm->gameStatus == LevelManager::GameOver) r.outcome = PlayResult::Lost;
        else r.outcome = PlayResult::Unfinished;
    }
    r.shots = player.shots();
    player.reset();
    endLevel();
    return r;
}

const char* outcomeName(PlayResult::Outcome outcome)
{
    switch (outcome) {
    case PlayResult::Won: return "won";
    case PlayResult::Lost: return "lost";
    case PlayResult::Violation: return "violation";
    case PlayResult::Unfinished: return "unfinished";
    }
    return "?";
}

} // namespace soak

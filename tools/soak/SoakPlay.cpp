#include "Classes/base/Random.h"
#include "tools/soak/SoakPlay.h"

#include "Classes/autoplay/HeadlessSession.h"
#include "tools/soak/ScriptedPlayer.h"

#include "Classes/chain/DLinkList.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/track/CurvePoint.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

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
    lm->effects = layer;
    lm->initShooter(layer);
    lm->curvePoints->removeAllObjects();
    sharedKivUserDefaultManager()->currentLevel = level;
    seedRandom(std::uint32_t(seed));
    lm->initLevel();
    return lm;
}

// Every ball that moves along a track belongs to a chain: as one of its balls, as its marker, or as
// a fired ball sliding into it while the level is still played. A ball outside them that changes
// its place on a track between two frames is one the chains have lost but that still rolls.
class TrackWatch {
public:
    bool check(LevelManager* lm, std::string& fault)
    {
        if (lm->isFinishing && !lm->shots.slidingBalls->empty()) {
            fault = "a fired ball slides into a chain after the level's finish began";
            return false;
        }
        std::unordered_set<const Ball*> belongs;
        for (DLinkList* chain : *lm->chains) {
            if (!chain->head) continue;
            if (chain->head->ball) belongs.insert(chain->head->ball);
            for (MyNode* n = chain->head->next; n; n = n->next) belongs.insert(n->ball);
        }
        for (Ball* b : *lm->shots.slidingBalls) belongs.insert(b);
        // Off the tracks: parked balls, the shooter's, balls in flight.
        for (Ball* b : *lm->cachedBallArray) belongs.insert(b);
        for (Ball* b : *lm->flyingBalls) belongs.insert(b);
        for (Ball* b : {lm->shooter->currentBall, lm->shooter->nextBall, lm->shooter->thirdBall}) belongs.insert(b);
        std::unordered_map<const Ball*, Place> now;
        for (engine::Node* child : lm->gameLayer->getChildren()) {
            auto* b = dynamic_cast<Ball*>(child);
            if (!b || belongs.count(b) || !onTrack(lm, b)) continue;
            // Outside on two frames running: a cleared ball leaves in the frame of its last move.
            const Place here{b->currentPositionInCurve, b->getPosition()};
            now[b] = here;
            auto was = last_.find(b);
            if (was == last_.end() || was->second == here) continue;
            fault = "a ball outside every chain moves on the track, from index " + std::to_string(was->second.index) +
                    " to " + std::to_string(here.index);
            return false;
        }
        last_ = std::move(now);
        return true;
    }

private:
    struct Place {
        int index;
        engine::Vec2 at;
        bool operator==(const Place& o) const { return index == o.index && at.x == o.at.x && at.y == o.at.y; }
    };
    // The ball stands on the point of a track its index names.
    static bool onTrack(LevelManager* lm, const Ball* b)
    {
        for (engine::Array<CurvePoint>* path : {lm->curvePoints, lm->secondCurvePoints}) {
            const int i = b->currentPositionInCurve;
            if (!path || i < 0 || i >= int(path->count())) continue;
            const engine::Vec2 d = (*path)[std::size_t(i)]->position - b->getPosition();
            if (std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f) return true;
        }
        return false;
    }
    std::unordered_map<const Ball*, Place> last_;
};

} // namespace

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
    headless::HeadlessSession::endPlay();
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

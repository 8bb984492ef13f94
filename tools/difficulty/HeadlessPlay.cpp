/*
 * Plays one level from start to end with no sound and no waiting, and reports how it went.
 * prepareHeadlessPlay comes first: it quiets log and audio and points the settings at a temporary
 * folder, which endHeadlessPlay removes. playLevelHeadless drops the level manager, director state
 * and profile of the play before, so that plays can follow one another in a process. Its loop
 * moves the computer player and then the director by the same 1/60 s until the profile says the
 * level has ended or the frames run out.
 */
#include "tools/difficulty/HeadlessPlay.h"
#include "Classes/base/Random.h"

#include "Classes/autoplay/ComputerPlayer.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/track/LevelCatalogue.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/UserDefault.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr float kDt = 1.0f / 60;

// Ball places (28 indices each) between the front ball of the nearest chain and the hole.
float ballsToHole(const LevelManager& lm)
{
    // Stays this large when there is no chain or front ball, so the caller's running minimum is
    // unchanged.
    float closest = 1e9f;
    if (!lm.chains) return closest;
    for (DLinkList* chain : *lm.chains) {
        const Ball* front = chain->lastBall();
        if (!front || !chain->path) continue;
        const int hole = int(chain->path->count()) - LevelManager::kHoleMargin;
        // A front ball 280 indices before the hole is 10 places away; one past it counts 0, not
        // less.
        closest = std::min(closest, std::max(0.0f, float(hole - front->currentPositionInCurve) / LevelManager::kSpacing));
    }
    return closest;
}

} // namespace

namespace {
std::string g_settingsDir;  // prepareHeadlessPlay's folder, removed by endHeadlessPlay
} // namespace

void prepareHeadlessPlay()
{
    engine::setLogQuiet(true);
    engine::setDebugLogEnabled(false);
    engine::Audio::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    char dir[] = "/tmp/difficulty-XXXXXX";
    // mkdtemp fills in the X's in place, hence the writable array. On failure g_settingsDir stays
    // empty and the settings path is left as it was.
    if (!mkdtemp(dir)) return;
    g_settingsDir = dir;
    engine::UserDefault::getInstance()->setFilePath(g_settingsDir + "/UserDefault.xml");
}

void endHeadlessPlay()
{
    if (g_settingsDir.empty()) return;
    engine::UserDefault::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(g_settingsDir, ignored);
    g_settingsDir.clear();
}

PlayResult playLevelHeadless(int level, const Skill& skill, unsigned seed, int frameLimit)
{
    PlayResult r;
    r.level = level;
    r.skill = skill.name;
    r.seed = seed;
    engine::Director* director = engine::Director::getInstance();
    // The level manager lets go of the last level's nodes while their scene still holds them.
    LevelManager::purgeLevelManager();
    director->reset();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->soundEffectOn = false;
    profile->musicOn = false;
    // Gives each level and seed its own sequence: seed 3 on level 12 starts from 3012.
    seedRandom(std::uint32_t(long(seed) * 1000 + level));

    engine::Scene* scene = GameLayer::sceneForLevel(level);
    // The reference keeps the layer alive for its score, even if the scene is replaced when the
    // level ends.
    engine::RefPtr<GameLayer> layer(static_cast<GameLayer*>(scene->getChildren()[0]));
    director->runWithScene(scene);
    ComputerPlayer player(skill, seed);
    r.closestBalls = 1e9f;
    for (; r.frames < frameLimit && !profile->isLevelEnded; ++r.frames) {
        LevelManager* lm = LevelManager::sharedLevelManager();
        r.closestBalls = std::min(r.closestBalls, ballsToHole(*lm));
        player.step(*lm, kDt);
        director->step(kDt);
        // Once a fault is noted the check is skipped, so the first one is kept.
        if (profile->isLevelEnded || !r.fault.empty()) continue;
        std::string fault;
        if (!LevelManager::sharedLevelManager()->checkChainInvariants(&fault))
            r.fault = "frame " + std::to_string(r.frames) + ": " + fault;
    }
    r.timedOut = !profile->isLevelEnded;
    r.won = profile->isLevelEnded && profile->currentLevel != level;
    // A lost play counts 0 places left; a won or timed-out one keeps its minimum.
    if (!r.won) r.closestBalls = r.timedOut ? r.closestBalls : 0;
    r.shots = player.shots();
    r.score = layer->currentScore;
    // starsFor counts from 0 here: 0 becomes 1 star, 2 becomes 3, and 3 is held at 3.
    r.stars = r.won ? std::min(3, GameLayer::starsFor(r.score, levelRow(level).totalBalls) + 1) : 0;
    LevelManager::purgeLevelManager();
    layer = nullptr;
    director->reset();
    return r;
}

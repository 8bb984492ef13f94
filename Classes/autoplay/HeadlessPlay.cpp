/*
 * Runs one level from a seeded start to a result: the player moves, the director advances one
 * frame, and the loop repeats until the profile reports an end or the frame limit is reached. The
 * outcome is gathered from the profile, the level manager and the layer, so it has to be read
 * before the closing endPlay() tears the play down.
 */
#include "Classes/autoplay/HeadlessPlay.h"
#include "Classes/base/Random.h"

#include "Classes/autoplay/ComputerPlayer.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/level/LevelStars.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/level/ChainTuning.h"
#include "Classes/track/LevelCatalogue.h"

#include "Classes/autoplay/HeadlessSession.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60;

} // namespace

PlayResult playLevelHeadless(int level, const Skill& skill, unsigned seed, int frameLimit, Difficulty difficulty)
{
    PlayResult r;
    r.level = level;
    r.skill = skill.name;
    r.seed = seed;
    // The level manager lets go of the last level's nodes while their scene still holds them.
    headless::HeadlessSession::endPlay();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Settings and the random seed go in before the scene is built, so whatever it reads or draws
    // while being built already follows them.
    profile->soundEffectOn = false;
    profile->musicOn = false;
    profile->difficulty = difficulty;
    // Seed 3 on level 12 gives 3012; the cast keeps the low 32 bits.
    seedRandom(std::uint32_t(long(seed) * 1000 + level));

    engine::Scene* scene = GameLayer::sceneForLevel(level);
    // Holding a reference keeps the layer alive for its score even if the scene goes first. The
    // unchecked cast relies on the scene's first child being the GameLayer.
    engine::RefPtr<GameLayer> layer(static_cast<GameLayer*>(scene->getChildren()[0]));
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    ComputerPlayer player(skill, seed);
    r.closestBalls = 1e9f;
    for (; r.frames < frameLimit && !profile->isLevelEnded; ++r.frames) {
        LevelManager* lm = LevelManager::sharedLevelManager();
        r.closestBalls = std::min(r.closestBalls, lm->ballPlacesToHole());
        player.step(*lm, kDt);
        director->step(kDt);
        // Skipping the check keeps the first fault, while continue still counts the frame: a level
        // ending in the third pass leaves frames at 3.
        if (profile->isLevelEnded || !r.fault.empty()) continue;
        std::string fault;
        if (!LevelManager::sharedLevelManager()->checkChainInvariants(&fault))
            r.fault = "frame " + std::to_string(r.frames) + ": " + fault;
    }
    r.timedOut = !profile->isLevelEnded;
    // A won level moves the profile on to the next one; a level from a file has no next.
    r.won = profile->isLevelEnded
            && (profile->currentLevel != level || LevelManager::sharedLevelManager()->gameStatus == LevelManager::LevelFinished);
    // A loss means the chain got to the hole, hence 0; a win or a timeout keeps the smallest
    // distance measured.
    if (!r.won) r.closestBalls = r.timedOut ? r.closestBalls : 0;
    r.shots = player.shots();
    r.score = layer->currentScore;
    r.stars = r.won ? starsWon(r.score, chainNumbers(level, difficulty).totalBalls) : 0;
    layer = nullptr;
    headless::HeadlessSession::endPlay();
    return r;
}

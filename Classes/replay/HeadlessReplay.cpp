/*
 * Runs a recorded play without a window and sums up how it ended, down to a hash of the game's
 * state. playReplayHeadless clears what was there, hooks a ReplayPlayer and an EndWatch to the
 * game, then steps the director by one fixed interval until the watch sees the level end or the
 * limit is reached. The resulting ReplayEnd can be written as one line of text and read back for
 * comparison.
 */
#include "Classes/replay/HeadlessReplay.h"

#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/ReplayPlayer.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/shooting/Shooter.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char* resultName(Replay::Result r)
{
    return r == Replay::Result::Won ? "won" : r == Replay::Result::Lost ? "lost" : "unfinished";
}

// Takes the game's state as the level ends, while its level manager still exists.
struct EndWatch : PlayObserver {
    const GameLayer* layer = nullptr;
    bool ended = false, won = false;
    std::uint64_t state = 0;
    void levelStarted(int, std::uint32_t) override {}
    void levelEnded(int, bool w, int) override
    {
        ended = true;
        won = w;
        // layer is null until the scene has been built, so an end before that leaves state at 0.
        if (layer) state = gameStateHash(*layer);
    }
};

void dropLevel()
{
    // The level manager lets go of the level's nodes while their scene still holds them.
    LevelManager::purgeLevelManager();
    engine::Director::getInstance()->reset();
    KivUserDefaultManager::purgeKivUserDefaultManager();
}

} // namespace

std::string ReplayEnd::toText() const
{
    char line[96];
    // The hash is padded to 16 hex digits; the longest line is about 50 characters, well within
    // the buffer.
    std::snprintf(line, sizeof line, "%s %d %u %016" PRIx64, resultName(result), score, frames, state);
    return line;
}

bool ReplayEnd::fromText(const std::string& text, ReplayEnd& out)
{
    char name[16] = {};
    int score = 0;
    unsigned frames = 0;
    std::uint64_t state = 0;
    // The width 15 leaves room in name for the closing zero. All four fields must be read, and out
    // is untouched on failure.
    if (std::sscanf(text.c_str(), "%15s %d %u %" SCNx64, name, &score, &frames, &state) != 4) return false;
    if (std::strcmp(name, "won") == 0) out.result = Replay::Result::Won;
    else if (std::strcmp(name, "lost") == 0) out.result = Replay::Result::Lost;
    else if (std::strcmp(name, "unfinished") == 0) out.result = Replay::Result::Unfinished;
    else return false;
    out.score = score;
    out.frames = frames;
    out.state = state;
    return true;
}

std::uint64_t gameStateHash(const GameLayer& layer)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](long long v) {
        // Feeds the eight bytes in by shifting, lowest first, so the hash does not depend on the
        // machine's byte order.
        for (int k = 0; k < 8; ++k) h = (h ^ ((unsigned long long)v >> (8 * k) & 0xff)) * 1099511628211ull;
    };
    LevelManager* lm = LevelManager::sharedLevelManager();
    for (DLinkList* c : *lm->chains) {
        // A chain without a head ball still adds a value, -7, so an empty chain changes the hash
        // too.
        mix(c->head && c->head->ball ? c->head->ball->currentPositionInCurve : -7);
        if (c->head)
            for (MyNode* n = c->head->next; n; n = n->next) {
                mix(n->ball->currentPositionInCurve);
                // Type 3 with function 2 gives 302.
                mix(n->ball->type * 100 + n->ball->functionType);
            }
    }
    if (Shooter* s = lm->shooter) {
        for (Ball* b : {s->currentBall, s->nextBall, s->thirdBall}) mix(b ? b->type * 100 + b->functionType : -1);
        // The turn is hashed in whole thousandths, so float noise below that rarely shows.
        mix(std::lround(s->getRotation() * 1000));
    }
    mix(long(lm->flyingBalls->count()));
    mix(lm->motion.remainBallNum);
    mix(lm->gameStatus);
    mix(layer.currentScore);
    return h;
}

ReplayEnd playReplayHeadless(const Replay& replay, unsigned frameLimit)
{
    engine::Director* director = engine::Director::getInstance();
    dropLevel();
    // Has to follow dropLevel, which discards the profile this switch is set on.
    sharedKivUserDefaultManager()->soundEffectOn = false;
    ReplayPlayer player(replay);
    player.attach(*director);
    EndWatch watch;
    // The player and the watch are in place before the scene is built, so both are there when the
    // level starts.
    GameLayer::addPlayObserver(&watch);

    engine::Scene* scene = GameLayer::sceneForLevel(replay.level);
    // This reference keeps the layer readable after the loop, whatever becomes of its scene.
    engine::RefPtr<GameLayer> layer(static_cast<GameLayer*>(scene->getChildren()[0]));
    watch.layer = layer.get();
    director->runWithScene(scene);
    const float dt = float(director->getAnimationInterval());
    // Both counts are made signed first, so a start frame ahead of the director's count gives a
    // negative number, not a huge one.
    auto played = [&] { return long(director->getTotalFrames()) - long(player.startFrame()); };
    while (!watch.ended && played() < long(frameLimit)) director->step(dt);
    ReplayEnd end;
    end.frames = unsigned(std::max(0L, played()));
    end.score = layer->currentScore;
    end.result = !watch.ended ? Replay::Result::Unfinished : watch.won ? Replay::Result::Won : Replay::Result::Lost;
    // An unfinished level is still standing here, so it is hashed now, before dropLevel takes it
    // down.
    end.state = watch.ended ? watch.state : gameStateHash(*layer);

    // The watch lives on this stack frame, so the game must let go of its pointer before
    // returning.
    GameLayer::removePlayObserver(&watch);
    player.detach();
    layer = nullptr;
    dropLevel();
    return end;
}

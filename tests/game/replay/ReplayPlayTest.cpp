// Replays played back: a level recorded with its input gives, played again from the file's text, the
// same game state every 60 frames, the same score and ball count, and the same end; also after
// other levels have run in the process, and for the computer player over several levels.
#include "Classes/autoplay/ComputerPlayer.h"
#include "Classes/base/Random.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/replay/HeadlessReplay.h"
#include "Classes/replay/ReplayPlayer.h"
#include "Classes/replay/ReplayRecorder.h"
#include "Classes/shooting/Shooter.h"
#include "game/scenes/GameSceneFixture.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::Vec2;

struct PlayRun {
    std::vector<std::uint64_t> hashes;  // game state every 60 frames
    int score = 0;
    int balls = 0;                      // on the track when the run stopped
    int frames = 0;
    bool ended = false;
};

class ReplayPlayTest : public GameSceneFixture {
protected:
    using Input = std::function<void(int frame)>;

    static int ballsOnTrack()
    {
        int n = 0;
        for (DLinkList* c : *LevelManager::sharedLevelManager()->chains) n += c->GetLength();
        return n;
    }

    // Plays `level` from a fresh game scene, feeding `input` before each frame, until it ends or
    // `limit` frames have run.
    PlayRun play(int level, const Input& input, int limit)
    {
        PlayRun run;
        engine::Director* d = engine::Director::getInstance();
        // The level manager lets go of the last level's nodes while its scene still holds them.
        LevelManager::purgeLevelManager();
        d->reset();
        sharedKivUserDefaultManager()->soundEffectOn = false;
        engine::Scene* s = GameLayer::sceneForLevel(level);
        engine::RefPtr<GameLayer> layer(static_cast<GameLayer*>(s->getChildren()[0]));
        d->runWithScene(s);
        for (; run.frames < limit && !layer->isLevelOver(); ++run.frames) {
            if (run.frames % 60 == 0) run.hashes.push_back(gameStateHash(*layer));
            input(run.frames);
            d->step(kDt);
        }
        run.ended = layer->isLevelOver();
        run.score = layer->currentScore;
        if (!run.ended) run.balls = ballsOnTrack();
        return run;
    }

    // A person's game, scripted: a shot every 40 frames, turning round the board, a swap now and
    // then, and a pause (back key) that is resumed half a second later.
    static Input scripted()
    {
        return [](int frame) {
            engine::InputQueue* q = engine::Director::getInstance()->getInputQueue();
            LevelManager* lm = LevelManager::sharedLevelManager();
            if (frame == 900 || frame == 930) q->backKey();
            if (frame < 200 || frame % 40 != 0 || !lm->shooter) return;
            const Vec2 c = lm->shooter->getPosition();
            const Vec2 at = frame % 400 == 0 ? c : c + Vec2(float(std::cos(frame * 0.37)) * 300, float(std::sin(frame * 0.37)) * 300);
            q->touchBegan(1, at);
            q->touchEnded(1, at);
        };
    }

    static Input none()
    {
        return [](int) {};
    }

    // Records `level` played with `input`, then plays the file's text back (after `between`, which
    // may run other levels), comparing the two runs.
    void recordAndReplay(int level, std::uint32_t seed, const Input& input, int limit, const std::function<void()>& between)
    {
        ReplayRecorder recorder("test");
        recorder.attach(*engine::Director::getInstance());
        setNextLevelSeed(seed);
        const PlayRun recorded = play(level, input, limit);
        const Replay made = recorder.current();
        recorder.detach();
        ASSERT_EQ(made.level, level);
        ASSERT_EQ(made.seed, seed);
        ASSERT_FALSE(made.events.empty());

        between();

        Replay loaded;
        std::string error;
        ASSERT_TRUE(Replay::fromText(made.toText(), loaded, error)) << error;
        seedRandom(999);  // whatever state the generator is left in, the replay brings its own seed
        ReplayPlayer player(loaded);
        player.attach(*engine::Director::getInstance());
        const PlayRun replayed = play(level, none(), limit);
        player.detach();

        ASSERT_EQ(replayed.hashes.size(), recorded.hashes.size());
        for (std::size_t k = 0; k < recorded.hashes.size(); ++k)
            ASSERT_EQ(replayed.hashes[k], recorded.hashes[k]) << "state differs at frame " << 60 * k;
        EXPECT_EQ(replayed.score, recorded.score);
        EXPECT_EQ(replayed.balls, recorded.balls);
        EXPECT_EQ(replayed.frames, recorded.frames);
        EXPECT_EQ(replayed.ended, recorded.ended);
        if (recorded.ended) {
            EXPECT_TRUE(player.matched()) << player.verdict();
        }
    }
};

TEST_F(ReplayPlayTest, aScriptedGameReplaysFrameForFrame)
{
    recordAndReplay(3, 4242, scripted(), 60 * 60, [] {});
}

TEST_F(ReplayPlayTest, aReplayDoesNotDependOnWhatRanBeforeIt)
{
    recordAndReplay(5, 77, scripted(), 60 * 40, [this] {
        play(12, scripted(), 60 * 20);  // other levels, other draws, other particles
        play(1, none(), 60 * 10);
    });
}

TEST_F(ReplayPlayTest, computerPlayerGamesReplayToTheSameEnd)
{
    for (int level : {1, 9, 23}) {
        SCOPED_TRACE(level);
        ComputerPlayer* player = nullptr;
        const Input computer = [&](int) { player->step(*LevelManager::sharedLevelManager(), kDt); };
        ComputerPlayer expert(*skillByName("expert"), unsigned(level));
        player = &expert;
        recordAndReplay(level, std::uint32_t(1000 + level), computer, 60 * 60 * 6, [] {});
    }
}

} // namespace

// Level manager: pause and resume, the finish run, level finished, replay during
// the path hint, purge, and every level played headless with no shooting until the chain is in the
// hole.
#include "game/chain/ChainFixture.h"

#include "Classes/shooting/Shooter.h"
#include "engine/nodes/ParticleSystem.h"

namespace {

class Level : public ChainFixture {
protected:
    void addShooter()
    {
        lm->shooter = Shooter::create(lm);
        layer->addChild(lm->shooter, 303);
    }
};

TEST_F(Level, PauseTwiceResumeOnce)
{
    addShooter();
    useStraightPath(1000);
    DLinkList* chain = makeChain({100});
    lm->motion.totalBallNum = lm->motion.remainBallNum = 50;
    engine::Director::getInstance()->getScheduler()->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    lm->shooter->canShoot = 1;

    lm->resumeGame();  // while playing: nothing changes
    EXPECT_EQ(lm->gameStatus, LevelManager::Playing);

    lm->pauseGame();
    lm->pauseGame();
    EXPECT_EQ(lm->gameStatus, LevelManager::Paused);
    EXPECT_EQ(lm->shooter->canShoot, 0);
    const std::vector<int> held = indices(chain);
    step(20);
    EXPECT_EQ(indices(chain), held) << "no tick runs while paused";

    lm->resumeGame();
    EXPECT_EQ(lm->gameStatus, LevelManager::Playing);
    EXPECT_EQ(lm->shooter->canShoot, 1);
    step(20);
    EXPECT_GT(indices(chain).back(), held.back());
}

TEST_F(Level, ResumeAfterTheEndChangesNothing)
{
    lm->pauseGame();
    lm->gameOver(0);
    lm->resumeGame();
    EXPECT_EQ(lm->gameStatus, LevelManager::GameOver);
}

// A marker 125 points before the end runs on for 12 frames, earns 50 points on the 6th and the
// 12th, stops its emitter on the 13th; when the emitter's particles are gone the level is finished.
TEST_F(Level, FinishRunAwardsFiftyTwice)
{
    addShooter();
    useStraightPath(1000);
    profile->currentLevel = 7;
    DLinkList* chain = makeChain({});
    Ball* marker = addMarker(chain, 1000 - 125);
    lm->motion.totalBallNum = 100;
    lm->motion.remainBallNum = 0;
    lm->emitter = engine::ParticleSun::create();
    lm->emitter->retain();
    layer->addChild(lm->emitter, 300);
    lm->emitter->stopSystem();
    auto* s = engine::Director::getInstance()->getScheduler();
    s->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);

    // the first normal tick finds everything emitted and cleared
    for (int i = 0; i < 4 && !lm->isFinishing; ++i) step();
    ASSERT_EQ(lm->isFinishing, 1);
    EXPECT_EQ(lm->shooter->canShoot, 0);
    std::vector<int> scores;
    int moves = 0;
    for (int frame = 1; frame <= 13; ++frame) {
        const int before = marker->currentPositionInCurve;
        step();
        moves += marker->currentPositionInCurve != before;
        scores.push_back(layer->currentScore);
        if (frame <= 12) {
            EXPECT_TRUE(lm->emitter->isActive()) << "frame " << frame;
        }
    }
    EXPECT_EQ(moves, 12);
    EXPECT_EQ(marker->currentPositionInCurve, 995);
    EXPECT_EQ(scores[4], 0);
    EXPECT_EQ(scores[5], 50);
    EXPECT_EQ(scores[10], 50);
    EXPECT_EQ(scores[11], 100);
    EXPECT_FALSE(lm->emitter->isActive());
    EXPECT_EQ(lm->emitter->getTag(), 0);
    EXPECT_EQ(lm->gameStatus, LevelManager::Playing) << "the sparkles still fade";

    for (int frame = 0; frame < 300 && lm->gameStatus != LevelManager::LevelFinished; ++frame) step();
    EXPECT_EQ(lm->gameStatus, LevelManager::LevelFinished);
    EXPECT_EQ(layer->currentScore, 100);
    EXPECT_EQ(profile->currentLevel, 8);
    EXPECT_EQ(profile->unlockedLevel, 10) << "already unlocked up to 10";
}

// Every ball emitted and cleared before the chain's marker came: the chain still gets one to run
// into the hole, and the level ends (its path hint kept sparkling for ever before).
TEST_F(Level, AChainClearedBeforeItsMarkerCameStillFinishes)
{
    addShooter();
    useStraightPath(1000);
    DLinkList* chain = makeChain({});
    lm->motion.totalBallNum = 100;
    lm->motion.remainBallNum = 0;
    lm->emitter = engine::ParticleSun::create();
    lm->emitter->retain();
    layer->addChild(lm->emitter, 300);
    auto* s = engine::Director::getInstance()->getScheduler();
    s->schedule(lm, &LevelManager::moveBallNormalUpdate, LevelManager::kTickInterval);
    int frames = 0;
    for (; frames < 60 * 60 && lm->gameStatus != LevelManager::LevelFinished; ++frames) step();
    EXPECT_EQ(lm->gameStatus, LevelManager::LevelFinished) << "after " << frames << " frames";
    ASSERT_NE(chain->head->ball, nullptr);
    EXPECT_GE(chain->head->ball->currentPositionInCurve, 1000 - 10);
    EXPECT_GT(layer->currentScore, 0) << "the run scores as any finish run";
}

TEST_F(Level, LevelFinishedAdvancesTheLevel)
{
    const struct {
        int level, unlocked, next;
    } cases[] = {{7, 8, 8}, {47, 48, 48}, {48, 48, 1}, {52, 48, 1}};
    for (const auto& c : cases) {
        profile->currentLevel = c.level;
        profile->unlockedLevel = 1;
        lm->levelFinished();
        EXPECT_EQ(lm->gameStatus, LevelManager::LevelFinished);
        EXPECT_EQ(profile->unlockedLevel, c.unlocked) << "level " << c.level;
        EXPECT_EQ(profile->currentLevel, c.next) << "level " << c.level;
    }
}

// Replaying while the path hint runs starts it again from curve point 0 with new emitters.
TEST_F(Level, ReplayDuringThePathHint)
{
    profile->currentLevel = 1;
    lm->initLevel();
    ASSERT_NE(lm->emitter, nullptr);
    Shooter* shooter = lm->shooter;
    step(4);
    EXPECT_EQ(lm->emitter->getTag(), 60);
    engine::RefPtr<engine::ParticleSystem> old = lm->emitter;
    const engine::Vec2 start = (*lm->curvePoints)[0]->position;
    const std::size_t points = lm->curvePoints->count();

    lm->pauseGame();
    lm->replayLevel();
    EXPECT_NE(lm->emitter, old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(lm->emitter->getTag(), 0);
    EXPECT_EQ(lm->emitter->getPosition(), start);
    EXPECT_EQ(lm->shooter, shooter);
    EXPECT_EQ(lm->gameStatus, LevelManager::Playing);
    EXPECT_EQ(lm->curvePoints->count(), points);
    ASSERT_EQ(lm->chains->count(), 1u);
    EXPECT_EQ((*lm->chains)[0]->GetLength(), 1);
    step();
    EXPECT_EQ(lm->emitter->getTag(), 15) << "the new hint runs, the pause is gone";

    // the hint runs to the end of the path, its sparkles fade, then the chain rolls in
    int frames = 0;
    while (!scheduled(&LevelManager::moveBallFastUpdate) && frames < 2000) {
        step();
        ++frames;
    }
    EXPECT_TRUE(scheduled(&LevelManager::moveBallFastUpdate));
    EXPECT_GE(frames, int(points / 15) - 2);
    EXPECT_EQ(lm->shooter->canShoot, 1);
}

TEST_F(Level, PurgeTakesTheLevelOffTheLayer)
{
    profile->currentLevel = 3;
    lm->initLevel();
    for (int i = 0; i < 600; ++i) step();  // hint, roll-in, some normal motion
    ASSERT_GT((*lm->chains)[0]->GetLength(), 5);
    LevelManager::purgeLevelManager();
    // A new instance may well reuse the old one's address: tell it by its empty board.
    lm = LevelManager::sharedLevelManager();
    EXPECT_TRUE(lm->chains->empty());
    step(10);
    for (engine::Node* n : layer->getChildren())
        EXPECT_EQ(dynamic_cast<Ball*>(n), nullptr) << "a ball stayed on the layer at z " << n->getZOrder();
    // the live-object count is checked by the fixture once the scene is gone
}

// Each level from start to the hole with no shooting: the path hint, the fast roll-in, normal
// motion and the roll-out, with the chain invariants checked on every frame.
class EveryLevel : public ChainFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, RollsIntoTheHole)
{
    const int level = GetParam();
    profile->currentLevel = level;
    profile->currentTheme = level <= 40 ? (level - 1) / 10 + 1 : 4;
    lm->initLevel();
    const double dt = engine::Director::getInstance()->getAnimationInterval();
    long frames = 0;
    std::string fault;
    bool sound = true;
    const long limit = 60L * 60 * 20;  // 20 minutes of play
    while (lm->gameStatus == LevelManager::Playing && frames < limit) {
        step(1, float(dt));
        ++frames;
        if (!lm->checkChainInvariants(&fault)) {
            sound = false;
            break;
        }
    }
    EXPECT_TRUE(sound) << "frame " << frames << ": " << fault;
    EXPECT_EQ(lm->gameStatus, LevelManager::GameOver) << "after " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Levels1To48, EveryLevel, ::testing::Range(1, 49),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

} // namespace

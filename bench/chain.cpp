// Chain motion figures: one normal motion tick of a chain of 50, 150, 300 and 1000 balls (goal for
// 150: under 2.5 us), and a whole level played headless with no shooting, from the path hint to the
// chain in the hole (goal: under 50 ms; also reported as game seconds simulated per second).
//
// Runs without asset files: the ball pictures are tiny in-memory frames, and log output is off.
#include "BenchStage.h"

#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/profile/KivUserDefaultManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Every tick moves the chain one index on; when its front nears the end of the path the chain is put
// back where it started (outside the timing), so any iteration count fits the path.
void BM_NormalTick(benchmark::State& state)
{
    seedRandom(std::uint32_t(7));
    BenchStage stage;
    LevelManager* lm = stage.lm;
    const int balls = int(state.range(0));
    constexpr int kStart = 1000, kRoom = 20000;
    const int count = kStart + balls * BenchStage::kSpacing + kRoom;
    for (int i = 0; i < count; ++i) {
        CurvePoint* p = CurvePoint::create();
        p->position = engine::Vec2(float(i % 1280), float(i / 1280));
        lm->curvePoints->addObject(p);
    }
    DLinkList* chain = stage.addChain(balls, kStart, [](int) { return int(Ball::getRandomBallType()); });
    lm->motion.totalBallNum = balls;
    lm->motion.remainBallNum = 0;  // no emission: the tick is the chain's move
    lm->motion.functionBallCooldown = 1e9f;
    long resets = 0;
    for (auto _ : state) {
        lm->moveBallNormalUpdate(0.025f);
        if (chain->lastBall()->currentPositionInCurve > count - 100) {
            state.PauseTiming();
            int i = 0;
            for (MyNode* n = chain->head->next; n; n = n->next) n->ball->currentPositionInCurve = kStart + BenchStage::kSpacing * i++;
            ++resets;
            state.ResumeTiming();
        }
    }
    if (chain->GetLength() != balls) state.SkipWithError("the chain lost balls");
    state.counters["balls"] = balls;
    state.counters["resets"] = double(resets);
}
BENCHMARK(BM_NormalTick)->Arg(50)->Arg(150)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelNoShooting(benchmark::State& state)
{
    const int level = int(state.range(0));
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seedRandom(std::uint32_t(11));
        auto* stage = new BenchStage;
        sharedKivUserDefaultManager()->currentLevel = level;
        sharedKivUserDefaultManager()->currentTheme = 1;
        state.ResumeTiming();
        stage->lm->initLevel();
        const float dt = float(engine::Director::getInstance()->getAnimationInterval());
        long frames = 0;
        while (stage->lm->gameStatus == LevelManager::Playing && frames < 200000) {
            engine::Director::getInstance()->step(dt);
            ++frames;
        }
        if (stage->lm->gameStatus != LevelManager::GameOver) state.SkipWithError("the level did not end in the hole");
        gameSeconds += double(frames) * dt;
        state.PauseTiming();
        delete stage;
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds / double(state.iterations()));
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelNoShooting)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Shot costs against a long chain: the flying-ball test with 10 balls in flight against a chain of
// 150 (goal: under 10 us a tick) and the match test on a 150-ball chain (goal: under 5 us). The goals
// are for an optimised build (-DCMAKE_BUILD_TYPE=Release).
#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/level/LevelManager.h"

#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kChainBalls = 150;
constexpr int kRowPoints = 600;  // 1200 units a row, rows 60 apart: a snake over the lower board

struct Stage {
    engine::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
    LevelManager* lm = nullptr;
    DLinkList* chain = nullptr;

    // colours(i): colour of the i-th ball from the rear.
    template <class Colours>
    explicit Stage(Colours colours)
    {
        engine::setLogQuiet(true);
        seedRandom(std::uint32_t(3));
        scene = engine::Scene::create();
        layer = GameLayer::create();
        scene->addChild(layer);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(1.0f / 60);
        lm = LevelManager::sharedLevelManager();
        lm->gameLayer = layer;
        const int points = kChainBalls * 28 + 100;
        for (int i = 0; i < points; ++i) {
            const int row = i / kRowPoints, along = i % kRowPoints;
            const float x = row % 2 ? 1240.0f - 2.0f * along : 40.0f + 2.0f * along;
            CurvePoint* p = CurvePoint::create();
            p->position = engine::Vec2(x, 60.0f + 60.0f * row);
            lm->curvePoints->addObject(p);
        }
        chain = DLinkList::create(0);
        chain->path = lm->curvePoints;
        lm->chains->addObject(chain);
        for (int i = 0; i < kChainBalls; ++i) {
            Ball* b = Ball::createWithType(BallType(colours(i)));
            lm->addBall(b, 300);
            chain->AppendNode(b);
            b->setCurrentPositionInCurve(28 * i);
        }
    }
    ~Stage()
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
    }
    MyNode* middle() const
    {
        MyNode* n = chain->head->next;
        for (int i = 0; i < kChainBalls / 2; ++i) n = n->next;
        return n;
    }
};

int mixed(int i) { return Color1 + (i / 2) % 7; }  // pairs of one colour, as a chain mostly is

void BM_FlyingBallTick(benchmark::State& state)
{
    Stage board(mixed);
    // Ten balls in flight above the chain, none of them near it: every chain ball is tested.
    for (int k = 0; k < 10; ++k) {
        Ball* b = Ball::create();
        b->setPosition(100.0f + 100.0f * k, 650.0f);
        board.lm->addBall(b, 300);
        board.lm->flyingBalls->addObject(b);
    }
    for (auto _ : state) board.lm->checkFlyingBallUpdate(0.025f);
    state.counters["balls_in_flight"] = double(board.lm->flyingBalls->count());
}
BENCHMARK(BM_FlyingBallTick)->Unit(benchmark::kMicrosecond);

void BM_ClearCheckMixedChain(benchmark::State& state)
{
    Stage board(mixed);
    MyNode* node = board.middle();
    for (auto _ : state) benchmark::DoNotOptimize(board.lm->clearCheck(node, true));
}
BENCHMARK(BM_ClearCheckMixedChain)->Unit(benchmark::kMicrosecond);

// The worst case: one colour along the whole chain, counted without clearing.
void BM_ClearCheckOneColourChain(benchmark::State& state)
{
    Stage board([](int) { return int(Color3); });
    MyNode* node = board.middle();
    for (auto _ : state) benchmark::DoNotOptimize(board.lm->clearCheck(node, false));
}
BENCHMARK(BM_ClearCheckOneColourChain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

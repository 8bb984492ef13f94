// Shot costs against a long chain: the flying-ball test with 10 balls in flight against a chain of
// 150 (goal: under 10 us a tick) and the match test on a 150-ball chain (goal: under 5 us). The goals
// are for an optimised build (-DCMAKE_BUILD_TYPE=Release).
#include "BenchStage.h"
#include "Classes/base/Random.h"

#include "Classes/chain/Ball.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kChainBalls = 150;
constexpr int kRowPoints = 600;  // 1200 units a row, rows 60 apart: a snake over the lower board

// colours(i): colour of the i-th ball of the chain from the rear.
struct Board : BenchStage {
    template <class Colours>
    explicit Board(Colours colours)
    {
        seedRandom(std::uint32_t(3));
        const int points = kChainBalls * kSpacing + 100;
        for (int i = 0; i < points; ++i) {
            const int row = i / kRowPoints, along = i % kRowPoints;
            const float x = row % 2 ? 1240.0f - 2.0f * along : 40.0f + 2.0f * along;
            CurvePoint* p = CurvePoint::create();
            p->position = engine::Vec2(x, 60.0f + 60.0f * row);
            lm->curvePoints->addObject(p);
        }
        chain = addChain(kChainBalls, 0, colours);
    }
    MyNode* middle() const
    {
        MyNode* n = chain->head->next;
        for (int i = 0; i < kChainBalls / 2; ++i) n = n->next;
        return n;
    }
    DLinkList* chain = nullptr;
};

int mixed(int i) { return Color1 + (i / 2) % 7; }  // pairs of one colour, as a chain mostly is

void BM_FlyingBallTick(benchmark::State& state)
{
    Board board(mixed);
    // Ten balls in flight above the chain, none of them near it: every chain ball is tested.
    constexpr int kInFlight = 10;
    for (int k = 0; k < kInFlight; ++k) {
        Ball* b = Ball::create();
        b->setPosition(100.0f + 100.0f * float(k), 650.0f);
        board.lm->addBall(b, 300);
        board.lm->flyingBalls->addObject(b);
    }
    for (auto _ : state) board.lm->checkFlyingBallUpdate(0.025f);
    const std::size_t left = board.lm->flyingBalls->count();
    if (left != kInFlight) state.SkipWithError("a ball left the flight: the figure is not for ten balls");
    state.counters["balls_in_flight"] = double(left);
}
BENCHMARK(BM_FlyingBallTick)->Unit(benchmark::kMicrosecond);

void BM_ClearCheckMixedChain(benchmark::State& state)
{
    Board board(mixed);
    MyNode* node = board.middle();
    for (auto _ : state) benchmark::DoNotOptimize(board.lm->clearCheck(node, true));
}
BENCHMARK(BM_ClearCheckMixedChain)->Unit(benchmark::kMicrosecond);

// The worst case: one colour along the whole chain, counted without clearing.
void BM_ClearCheckOneColourChain(benchmark::State& state)
{
    Board board([](int) { return int(Color3); });
    MyNode* node = board.middle();
    for (auto _ : state) benchmark::DoNotOptimize(board.lm->clearCheck(node, false));
}
BENCHMARK(BM_ClearCheckOneColourChain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Tearing down a tree of N nodes that each have a per-frame update and a timer scheduled: every node
// leaves the scheduler as it is destroyed. Time per teardown should grow with N, not N squared
// (compare the 1,000 and 10,000 cases: about ten times, not a hundred).
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/nodes/Node.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void BM_TeardownScheduledNodes(benchmark::State& state)
{
    const int count = int(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    Scheduler* scheduler = director->getScheduler();
    for (auto _ : state) {
        state.PauseTiming();
        Node* root = Node::create();
        root->retain();
        for (int i = 0; i < count; ++i) {
            Node* n = Node::create();
            scheduler->scheduleUpdate(n, 0, [](float) {});
            scheduler->schedule(n, "tick", [](float) {}, 0.5f);
            root->addChild(n);
        }
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
        root->release();
    }
    state.SetComplexityN(count);
    director->reset();
}
BENCHMARK(BM_TeardownScheduledNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();

// Tearing down a tree of N nodes that each have a per-frame update and a timer scheduled (and, in
// the second case, an action running): every node leaves the scheduler and the action manager as it
// is destroyed. Time per teardown should grow with N, not N squared (compare the 1,000 and 10,000
// cases: about ten times, not a hundred).
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/stage/Scheduler.h"
#include "engine/nodes/Node.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void BM_TeardownScheduledNodes(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool withActions = state.range(1) != 0;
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
            if (withActions) n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
            root->addChild(n);
        }
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
        root->release();
    }
    director->reset();
}
BENCHMARK(BM_TeardownScheduledNodes)
    ->ArgNames({"nodes", "actions"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

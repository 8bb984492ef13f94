// Cost of a level start's path sampling: the paths of one level, and of all 90 levels in a row.
// Goals on this machine: under 1 ms for any level, under 50 ms for all 90.
#include "Classes/level/LevelManager.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/track/LevelCatalogue.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <benchmark/benchmark.h>

namespace {

// What a level start pays: empty the lists, sample the paths, and later free the old points.
void startLevel(LevelManager* manager, int level)
{
    manager->initLevelData(level);
    benchmark::DoNotOptimize(manager->curvePoints->count());
    engine::AutoreleasePool::instance().drain();
}

void BM_LevelPaths(benchmark::State& state)
{
    engine::setLogQuiet(true);
    LevelManager* manager = LevelManager::sharedLevelManager();
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) startLevel(manager, level);
    state.counters["points"] = static_cast<double>(manager->curvePoints->count() + manager->secondCurvePoints->count());
    LevelManager::purgeLevelManager();
    engine::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_LevelPaths)->DenseRange(1, kLevelCount)->Unit(benchmark::kMicrosecond);

void BM_AllLevelPaths(benchmark::State& state)
{
    engine::setLogQuiet(true);
    LevelManager* manager = LevelManager::sharedLevelManager();
    double points = 0;
    for (auto _ : state) {
        points = 0;
        for (int level = 1; level <= kLevelCount; ++level) {
            startLevel(manager, level);
            points += static_cast<double>(manager->curvePoints->count() + manager->secondCurvePoints->count());
        }
    }
    state.counters["points"] = points;
    LevelManager::purgeLevelManager();
    engine::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_AllLevelPaths)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

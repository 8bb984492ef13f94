// Cost of one editing step on a level being made, with a 60-point path: the point dragged, the paths
// sampled again for the live drawing, the track rules asked where they break them, and the draft judged
// (the level reader's check): what the editor does on every change before it draws. Goal on this
// machine: the whole step within 2 ms, so editing keeps to the frame rate.
#include "Classes/level/LevelDraft.h"
#include "Classes/track/TrackBreaks.h"
#include "engine/base/Ref.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

LevelFile sixtyPoints()
{
    LevelFile level = builtInLevelFile(1);
    level.mainPath.clear();
    // A meander over the board, 60 points.
    for (int i = 0; i < 60; ++i)
        level.mainPath.emplace_back(60.0f + 19.0f * float(i), 300.0f + 200.0f * std::sin(float(i) * 0.35f));
    return level;
}

// What the editor asks on a change: both paths sampled, the rules with the bridges.
void editStep(benchmark::State& state, LevelDraft& draft, int point, engine::Vec2 around)
{
    float y = 0;
    for (auto _ : state) {
        draft.beginDrag(point);
        draft.dragTo(around + engine::Vec2(0, std::fmod(y += 7, 40)));
        draft.endDrag();
        const std::vector<engine::Vec2> curve = sampleTrack(draft.level().mainPath);
        const std::vector<engine::Vec2> second = sampleTrack(draft.level().secondPath);
        std::vector<CrossingRange> bridges;
        for (const LevelFileCrossing& c : draft.level().crossings) bridges.push_back({c.first, c.last});
        benchmark::DoNotOptimize(levelBreaks(curve, second, draft.level().shooter, bridges).size());
        benchmark::DoNotOptimize(draft.playable());
        engine::AutoreleasePool::instance().drain();
    }
}

void BM_EditStep(benchmark::State& state)
{
    LevelDraft draft(sixtyPoints());
    editStep(state, draft, 30, engine::Vec2(630, 300));
}
BENCHMARK(BM_EditStep)->Unit(benchmark::kMicrosecond);

// A built-in level that crosses itself, with its bridge, and a second path of the designer's: the
// crossing and bridge rules and the two paths kept apart are asked too.
void BM_EditStepBridgeAndSecondPath(benchmark::State& state)
{
    int crossing = 1, twoPaths = 1;
    while (crossing < kLevelCount && levelRow(crossing).crossingCount == 0) ++crossing;
    while (twoPaths < kLevelCount && !levelRow(twoPaths).secondControlPoints) ++twoPaths;
    LevelFile level = builtInLevelFile(crossing);
    level.secondPath = builtInLevelFile(twoPaths).secondPath;
    LevelDraft draft(level);
    const int point = int(level.mainPath.size()) / 2;
    editStep(state, draft, point, level.mainPath[std::size_t(point)]);
}
BENCHMARK(BM_EditStepBridgeAndSecondPath)->Unit(benchmark::kMicrosecond);

// Writing and reading back a built-in level file: what saving a draft and listing it costs.
void BM_LevelFileRoundTrip(benchmark::State& state)
{
    const LevelFile level = builtInLevelFile(39);
    for (auto _ : state) {
        LevelFile read;
        std::string error;
        benchmark::DoNotOptimize(readLevelFile(writeLevelFile(level), read, error));
    }
}
BENCHMARK(BM_LevelFileRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

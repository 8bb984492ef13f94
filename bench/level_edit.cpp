// Cost of one editing step on a level being made, with a 60-point path: the point dragged, the path
// sampled again for the live drawing, the track rules asked where it breaks them, and the draft judged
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

void BM_EditStep(benchmark::State& state)
{
    LevelDraft draft(sixtyPoints());
    float y = 0;
    for (auto _ : state) {
        draft.beginDrag(30);
        draft.dragTo(engine::Vec2(630, 300 + std::fmod(y += 7, 200)));
        draft.endDrag();
        const std::vector<engine::Vec2> curve = sampleTrack(draft.points());
        benchmark::DoNotOptimize(trackBreaks(curve, draft.level().shooter).size());
        benchmark::DoNotOptimize(draft.playable());
        engine::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_EditStep)->Unit(benchmark::kMicrosecond);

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

// Headless plays of the computer player, one core: a level played to its end (the difficulty table's
// unit of work), cycling through every level and skill. Reported as plays per second; the table's
// 48 x 3 x 20 plays must take under 2 minutes on all cores, which `difficulty --bench` measures
// (it forks one worker a core and plays the same mix on one and on all of them).
#include "Classes/autoplay/HeadlessPlay.h"
#include "Classes/autoplay/HeadlessSession.h"
#include "Classes/track/LevelCatalogue.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HeadlessPlay(benchmark::State& state)
{
    headless::HeadlessSession session;
    const auto& skills = skillTable();
    int k = 0, frames = 0;
    for (auto _ : state) {
        const int level = k % kPlayableLevels + 1;
        const Skill& skill = skills[std::size_t(k / kPlayableLevels) % skills.size()];
        const PlayResult r = playLevelHeadless(level, skill, unsigned(k % 20 + 1));
        frames += r.frames;
        benchmark::DoNotOptimize(r.score);
        ++k;
    }
    state.counters["plays/s"] = benchmark::Counter(double(k), benchmark::Counter::kIsRate);
    state.counters["game s/s"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    state.counters["table s, 1 core"] = benchmark::Counter(k / (double(kPlayableLevels) * 3 * 20), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessPlay)->Unit(benchmark::kMillisecond)->Iterations(144);

} // namespace

BENCHMARK_MAIN();

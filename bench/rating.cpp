// A whole level rating as the editor runs it on the desktop: the game's program started as two
// worker processes on two cores, the level written to a file for them, the computer player's 40
// plays (32 casual, 8 expert) headless, their lines read without waiting until the last is in.
// Goal: under 5 s of wall time on 2 cores. The process is held to two cores (its workers inherit
// that), whatever the machine has.
#include "platform/desktop/RatingWorkers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sched.h>
#include <thread>

namespace {

// The first two cores this process may use; false when it has fewer.
bool holdToTwoCores()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int c = 0; c < CPU_SETSIZE && taken < 2; ++c)
        if (CPU_ISSET(c, &allowed)) CPU_SET(c, &two), ++taken;
    return taken == 2 && sched_setaffinity(0, sizeof two, &two) == 0;
}

void BM_RateLevel(benchmark::State& state)
{
    if (!holdToTwoCores()) {
        state.SkipWithError("two cores are needed");
        return;
    }
    const LevelFile level = builtInLevelFile(int(state.range(0)));
    int plays = 0;
    for (auto _ : state) {
        std::string why;
        auto run = desktop::RatingWorkers::start(MARBLE_DESKTOP_PROGRAM, level, 2, why);
        if (!run) {
            state.SkipWithError(why.c_str());
            return;
        }
        RatingTally tally;
        for (;;) {
            std::vector<std::string> lines;
            const bool going = run->poll(lines);
            for (const std::string& l : lines) tally.add(l);
            if (!going) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a frame loop would draw meanwhile
        }
        if (!tally.complete()) {
            state.SkipWithError("the workers ended before the last play");
            return;
        }
        plays = tally.playsDone();
    }
    state.counters["plays"] = plays;
}
// A level of the first theme and the last of the fourth: the later ones have the longer plays.
BENCHMARK(BM_RateLevel)->Arg(8)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();

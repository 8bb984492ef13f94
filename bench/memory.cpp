// Peak memory of the game program while it plays a late level: the program is started on the level
// (--level) for a number of frames under the offscreen video driver and the dummy audio driver
// (unless a display or drivers are named), and its peak resident set (the kernel's VmHWM, as
// reported to the parent at exit) is the figure: peak_mb. Goal: under 120 MB for the busiest late
// level, 42. Each figure is one fresh process.
//
// The program runs with the assets of the build tree (when generated) and a throwaway data folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kFrames = 300;  // five seconds of play: the chain rolled in, every picture of the level drawn

// Runs the program on `level`; its peak resident set in kilobytes, or -1 when it did not end well.
long peakKilobytes(int level, const std::string& dataDir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string levelArg = "--level=" + std::to_string(level), frames = "--frames=" + std::to_string(kFrames);
    std::string data = "--data-dir=" + dataDir;
    char* argv[] = {const_cast<char*>(MARBLE_DESKTOP_PROGRAM), levelArg.data(), frames.data(), data.data(),
                    const_cast<char*>("--mute"), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, MARBLE_DESKTOP_PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;  // kilobytes on Linux
}

void BM_PeakMemoryLateLevel(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("MARBLE_ASSETS") && std::filesystem::is_directory(MARBLE_ASSET_DIR))
        setenv("MARBLE_ASSETS", MARBLE_ASSET_DIR, 1);
    char tmpl[] = "/tmp/bench_memory_XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const long kb = peakKilobytes(int(state.range(0)), tmpl);
        if (kb < 0) {
            state.SkipWithError("the program did not run to its last frame");
            break;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_mb"] = double(peak) / 1024.0;
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_PeakMemoryLateLevel)->Arg(42)->Arg(31)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

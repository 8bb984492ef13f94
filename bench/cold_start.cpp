// Cold start of the game program: from starting the process to its first presented frame (the
// "desktop: first frame presented" debug line), under the offscreen video driver and the dummy
// audio driver unless a display or drivers are named. Each repetition starts a fresh process; the
// median of the repetitions is the figure. Goal on the reference machine: under 300 ms.
//
// The program runs with the assets of the build tree (when generated) and a throwaway data folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts the program with stderr on a pipe; returns the seconds until the first-frame line, or a
// negative value when the program ended without showing one.
double timeToFirstFrame(const std::string& dataDir)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string data = "--data-dir=" + dataDir;
    char* argv[] = {const_cast<char*>(MARBLE_DESKTOP_PROGRAM), const_cast<char*>("--frames=2"), data.data(), nullptr};

    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, MARBLE_DESKTOP_PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    double seconds = -1;
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        text.append(buf, std::size_t(n));
        if (text.find("desktop: first frame presented") != std::string::npos) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seconds < 0) std::fprintf(stderr, "cold_start: no first frame; the program said:\n%s\n", text.c_str());
    return seconds;
}

void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("MARBLE_DEBUG_LOG", "1", 1);
    if (!std::getenv("MARBLE_ASSETS") && std::filesystem::is_directory(MARBLE_ASSET_DIR))
        setenv("MARBLE_ASSETS", MARBLE_ASSET_DIR, 1);
    char tmpl[] = "/tmp/bench_cold_start_XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        double s = timeToFirstFrame(tmpl);
        if (s < 0) {
            state.SkipWithError("the program showed no frame");
            break;
        }
        state.SetIterationTime(s);
    }
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_ColdStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

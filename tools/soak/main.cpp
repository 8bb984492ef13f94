// The soak: the scripted player over every level with a new seed per play, on all cores. Each
// worker is a process of its own (the level manager is a singleton) that plays the plays it is
// handed and reports one line per play; this process adds them up. Every fault names its level and seed, so
// `--level L --seed S --plays 1` plays it again.
#include "Classes/autoplay/HeadlessSession.h"
#include "tools/headless/WorkerPool.h"
#include "tools/soak/SoakPlay.h"

#include "Classes/track/LevelCatalogue.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Options {
    int plays = 480;
    int workers = 0;      // 0: one per core
    int frameLimit = 21600; // 6 minutes of play
    long seed = -1;       // -1: from the clock
    int level = 0;        // 0: every level in turn
    bool exactSeed = false; // --seed with --plays 1 and --level: that very seed
};

constexpr int kLevels = kPlayableLevels;

// The seed of play i: one run's plays never share one, and runs with other base seeds differ.
long seedOf(const Options& o, int i)
{
    if (o.exactSeed) return o.seed;
    unsigned long x = (unsigned long)o.seed * 6364136223846793005ul + (unsigned long)i * 1442695040888963407ul;
    x ^= x >> 29;
    return long(x % 100000000ul);
}
int levelOf(const Options& o, int i) { return o.level ? o.level : 1 + i % kLevels; }

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](long lo, long hi, long& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            out = std::strtol(argv[++i], &end, 10);
            return *end == '\0' && out >= lo && out <= hi;
        };
        long v = 0;
        if (a == "--plays" && value(1, 10000000, v)) o.plays = int(v);
        else if (a == "--workers" && value(1, 1024, v)) o.workers = int(v);
        else if (a == "--frames" && value(1, 100000000, v)) o.frameLimit = int(v);
        else if (a == "--seed" && value(0, 0x7fffffff, v)) o.seed = v;
        else if (a == "--level" && value(1, kLevels, v)) o.level = int(v);
        else {
            std::fprintf(stderr,
                         "usage: marble-soak [--plays N] [--workers N] [--frames LIMIT] [--seed S] [--level L]\n"
                         "  plays every level in turn (or only L), a new seed per play; with --level and\n"
                         "  --plays 1, --seed S is the seed itself (to replay a reported play)\n");
            return false;
        }
    }
    if (o.workers == 0) o.workers = headless::coreCount();
    if (o.workers > o.plays) o.workers = o.plays;
    o.exactSeed = o.seed >= 0 && o.plays == 1 && o.level != 0;
    if (o.seed < 0) o.seed = long(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007);
    return true;
}

// One play in a child process of its own, so that every play starts from the same state whatever
// ran before it (a reported level and seed replay exactly) and a crash is reported like a fault.
soak::PlayResult playIsolated(int level, long seed, int frameLimit, headless::HeadlessSession& session)
{
    int fds[2];
    soak::PlayResult r;
    if (pipe(fds) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        session.freshProfile();
        const soak::PlayResult mine = soak::playLevel(level, seed, frameLimit);
        const std::string line = std::string(soak::outcomeName(mine.outcome)) + " " + std::to_string(mine.frames) + " " +
                                 std::to_string(mine.shots) + " " + mine.fault;
        const bool sent = write(fds[1], line.data(), line.size()) == ssize_t(line.size());
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buffer[1024];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    char outcome[32] = "";
    int used = 0;
    if (pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(text.c_str(), "%31s %d %d %n", outcome, &r.frames, &r.shots, &used) >= 3) {
        const std::string what = outcome;
        r.outcome = what == "won" ? soak::PlayResult::Won : what == "lost" ? soak::PlayResult::Lost
                  : what == "violation" ? soak::PlayResult::Violation : soak::PlayResult::Unfinished;
        r.fault = text.substr(std::size_t(used));
    } else {
        r.outcome = soak::PlayResult::Violation;
        r.fault = WIFSIGNALED(status) ? std::string("crashed: ") + strsignal(WTERMSIG(status)) : "the play did not report";
    }
    return r;
}

struct Totals {
    int plays = 0, wins = 0, losses = 0, violations = 0, unfinished = 0;
};

void count(const std::string& line, Totals& t)
{
    int level = 0, frames = 0, shots = 0;
    long seed = 0;
    char outcome[32] = "";
    int used = 0;
    if (std::sscanf(line.c_str(), "%d %ld %31s %d %d %n", &level, &seed, outcome, &frames, &shots, &used) < 5) return;
    ++t.plays;
    const std::string what = outcome;
    if (what == "won") ++t.wins;
    else if (what == "lost") ++t.losses;
    else {
        (what == "violation" ? t.violations : t.unfinished) += 1;
        std::printf("%s: level %d seed %ld after %d frames, %d shots%s%s\n", outcome, level, seed, frames, shots,
                    used ? ": " : "", used ? line.c_str() + used : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) return 2;
    std::printf("soak: %d plays, %d workers, frame limit %d, base seed %ld\n", o.plays, o.workers, o.frameLimit, o.seed);
    std::fflush(stdout);
    std::unique_ptr<headless::HeadlessSession> session;
    headless::WorkerJobs work;
    work.count = std::size_t(o.plays);
    work.setUp = [&] { session = std::make_unique<headless::HeadlessSession>(); };
    work.tearDown = [&] { session.reset(); };
    // "level seed outcome frames shots fault"
    work.play = [&](std::size_t i) {
        const int level = levelOf(o, int(i));
        const long seed = seedOf(o, int(i));
        const soak::PlayResult r = playIsolated(level, seed, o.frameLimit, *session);
        return std::to_string(level) + " " + std::to_string(seed) + " " + soak::outcomeName(r.outcome) + " " +
               std::to_string(r.frames) + " " + std::to_string(r.shots) + " " + r.fault;
    };
    Totals t;
    const bool complete = headless::runOnWorkers(work, o.workers, [&](std::size_t, const std::string& line) { count(line, t); });
    std::printf("plays %d, wins %d, losses %d, violations %d, unfinished %d", t.plays, t.wins, t.losses, t.violations,
                t.unfinished);
    if (t.plays < o.plays || !complete) std::printf(", %d plays missing (a worker crashed)", o.plays - t.plays);
    std::printf("\n");
    return t.violations || t.unfinished || t.plays < o.plays ? 1 : 0;
}

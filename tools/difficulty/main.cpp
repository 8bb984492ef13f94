// difficulty: plays every level with each skill of the computer player over several seeds, headless
// and on all cores (one process per worker: the level manager is a singleton), and writes the table.
//
//   difficulty [--seeds N] [--first-seed N] [--levels A-B] [--skills a,b] [--jobs N] [--md FILE]
//              [--csv FILE] [--plays FILE] [--bench] [--try FILE]
//
// --plays FILE writes one CSV row per play (level, skill, seed, won, ...): the seeds a skill lost.
//
// --try FILE plays one level (--levels L) on the main path whose control points FILE holds ("x y" a
// line) instead of the level's own, and prints only "skill wins plays" lines: the level designer
// judges its candidate paths with it.
//
// Exit status 0 when every play kept the chain invariants, 1 when one broke them, 2 for a bad command
// line.
#include "tools/difficulty/DifficultyTable.h"
#include "tools/difficulty/HeadlessPlay.h"

#include "Classes/track/LevelCatalogue.h"
#include "engine/base/FileAccess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Job {
    int level;
    const Skill* skill;
    unsigned seed;
};

struct Settings {
    int seeds = 20;
    int firstSeed = 1;
    std::string trial;
    int firstLevel = 1, lastLevel = 48;
    std::vector<const Skill*> skills;
    int jobs = 0;  // 0: every core
    std::string md, csv, plays;
    bool bench = false;
};

[[noreturn]] void usage(const std::string& problem)
{
    std::fprintf(stderr, "difficulty: %s\nusage: difficulty [--seeds N] [--levels A-B] [--skills %s,...] [--jobs N] "
                         "[--md FILE] [--csv FILE] [--plays FILE] [--bench]\n",
                 problem.c_str(), skillNames().c_str());
    std::exit(2);
}

int number(const std::string& s, int lo, int hi, const char* what)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < lo || v > hi) usage(std::string(what) + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ": " + s);
    return int(v);
}

Settings parse(int argc, char** argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--seeds") s.seeds = number(value(), 1, 10000, "--seeds");
        else if (a == "--jobs") s.jobs = number(value(), 1, 256, "--jobs");
        else if (a == "--md") s.md = value();
        else if (a == "--csv") s.csv = value();
        else if (a == "--plays") s.plays = value();
        else if (a == "--bench") s.bench = true;
        else if (a == "--first-seed") s.firstSeed = number(value(), 1, 1000000, "--first-seed");
        else if (a == "--try") s.trial = value();
        else if (a == "--levels") {
            const std::string v = value();
            const std::size_t dash = v.find('-');
            s.firstLevel = number(v.substr(0, dash), 1, 48, "--levels");
            s.lastLevel = dash == std::string::npos ? s.firstLevel : number(v.substr(dash + 1), s.firstLevel, 48, "--levels");
        } else if (a == "--skills") {
            std::stringstream list(value());
            for (std::string name; std::getline(list, name, ',');) {
                const Skill* skill = skillByName(name);
                if (!skill) usage("unknown skill '" + name + "' (" + skillNames() + ")");
                s.skills.push_back(skill);
            }
        } else usage("unknown option " + a);
    }
    if (s.skills.empty())
        for (const Skill& k : skillTable()) s.skills.push_back(&k);
    if (!s.trial.empty() && s.firstLevel != s.lastLevel) usage("--try needs one level (--levels L)");
    if (!s.jobs) s.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    return s;
}

std::string encode(const PlayResult& r)
{
    std::string fault = r.fault;
    for (char& c : fault)
        if (c == '\t' || c == '\n') c = ' ';
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d\t%s\t%u\t%d\t%d\t%d\t%d\t%d\t%d\t%.3f\t", r.level, r.skill.c_str(), r.seed, r.won, r.timedOut,
                  r.frames, r.shots, r.score, r.stars, double(r.closestBalls));
    return buf + fault + "\n";
}

bool decode(const std::string& line, PlayResult& r)
{
    std::stringstream in(line);
    std::string f[11];
    for (int k = 0; k < 11; ++k)
        if (!std::getline(in, f[k], '\t') && k < 10) return false;
    r.level = std::atoi(f[0].c_str());
    r.skill = f[1];
    r.seed = unsigned(std::strtoul(f[2].c_str(), nullptr, 10));
    r.won = f[3] == "1";
    r.timedOut = f[4] == "1";
    r.frames = std::atoi(f[5].c_str());
    r.shots = std::atoi(f[6].c_str());
    r.score = std::atoi(f[7].c_str());
    r.stars = std::atoi(f[8].c_str());
    r.closestBalls = float(std::atof(f[9].c_str()));
    r.fault = f[10];
    return true;
}

// A worker reads job numbers, one a line, and answers each with its play's result line.
[[noreturn]] void worker(int in, int out, const std::vector<Job>& jobs)
{
    prepareHeadlessPlay();
    FILE* input = fdopen(in, "r");
    char line[64];
    while (std::fgets(line, sizeof line, input)) {
        const Job& j = jobs[std::size_t(std::atoi(line))];
        const std::string text = encode(playLevelHeadless(j.level, *j.skill, j.seed));
        if (write(out, text.data(), text.size()) != ssize_t(text.size())) break;
    }
    endHeadlessPlay();
    std::_Exit(0);
}

struct Worker {
    pid_t pid;
    int toWorker, fromWorker;
    std::string buffer;
    bool busy = false;
};

// Plays every job on `workers` processes, handing out the next job to whichever finishes first.
DifficultyTable run(const std::vector<Job>& jobs, int workers, bool progress)
{
    std::vector<Worker> pool;
    for (int w = 0; w < workers && w < int(jobs.size()); ++w) {
        int down[2], up[2];
        if (pipe(down) || pipe(up)) {
            std::perror("difficulty: pipe");
            std::exit(1);
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(down[1]);
            close(up[0]);
            for (const Worker& o : pool) {
                close(o.toWorker);
                close(o.fromWorker);
            }
            worker(down[0], up[1], jobs);
        }
        close(down[0]);
        close(up[1]);
        pool.push_back({pid, down[1], up[0], std::string(), false});
    }
    DifficultyTable table;
    std::size_t next = 0, done = 0;
    auto give = [&](Worker& w) {
        if (next >= jobs.size()) {
            if (w.toWorker >= 0) close(w.toWorker);
            w.toWorker = -1;
            w.busy = false;
            return;
        }
        const std::string line = std::to_string(next++) + "\n";
        if (write(w.toWorker, line.data(), line.size()) < 0) std::perror("difficulty: write");
        w.busy = true;
    };
    for (Worker& w : pool) give(w);
    while (done < jobs.size()) {
        std::vector<pollfd> fds;
        for (const Worker& w : pool) fds.push_back({w.fromWorker, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (std::size_t k = 0; k < pool.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = read(pool[k].fromWorker, buf, sizeof buf);
            if (n <= 0) {
                if (pool[k].busy) {
                    std::fprintf(stderr, "difficulty: a worker ended in the middle of a play\n");
                    std::exit(1);
                }
                continue;
            }
            pool[k].buffer.append(buf, std::size_t(n));
            for (std::size_t nl; (nl = pool[k].buffer.find('\n')) != std::string::npos;) {
                PlayResult r;
                if (decode(pool[k].buffer.substr(0, nl), r)) table.add(r);
                pool[k].buffer.erase(0, nl + 1);
                ++done;
                if (progress && done % 100 == 0) std::fprintf(stderr, "difficulty: %zu of %zu plays\n", done, jobs.size());
                give(pool[k]);
            }
        }
    }
    for (Worker& w : pool) {
        if (w.toWorker >= 0) close(w.toWorker);
        close(w.fromWorker);
        waitpid(w.pid, nullptr, 0);
    }
    return table;
}

std::vector<Job> jobsFor(const Settings& s, int seeds)
{
    std::vector<Job> jobs;
    for (int level = s.firstLevel; level <= s.lastLevel; ++level)
        for (const Skill* skill : s.skills)
            for (int seed = s.firstSeed; seed < s.firstSeed + seeds; ++seed) jobs.push_back({level, skill, unsigned(seed)});
    return jobs;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::string error;
    if (engine::writeFileDurably(path, text, error)) return true;
    std::fprintf(stderr, "difficulty: %s\n", error.c_str());
    return false;
}

int bench(const Settings& s)
{
    // The same plays on one worker and on all of them: every level with each skill, two seeds.
    const std::vector<Job> jobs = jobsFor(s, 2);
    auto start = std::chrono::steady_clock::now();
    run(jobs, s.jobs, false);
    const double all = double(jobs.size()) / secondsSince(start);
    std::printf("all %d workers: %.1f plays/s (%zu plays)\n", s.jobs, all, jobs.size());
    std::vector<Job> sample;
    for (std::size_t k = 0; k < jobs.size(); k += 6) sample.push_back(jobs[k]);
    start = std::chrono::steady_clock::now();
    run(sample, 1, false);
    const double one = double(sample.size()) / secondsSince(start);
    std::printf("one worker: %.1f plays/s (%zu plays)\n", one, sample.size());
    const double table = 48.0 * 3 * 20 / all;
    std::printf("the whole table (48 x 3 x 20) at that rate: %.0f s (goal: under 120 s)\n", table);
    return 0;
}

} // namespace

// The trial path's control points, "x y" a line.
bool loadTrial(const Settings& s)
{
    std::string text, why;
    if (engine::readFile(s.trial, engine::FileKind::Level, text, why) != engine::ReadStatus::Ok) {
        std::fprintf(stderr, "difficulty: %s\n", why.c_str());
        return false;
    }
    std::istringstream in(text);
    std::vector<engine::Vec2> points;
    for (float x, y; in >> x >> y;) points.push_back(engine::Vec2(x, y));
    if (points.empty()) {
        std::fprintf(stderr, "difficulty: no control points in %s\n", s.trial.c_str());
        return false;
    }
    return setTrialMainPath(s.firstLevel, points);
}

int main(int argc, char** argv)
{
    const Settings s = parse(argc, argv);
    if (s.bench) return bench(s);
    if (!s.trial.empty()) {
        if (!loadTrial(s)) return 2;
        const DifficultyTable table = run(jobsFor(s, s.seeds), s.jobs, false);
        for (const std::string& name : table.skills()) {
            const CellSummary c = table.summary(s.firstLevel, name);
            std::printf("%s %d %d %d\n", name.c_str(), c.wins, c.plays, c.faults);
        }
        return 0;
    }
    const std::vector<Job> jobs = jobsFor(s, s.seeds);
    const auto start = std::chrono::steady_clock::now();
    const DifficultyTable table = run(jobs, s.jobs, true);
    const double seconds = secondsSince(start);

    char header[512];
    std::snprintf(header, sizeof header,
                  "# Difficulty\n\nLevels %d to %d played headless by the computer player (`tools/difficulty`), %d seeds per "
                  "level and skill. Time to win counts from the level's start, path hint included; closest to the "
                  "hole is the fewest ball places that were left between the front ball and the hole (0 for a lost "
                  "play); stars are the won screen's, 0 for a lost play.\n",
                  s.firstLevel, s.lastLevel, s.seeds);
    std::string skills = "\nThe skills (`Classes/autoplay/Skill.cpp`):\n\n| skill | reaction, s | aim error (sd), degrees | swaps | foresees combos | minds the hole | aims powers | plans two shots | breaks colour locks |\n| --- | :---: | :---: | :---: | :---: | :---: | :---: | :---: | :---: |\n";
    for (const Skill& k : skillTable()) {
        char row[320];
        std::snprintf(row, sizeof row, "| %s | %.2f-%.2f | %.1f | %s | %s | %s | %s | %s | %s |\n", k.name.c_str(), double(k.reactionSeconds),
                      double(k.reactionSeconds + k.reactionSpread), double(k.aimErrorDegrees), k.swaps ? "yes" : "no",
                      k.weighsCombos ? "yes" : "no", k.weighsDanger ? "yes" : "no", k.usesPowers ? "yes" : "no",
                      k.lookahead > 0 ? "yes" : "no", k.breaksColourLocks ? "yes" : "no");
        skills += row;
    }
    const std::string md = table.markdown(header + skills);
    std::fputs(md.c_str(), stdout);
    std::printf("\n%zu plays in %.1f s on %d workers: %.1f plays/s\n", jobs.size(), seconds, s.jobs, double(jobs.size()) / seconds);
    bool ok = true;
    if (!s.md.empty()) ok &= writeFile(s.md, md);
    if (!s.csv.empty()) ok &= writeFile(s.csv, table.csv());
    if (!s.plays.empty()) ok &= writeFile(s.plays, table.playsCsv());
    for (const std::string& f : table.faultLines()) std::fprintf(stderr, "difficulty: chain invariant broken: %s\n", f.c_str());
    return table.faults() ? 1 : ok ? 0 : 1;
}

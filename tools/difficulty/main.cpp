// difficulty: plays every level with each skill of the computer player over several seeds, headless
// and on all cores (one process per worker: the level manager is a singleton), and writes the table.
//
//   difficulty [--seeds N] [--first-seed N] [--levels A-B] [--skills a,b] [--jobs N] [--md FILE]
//              [--csv FILE] [--plays FILE] [--bench] [--try FILE] [--difficulty relaxed|normal|hard|all]
//
// --difficulty plays the chain as tuned for that difficulty (default normal); all plays the three,
// one table each, and prints whether each difficulty's goals are met.
//
// --plays FILE writes one CSV row per play (level, skill, seed, won, ...): the seeds a skill lost.
//
// --try FILE plays one level (--levels L) on the main path whose control points FILE holds ("x y" a
// line) instead of the level's own, with the shooter where a line "shooter x y" places it, and prints
// only "skill wins plays" lines: the level designer judges its candidate paths and places with it.
//
// Exit status 0 when every play kept the chain invariants, 1 when one broke them, 2 for a bad command
// line.
#include "tools/difficulty/DifficultyGoals.h"
#include "tools/difficulty/DifficultyTable.h"
#include "Classes/autoplay/HeadlessPlay.h"
#include "Classes/autoplay/HeadlessSession.h"
#include "tools/headless/WorkerPool.h"

#include "Classes/track/LevelCatalogue.h"
#include "engine/base/FileAccess.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One play to be done. The skill is borrowed from the skill table, which must outlive the job.
struct Job {
    int level;
    const Skill* skill;
    unsigned seed;
    Difficulty difficulty;
};

// The command line after parse, which fills an empty skills or difficulties list and replaces a
// jobs value of 0. Later code relies on that: it calls difficulties.front() without a check.
struct Settings {
    int seeds = 20;
    int firstSeed = 1;
    std::string trial;
    int firstLevel = 1, lastLevel = kPlayableLevels;
    std::vector<const Skill*> skills;
    int jobs = 0;  // 0: every core
    std::string md, csv, plays;
    bool bench = false;
    std::vector<Difficulty> difficulties;
};

// Ends the program with status 2. Being noreturn, it lets callers such as number go on without a
// value to return for bad input.
[[noreturn]] void usage(const std::string& problem)
{
    std::fprintf(stderr, "difficulty: %s\nusage: difficulty [--seeds N] [--levels A-B] [--skills %s,...] [--jobs N] "
                         "[--md FILE] [--csv FILE] [--plays FILE] [--bench] [--difficulty relaxed|normal|hard|all]\n",
                 problem.c_str(), skillNames().c_str());
    std::exit(2);
}

int number(const std::string& s, int lo, int hi, const char* what)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole string must be a number: "12x" leaves end at the x. The empty string needs its own
    // test, since strtol reads it as 0 with end on the terminator. The range is checked while v is
    // still a long, before the cast could cut it; a number too big for long comes back as the
    // largest long and fails here too.
    if (s.empty() || *end || v < lo || v > hi) usage(std::string(what) + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ": " + s);
    return int(v);
}

Settings parse(int argc, char** argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value as an option of its own.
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
        else if (a == "--difficulty") {
            const std::string v = value();
            Difficulty d;
            // A second --difficulty replaces the first, whereas the names of several --skills add
            // up.
            if (v == "all") s.difficulties.assign(std::begin(kDifficulties), std::end(kDifficulties));
            else if (difficultyByName(v, d)) s.difficulties = {d};
            else usage("unknown difficulty '" + v + "' (relaxed, normal, hard or all)");
        }
        else if (a == "--levels") {
            const std::string v = value();
            const std::size_t dash = v.find('-');
            // "5" has no dash, so substr takes it whole and the last level equals the first. "3-7"
            // gives 3 and 7. "7-3" is refused, because the first level is the lower bound for the
            // last.
            s.firstLevel = number(v.substr(0, dash), 1, kPlayableLevels, "--levels");
            s.lastLevel = dash == std::string::npos ? s.firstLevel : number(v.substr(dash + 1), s.firstLevel, kPlayableLevels, "--levels");
        } else if (a == "--skills") {
            std::stringstream list(value());
            for (std::string name; std::getline(list, name, ',');) {
                const Skill* skill = skillByName(name);
                if (!skill) usage("unknown skill '" + name + "' (" + skillNames() + ")");
                s.skills.push_back(skill);
            }
        } else usage("unknown option " + a);
    }
    // Defaults are filled in only after all options are read, so an empty list here means the
    // option was not given.
    if (s.skills.empty())
        for (const Skill& k : skillTable()) s.skills.push_back(&k);
    if (s.difficulties.empty()) s.difficulties = {Difficulty::Normal};
    // The plays file is written once per difficulty to the same path, so with several each would
    // overwrite the one before.
    if (!s.plays.empty() && s.difficulties.size() > 1) usage("--plays needs one difficulty");
    if (!s.trial.empty() && s.firstLevel != s.lastLevel) usage("--try needs one level (--levels L)");
    if (!s.jobs) s.jobs = headless::coreCount();
    return s;
}

// One play as a single line of eleven fields with tabs between them, for decode to read back. The
// order of the fields must be the same in both.
std::string encode(const PlayResult& r)
{
    std::string fault = r.fault;
    // The fault is free text; a tab or newline in it would split the field or the line.
    for (char& c : fault)
        if (c == '\t' || c == '\n') c = ' ';
    char buf[256];
    // Only the short fields go through the fixed buffer. The fault is appended as a string
    // afterwards, so its length does not matter.
    std::snprintf(buf, sizeof buf, "%d\t%s\t%u\t%d\t%d\t%d\t%d\t%d\t%d\t%.3f\t", r.level, r.skill.c_str(), r.seed, r.won, r.timedOut,
                  r.frames, r.shots, r.score, r.stars, double(r.closestBalls));
    return buf + fault;
}

// Reads a line made by encode. False when one of the first ten fields is missing; r is then
// untouched.
bool decode(const std::string& line, PlayResult& r)
{
    std::stringstream in(line);
    std::string f[11];
    // A play without a fault ends in a tab, and getline fails on the empty eleventh field. That is
    // the normal case, so only k below 10 counts as an error.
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

// Plays every job on `workers` processes, handing out the next job to whichever finishes first.
DifficultyTable run(const std::vector<Job>& jobs, int workers, bool progress)
{
    std::unique_ptr<headless::HeadlessSession> session;
    headless::WorkerJobs work;
    work.count = jobs.size();
    work.setUp = [&] { session = std::make_unique<headless::HeadlessSession>(); };
    work.tearDown = [&] { session.reset(); };
    // The result crosses back from a worker process as text, since the table is filled in this
    // one. The frame limit is 36000, ten minutes of play at 60 frames a second.
    work.play = [&](std::size_t k) {
        return encode(playLevelHeadless(jobs[k].level, *jobs[k].skill, jobs[k].seed, 60 * 60 * 10, jobs[k].difficulty));
    };
    DifficultyTable table;
    std::size_t done = 0;
    const bool complete = headless::runOnWorkers(work, workers, [&](std::size_t, const std::string& line) {
        PlayResult r;
        if (decode(line, r)) table.add(r);
        ++done;
        if (progress && done % 100 == 0) std::fprintf(stderr, "difficulty: %zu of %zu plays\n", done, jobs.size());
    });
    // A run that lost plays ends the program here, so no table is written from part of them.
    if (!complete) {
        std::fprintf(stderr, "difficulty: %zu of %zu plays answered\n", done, jobs.size());
        std::exit(1);
    }
    return table;
}

// Jobs in order of level, then skill, then seed. With first seed 5 and 3 seeds, each skill plays
// seeds 5, 6 and 7 on each level.
std::vector<Job> jobsFor(const Settings& s, int seeds, Difficulty difficulty)
{
    std::vector<Job> jobs;
    for (int level = s.firstLevel; level <= s.lastLevel; ++level)
        for (const Skill* skill : s.skills)
            for (int seed = s.firstSeed; seed < s.firstSeed + seeds; ++seed)
                jobs.push_back({level, skill, unsigned(seed), difficulty});
    return jobs;
}

// A table's own headings one level down, under a heading of its difficulty.
std::string section(Difficulty d, const std::string& md)
{
    std::string out = std::string("\n## ") + (d == Difficulty::Relaxed ? "Relaxed" : d == Difficulty::Hard ? "Hard" : "Normal") + "\n";
    std::string body = md;
    // The match is four characters long and its replacement five, so the search goes on behind the
    // new heading. Only second-level headings that follow a newline are changed; "# " and "### "
    // do not match.
    for (std::size_t at = 0; (at = body.find("\n## ", at)) != std::string::npos; at += 5) body.replace(at, 4, "\n### ");
    return out + body;
}

// The steady clock does not jump when the system time is set, so the rates stay meaningful.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reports a failure on stderr and leaves it to the caller whether the exit status changes.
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
    const std::vector<Job> jobs = jobsFor(s, 2, s.difficulties.front());
    auto start = std::chrono::steady_clock::now();
    run(jobs, s.jobs, false);
    const double all = double(jobs.size()) / secondsSince(start);
    std::printf("all %d workers: %.1f plays/s (%zu plays)\n", s.jobs, all, jobs.size());
    std::vector<Job> sample;
    // The single worker plays every sixth job to keep the run short; its rate is taken from its
    // own number of plays.
    for (std::size_t k = 0; k < jobs.size(); k += 6) sample.push_back(jobs[k]);
    start = std::chrono::steady_clock::now();
    run(sample, 1, false);
    const double one = double(sample.size()) / secondsSince(start);
    std::printf("one worker: %.1f plays/s (%zu plays)\n", one, sample.size());
    // Always the full table at 20 seeds and 3 skills, whatever options were given: 48 levels make
    // 2880 plays, so 30 plays a second would need 96 s.
    const double table = double(kPlayableLevels) * 3 * 20 / all;
    std::printf("the whole table (48 x 3 x 20) at that rate: %.0f s (goal: under 120 s)\n", table);
    return 0;
}

} // namespace

// The trial path's control points, "x y" a line, and the trial shooter's place on a line
// "shooter x y"; either may be left out.
bool loadTrial(const Settings& s)
{
    std::string text, why;
    if (engine::readFile(s.trial, engine::FileKind::Level, text, why) != engine::ReadStatus::Ok) {
        std::fprintf(stderr, "difficulty: %s\n", why.c_str());
        return false;
    }
    std::istringstream in(text);
    std::vector<engine::Vec2> points;
    bool shooter = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        float x = 0, y = 0;
        const bool isShooter = first == "shooter";
        // Reading the first word has already used up x on a plain line, so the numbers are read
        // afresh: from the line's start, or from behind the seven letters of "shooter".
        std::istringstream numbers(isShooter ? line.substr(line.find("shooter") + 7) : line);
        if (!(numbers >> x >> y)) {
            std::fprintf(stderr, "difficulty: %s: cannot read \"%s\"\n", s.trial.c_str(), line.c_str());
            return false;
        }
        if (isShooter) {
            // The shooter is placed as soon as its line is read, the path only after the last
            // line. A later bad line still returns false, and main then exits before any play.
            if (!setTrialShooter(s.firstLevel, engine::Vec2(x, y))) return false;
            shooter = true;
        } else {
            points.push_back(engine::Vec2(x, y));
        }
    }
    if (points.empty() && !shooter) {
        std::fprintf(stderr, "difficulty: no control points or shooter in %s\n", s.trial.c_str());
        return false;
    }
    // With a shooter line alone the level keeps its own path.
    return points.empty() || setTrialMainPath(s.firstLevel, points);
}

int main(int argc, char** argv)
{
    const Settings s = parse(argc, argv);
    if (s.bench) return bench(s);
    if (!s.trial.empty()) {
        // The trial has to be set before run starts the plays. Only the first difficulty is
        // played, even with --difficulty all.
        if (!loadTrial(s)) return 2;
        const DifficultyTable table = run(jobsFor(s, s.seeds, s.difficulties.front()), s.jobs, false);
        for (const std::string& name : table.skills()) {
            const CellSummary c = table.summary(s.firstLevel, name);
            // Faults are the fourth number on the line; the exit status stays 0 whether or not
            // there were any.
            std::printf("%s %d %d %d\n", name.c_str(), c.wins, c.plays, c.faults);
        }
        return 0;
    }
    char header[640];
    // snprintf cuts what does not fit, so a longer text needs a larger buffer. The same goes for
    // the rows below.
    std::snprintf(header, sizeof header,
                  "# Difficulty\n\nLevels %d to %d played headless by the computer player (`tools/difficulty`), %d seeds per "
                  "level and skill. Time to win counts from the level's start, path hint included; closest to the "
                  "hole is the fewest ball places that were left between the front ball and the hole (0 for a lost "
                  "play); stars are the won screen's, 0 for a lost play. Relaxed and Hard tune the chain's numbers "
                  "(`Classes/level/ChainTuning.cpp`); Normal is the level table's.\n",
                  s.firstLevel, s.lastLevel, s.seeds);
    std::string skills = "\nThe skills (`Classes/autoplay/Skill.cpp`):\n\n| skill | reaction, s | aim error (sd), degrees | swaps | foresees combos | minds the hole | aims powers | plans two shots | breaks colour locks |\n| --- | :---: | :---: | :---: | :---: | :---: | :---: | :---: | :---: |\n";
    for (const Skill& k : skillTable()) {
        char row[320];
        // The reaction column runs from the base to base plus spread: 0.30 with a spread of 0.20
        // prints as 0.30-0.50.
        std::snprintf(row, sizeof row, "| %s | %.2f-%.2f | %.1f | %s | %s | %s | %s | %s | %s |\n", k.name.c_str(), double(k.reactionSeconds),
                      double(k.reactionSeconds + k.reactionSpread), double(k.aimErrorDegrees), k.swaps ? "yes" : "no",
                      k.weighsCombos ? "yes" : "no", k.weighsDanger ? "yes" : "no", k.usesPowers ? "yes" : "no",
                      k.lookahead > 0 ? "yes" : "no", k.breaksColourLocks ? "yes" : "no");
        skills += row;
    }
    std::map<Difficulty, DifficultyTable> tables;
    std::string md = header + skills, csv;
    int faults = 0;
    for (Difficulty d : s.difficulties) {
        const std::vector<Job> jobs = jobsFor(s, s.seeds, d);
        const auto start = std::chrono::steady_clock::now();
        // The table is kept in the map for checkGoals, which compares them after the loop. The
        // reference stays valid, as a map does not move its entries.
        const DifficultyTable& table = tables[d] = run(jobs, s.jobs, true);
        const double seconds = secondsSince(start);
        const std::string one = table.markdown("");
        // A lone Normal table keeps its own heading levels; any other choice puts each table under
        // a heading naming its difficulty.
        md += s.difficulties.size() == 1 && d == Difficulty::Normal ? one : section(d, one);
        std::string rows = table.csv();
        if (s.difficulties.size() > 1) {
            // One CSV for all: the difficulty as a first column.
            std::string tagged;
            std::stringstream in(rows);
            bool first = true;
            for (std::string line; std::getline(in, line); first = false)
                tagged += (first ? std::string("difficulty") : std::string(difficultyName(d))) + "," + line + "\n";
            // The first difficulty brings the column names; for the later ones everything up to
            // the first newline is dropped, so that the joined file has one header row.
            rows = csv.empty() ? tagged : tagged.substr(tagged.find('\n') + 1);
        }
        csv += rows;
        std::fprintf(stderr, "difficulty: %s: %zu plays in %.1f s on %d workers: %.1f plays/s\n", difficultyName(d), jobs.size(),
                     seconds, s.jobs, double(jobs.size()) / seconds);
        if (!s.plays.empty()) writeFile(s.plays, table.playsCsv());
        for (const std::string& f : table.faultLines())
            std::fprintf(stderr, "difficulty: %s: chain invariant broken: %s\n", difficultyName(d), f.c_str());
        faults += table.faults();
    }
    const std::string goals = goalLines(checkGoals(tables));
    md += "\n## Goals\n\n";
    std::stringstream goalText(goals);
    for (std::string line; std::getline(goalText, line);) md += "- " + line + "\n";
    // The count comes first because operator[] would add an empty Normal table when that
    // difficulty was not played.
    if (tables.count(Difficulty::Normal)) md += "\nThe level curve, at Normal:\n\n" + tables[Difficulty::Normal].curveGoals();
    // The Markdown goes to stdout and the goals also to stderr, so they still show when the output
    // is redirected to a file.
    std::fputs(md.c_str(), stdout);
    std::fputs(("\n" + goals).c_str(), stderr);
    bool ok = true;
    // Both files are tried even if the first fails. Either failure gives status 1, as does any
    // broken invariant.
    if (!s.md.empty()) ok &= writeFile(s.md, md);
    if (!s.csv.empty()) ok &= writeFile(s.csv, csv);
    return faults ? 1 : ok ? 0 : 1;
}

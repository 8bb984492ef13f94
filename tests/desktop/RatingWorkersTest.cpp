// A level rating on the desktop: the real program started as worker processes, their lines read
// without waiting, every worker gone (reaped, no process left) once the rating ends or is stopped,
// and the worker's own command line.
#include "platform/desktop/Options.h"
#include "platform/desktop/RatingWorkers.h"
#include "Classes/scenes/RatingPanel.h"

#include "ChildProcess.h"
#include "engine/base/FileAccess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using desktop::RatingWorkers;

// Signal 0 delivers nothing and only asks whether the pid exists. A dead child nobody has waited
// for still exists to kill(), so ESRCH means reaped as well as ended.
bool processGone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }

// Gone or dead: a process whose parent went is reaped by whoever adopts it, maybe not at once.
bool processEnded(pid_t pid)
{
    // A process that has ended and been reaped has no /proc entry, so a file that cannot be read
    // counts as ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The program's name stands in parentheses and may itself hold spaces or a ')', so the search
    // runs from the end. In "7 (a b) Z 1" the last ')' is at 6 and the state letter at 8. Z is
    // dead but not yet reaped, X is dead.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

TEST(RatingWorkers, ARatingRunsToItsEndInWorkerProcessesOfTheGame)
{
    std::string why;
    auto run = RatingWorkers::start(MARBLE_DESKTOP_PROGRAM, builtInLevelFile(8), 2, why);
    ASSERT_NE(run, nullptr) << why;
    // Copied while the workers run, because the rating's own list is empty once it has ended and
    // the pids are still needed for the last check.
    const std::vector<pid_t> pids = run->runningWorkers();
    ASSERT_EQ(pids.size(), 2u);
    const std::string folder = run->levelFolder();
    ASSERT_TRUE(std::filesystem::exists(folder + "/level.level"));
    RatingTally tally;
    std::vector<std::string> others;
    // Turns a rating that hangs into a failed test. The steady clock is not moved by changes to
    // the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool going = true;
    while (going && std::chrono::steady_clock::now() < deadline) {
        std::vector<std::string> lines;
        going = run->poll(lines);
        // Each line goes to the tally first. What it does not take is kept, so stray worker output
        // fails the test further down.
        for (const std::string& l : lines)
            if (!tally.add(l)) others.push_back(l);
        if (going) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(going) << "the workers did not end";
    EXPECT_TRUE(tally.complete()) << tally.playsDone() << " plays in";
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(others.empty()) << others.front();
    EXPECT_EQ(tally.result().expertWins, kRatingExpertPlays);
    EXPECT_TRUE(run->runningWorkers().empty());
    // A worker that ended but was not waited for would still be found here, so this checks the
    // reaping too.
    for (pid_t pid : pids) EXPECT_TRUE(processGone(pid)) << pid;
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the level's file goes with the rating";
}

TEST(RatingWorkers, StoppingOrDroppingARatingLeavesNoProcessBehind)
{
    // Both ways out must clean up alike: first an explicit cancel(), then simply destroying the
    // object.
    for (bool drop : {false, true}) {
        std::string why;
        auto run = RatingWorkers::start(MARBLE_DESKTOP_PROGRAM, builtInLevelFile(20), 3, why);
        ASSERT_NE(run, nullptr) << why;
        const std::vector<pid_t> pids = run->runningWorkers();
        const std::string folder = run->levelFolder();
        ASSERT_EQ(pids.size(), 3u);
        // Without this, workers that died at once would let the later checks pass without anything
        // having been stopped.
        for (pid_t pid : pids) ASSERT_FALSE(processGone(pid)) << "a worker that has just started";
        if (drop) {
            run.reset();
        } else {
            run->cancel();
            EXPECT_TRUE(run->runningWorkers().empty());
            std::vector<std::string> lines;
            EXPECT_FALSE(run->poll(lines)) << "nothing runs after a stop";
        }
        // There is no waiting loop here on purpose: the workers must already be reaped when
        // cancel() or the destructor returns.
        for (pid_t pid : pids) EXPECT_TRUE(processGone(pid)) << "worker " << pid << (drop ? " (dropped)" : " (stopped)");
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

// A forked child plays the part of the game: it starts a rating, passes the worker pids back
// through a pipe and exits at once. The test then watches those pids, which are not its own
// children, so it cannot reap them itself and accepts a dead process as ended.
TEST(RatingWorkers, WorkersDieWithTheGameThatStartedThem)
{
    // A game that ends without a word (killed, crashed) in the middle of a rating.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        close(fds[0]);
        std::string why;
        auto run = RatingWorkers::start(MARBLE_DESKTOP_PROGRAM, builtInLevelFile(40), 2, why);
        // A failed start gives an empty list, which makes the exit code below 1.
        std::vector<pid_t> pids = run ? run->runningWorkers() : std::vector<pid_t>{};
        const ssize_t n = write(fds[1], pids.data(), pids.size() * sizeof(pid_t));
        // _exit runs no destructors, so the rating gets no chance to stop its workers, just as in
        // a crash. It also keeps the child from carrying on with the rest of the test program.
        _exit(n == ssize_t(pids.size() * sizeof(pid_t)) && !pids.empty() ? 0 : 1);
    }
    // While the parent held its own write end open, read() would wait for ever if the child exited
    // without writing.
    close(fds[1]);
    std::vector<pid_t> pids(2);
    const ssize_t n = read(fds[0], pids.data(), pids.size() * sizeof(pid_t));
    close(fds[0]);
    int status = 0;
    // The exit code is checked before the pids are used, so a failed start is not mistaken for
    // workers that ended.
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(n, ssize_t(pids.size() * sizeof(pid_t)));
    // Far sooner than their share of the plays would take them (most of a second even here).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    // Both workers share the one deadline; the second does not get a fresh 250 ms.
    for (pid_t pid : pids) {
        while (!processEnded(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(processEnded(pid)) << "worker " << pid << " outlived its game";
    }
}

TEST(RatingWorkers, AProgramThatCannotStartIsSaid)
{
    std::string why;
    auto run = RatingWorkers::start("/nonexistent/marble-chain", builtInLevelFile(8), 2, why);
    EXPECT_EQ(run, nullptr);
    EXPECT_NE(why.find("/nonexistent/marble-chain"), std::string::npos) << why;
}

TEST(RatingWorkers, AWorkerRefusesADamagedLevelFileWithoutPlaying)
{
    char tmpl[] = "/tmp/rating_worker_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string file = std::string(tmpl) + "/cut.level";
    // Half of a valid file: it exists and opens, so the refusal has to come from its contents.
    std::string text = writeLevelFile(builtInLevelFile(8));
    text.resize(text.size() / 2);
    std::string error;
    ASSERT_TRUE(engine::writeFileDurably(file, text, error)) << error;
    const auto r = desktoptest::runCommand(desktoptest::shellWord(MARBLE_DESKTOP_PROGRAM) + " --rate-level " +
                                           desktoptest::shellWord(file) + " --rate-part 0/2");
    EXPECT_EQ(r.code, desktop::kExitUsage);
    EXPECT_NE(r.output.find("cut.level"), std::string::npos) << r.output;
    // A refusal after some plays would leave their lines in the output, so none may be there.
    EXPECT_EQ(r.output.find("play "), std::string::npos) << r.output;
    std::filesystem::remove_all(tmpl);
}

// The whole way in the real program's window, as a player goes: Make, a level drawn point by point,
// Rate it; the verdict comes (the debug line); then a second rating left under way by the back key,
// none of its workers left once that is said.
TEST(RatingWorkers, InTheGamesWindowALevelDrawnIsRatedAndLeavingStopsTheWorkers)
{
    if (desktoptest::runCommand("command -v xvfb-run && command -v xdotool").code != 0)
        GTEST_SKIP() << "needs xvfb-run and xdotool (apt-get install xvfb xdotool)";
    char tmpl[] = "/tmp/rating_window_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string data = std::string(tmpl) + "/data", log = std::string(tmpl) + "/log";
    // A level the track rules take, round the editor's shooter (640, 330), clear of the tool column.
    const int path[][2] = {{40, 560},  {170, 560}, {300, 560},  {430, 560},  {560, 560}, {690, 560}, {820, 560},
                           {950, 560}, {1080, 560}, {1080, 445}, {1080, 330}, {1080, 215}, {1080, 100}, {943, 100},
                           {806, 100}, {669, 100}, {531, 100},  {394, 100},  {257, 100}, {120, 100}, {120, 230},
                           {120, 360}, {120, 490}, {247, 490},  {373, 490},  {500, 490}, {627, 490}, {753, 490},
                           {880, 490}};
    // Design units (origin bottom-left) to the 1280 x 720 window's.
    const auto click = [](int x, int y) {
        // y is flipped because the window counts from the top: click(1225, 515) lands at 1225,
        // 205. $w is expanded by the shell, so the script must have found the window before any
        // click.
        return "xdotool mousemove --window $w " + std::to_string(x) + " " + std::to_string(720 - y) + " click 1; sleep 0.1; ";
    };
    // Looks about 300 times, 0.1 s apart, then goes on even if the text never came. The checks on
    // the log at the end catch that.
    const auto waitFor = [&log](const std::string& text) {
        return "for i in $(seq 300); do grep -q '" + text + "' '" + log + "' && break; sleep 0.1; done; ";
    };
    // The game runs in the background with its pid in $game and its output in the log. The window
    // is resized to 1280 x 720 before the first click, since the click positions hold only at that
    // size.
    std::string script = "MARBLE_DEBUG_LOG=1 '" MARBLE_DESKTOP_PROGRAM "' --mute --windowed --data-dir '" + data + "' > '" +
                         log + "' 2>&1 & game=$!; " +
                         "for i in $(seq 300); do w=$(xdotool search --name 'Marble Chain' | head -1); [ -n \"$w\" ] && break; "
                         "sleep 0.1; done; sleep 2; xdotool windowsize $w 1280 720; sleep 1; " +
                         click(1225, 515) + "sleep 1.5; ";
    for (const auto& p : path) script += click(p[0], p[1]);
    const std::string rateIt = click(int(RatingPanel::kButtonAt.x), int(RatingPanel::kButtonAt.y));
    // The last "workers started on" line names the second rating's level file. Cutting off the
    // text before the path and the file name leaves its folder, and pgrep -f looks for that folder
    // in the command lines of running processes.
    script += rateIt + waitFor("rating: casual wins") + rateIt + waitFor("workers started on") +
              "xdotool key --window $w Escape; " + waitFor("its rating stops") +
              "folder=$(grep 'workers started on' '" + log + "' | tail -1 | sed 's/.* on //; s/\\/level.level$//'); "
              "echo rating folder: $folder; pgrep -f \"$folder\" > /dev/null && echo workers left behind; "
              "xdotool windowclose $w; for i in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done; "
              "kill -0 $game 2>/dev/null && { echo still running; kill -9 $game; }; wait $game; cat '" + log + "'";
    // Wayland is taken out and x11 forced so that the window opens on the virtual display. The
    // display number starts from the pid, for example 300 + 2345 = 2645 for pid 12345, to keep
    // runs side by side apart; -a moves on if it is taken.
    const auto r = desktoptest::runCommand("env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy MARBLE_ASSETS='" MARBLE_ASSET_DIR
                                           "' xvfb-run -a -n " + std::to_string(300 + getpid() % 5000) + " sh -c " +
                                           desktoptest::shellWord(script));
    EXPECT_NE(r.output.find("rating: casual wins"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("expert wins 8 of 8"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the editor is left, its rating stops"), std::string::npos) << r.output;
    // The search for left-over workers means something only if a real path was cut out of the log.
    EXPECT_NE(r.output.find("rating folder: /"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("workers left behind"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("still running"), std::string::npos) << r.output;
    std::filesystem::remove_all(tmpl);
}

TEST(RatingWorkers, TheWorkersCommandLine)
{
    // Shares count from 0, so 2/3 is the last of three and 3/3 is refused; 64 parts are taken, 65
    // are not. With no share given the worker has 0/1, the whole rating. Rows with a refusal never
    // have their last three values compared.
    const struct {
        std::vector<std::string> args;
        const char* refusal;  // empty: taken
        std::string file;
        int part, parts;
    } cases[] = {
        {{"--rate-level", "a.level"}, "", "a.level", 0, 1},
        {{"--rate-level", "a b.level", "--rate-part", "2/3"}, "", "a b.level", 2, 3},
        {{"--rate-part=0/64", "--rate-level=x"}, "", "x", 0, 64},
        {{"--rate-level"}, "--rate-level needs a file name", "", 0, 1},
        {{"--rate-level", "a", "--rate-part", "3/3"}, "is not a share", "", 0, 1},
        {{"--rate-level", "a", "--rate-part", "1/0"}, "is not a share", "", 0, 1},
        {{"--rate-level", "a", "--rate-part", "1"}, "is not a share", "", 0, 1},
        {{"--rate-level", "a", "--rate-part", "-1/2"}, "is not a share", "", 0, 1},
        {{"--rate-level", "a", "--rate-part", "1/65"}, "is not a share", "", 0, 1},
        {{"--rate-part", "0/2"}, "goes with --rate-level", "", 0, 1},
        {{"--rate-level", "a", "--mute"}, "no other option", "", 0, 1},
        {{"--level", "3", "--rate-level", "a"}, "no other option", "", 0, 1},
    };
    for (const auto& c : cases) {
        // Fresh options for each row, so nothing parsed earlier can make a later row pass.
        desktop::Options o;
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        const auto r = desktop::parseOptions(c.args, o);
        if (*c.refusal) {
            EXPECT_FALSE(r.ok) << line;
            // Only a fragment of the message is compared, so its wording may change around it.
            EXPECT_NE(r.error.find(c.refusal), std::string::npos) << line << " -> " << r.error;
            continue;
        }
        ASSERT_TRUE(r.ok) << line << ": " << r.error;
        EXPECT_EQ(o.rateLevel, c.file) << line;
        EXPECT_EQ(o.ratePart, c.part) << line;
        EXPECT_EQ(o.rateParts, c.parts) << line;
    }
    // The shared start "--rate" covers both worker options in one search.
    EXPECT_EQ(desktop::usageText("marble-chain").find("--rate"), std::string::npos) << "not for people";
}

} // namespace

/*
 * Runs a level rating in child processes and gathers their output without blocking. Starting
 * writes the level into a fresh temporary folder and spawns the workers, each with a pipe on its
 * stdout. Polling drains the pipes into whole lines, reaps workers that have ended and removes the
 * folder after the last one. The object owns the folder, the pids and the read ends, so a start
 * that fails halfway cleans up through the destructor, which cancels.
 */
#include "platform/desktop/RatingWorkers.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace desktop {

const char* const kRatingGameVariable = "MARBLE_RATING_GAME";

namespace {

std::string errorText(int code) { return std::strerror(code); }

} // namespace

std::unique_ptr<RatingWorkers> RatingWorkers::start(const std::string& program, const LevelFile& level, int workers,
                                                    std::string& why)
{
    std::unique_ptr<RatingWorkers> run(new RatingWorkers);
    workers = std::clamp(workers, 1, 64);
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "marble-rating-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        why = "no temporary folder for the level: " + errorText(errno);
        return nullptr;
    }
    // Stored before anything is written there, so the destructor removes the folder when a later
    // step fails.
    run->folder_ = pattern;
    const std::string file = run->folder_ + "/level.level";
    if (!saveLevelFile(file, level, why)) return nullptr;
    // The workers' own temporary files go in the rating's folder too, so that a worker stopped by a
    // kill leaves nothing behind once the folder goes; and each knows the game it works for.
    std::vector<std::string> env;
    // Inherited values are dropped first: with two entries of one name, a worker could read the
    // old one.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, kRatingGameVariable, std::strlen(kRatingGameVariable)) != 0)
            env.emplace_back(*e);
    env.push_back("TMPDIR=" + run->folder_);
    env.push_back(std::string(kRatingGameVariable) + "=" + std::to_string(getpid()));
    std::vector<char*> envp;
    // These pointers lead into env's strings, so env must stay unchanged until the last spawn.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    for (int k = 0; k < workers; ++k) {
        int fds[2];
        // Close-on-exec keeps the pipe out of workers spawned later; a write end left open in one
        // of them would hold back the end of file that poll looks for.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            why = "no pipe for a rating worker: " + errorText(errno);
            return nullptr;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // The duplicate does not carry the close-on-exec flag, so the worker keeps it as stdout.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Nothing of the game's window, sound or files goes to the worker.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
        // With 3 workers the parts are 0/3, 1/3 and 2/3.
        const std::string part = std::to_string(k) + "/" + std::to_string(workers);
        std::vector<std::string> args = {program, "--rate-level", file, "--rate-part", part};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // The error number is the return value here, not errno.
        const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // While the game held its own copy of the write end, read would never report end of file.
        close(fds[1]);
        if (failed) {
            close(fds[0]);
            why = "cannot start " + program + ": " + errorText(failed);
            return nullptr;  // the destructor stops the ones already started
        }
        // Lets the read loop in poll stop at an empty pipe. Only the read end changes; the
        // worker's own writes still block on a full one.
        fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        run->workers_.push_back(Worker{pid, fds[0], {}});
    }
    engine::debugLog("rating: %d workers started on %s", workers, file.c_str());
    return run;
}

RatingWorkers::~RatingWorkers() { cancel(); }

// Returns true while a pipe is open or a process is not reaped, so the last lines can arrive
// together with false.
bool RatingWorkers::poll(std::vector<std::string>& lines)
{
    bool running = false;
    for (Worker& w : workers_) {
        if (w.out >= 0) {
            char buf[4096];
            for (;;) {
                const ssize_t n = read(w.out, buf, sizeof buf);
                if (n > 0) {
                    w.pending.append(buf, std::size_t(n));
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n == 0) {  // the worker closed its end: it has ended, or is about to
                    close(w.out);
                    w.out = -1;
                }
                break;  // EAGAIN: nothing more for now
            }
            // With "ab\ncd" pending, "ab" goes to the caller and "cd" waits for the rest of its
            // line.
            for (std::size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
                lines.push_back(w.pending.substr(0, nl));
                w.pending.erase(0, nl + 1);
            }
            // A worker that prints without end is not kept in memory.
            if (w.pending.size() > 4096) w.pending.clear();
        }
        // A closed pipe can come slightly before the exit; the pid then stays set and the next
        // poll tries again.
        if (w.out < 0) reap(w, false);
        running = running || w.out >= 0 || w.pid > 0;
    }
    if (!running) removeFolder();
    return running;
}

void RatingWorkers::reap(Worker& w, bool kill)
{
    if (w.pid <= 0) return;
    if (kill) ::kill(w.pid, SIGKILL);
    int status = 0;
    const pid_t r = waitpid(w.pid, &status, kill ? 0 : WNOHANG);
    // ECHILD means there is no such child to wait for; keeping the pid would make poll report a
    // running worker forever.
    if (r == w.pid || (r < 0 && errno == ECHILD)) {
        if (r == w.pid && !kill && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            engine::debugLog("rating: worker %d ended badly (status %d)", int(w.pid), status);
        w.pid = -1;
    }
}

void RatingWorkers::cancel()
{
    // Workers die before the folder goes, so none is still writing into it.
    for (Worker& w : workers_) {
        reap(w, true);
        if (w.out >= 0) close(w.out);
        w.out = -1;
    }
    removeFolder();
}

std::vector<pid_t> RatingWorkers::runningWorkers() const
{
    std::vector<pid_t> pids;
    for (const Worker& w : workers_)
        if (w.pid > 0) pids.push_back(w.pid);
    return pids;
}

void RatingWorkers::removeFolder()
{
    if (folder_.empty()) return;
    // The error_code overload reports failure without throwing, which matters because the
    // destructor comes through here.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

int ratingWorkerCount()
{
    const int cores = int(std::thread::hardware_concurrency());
    // 4 cores give 3 workers and 16 give 4; an unknown count is 0, and the resulting -1 is raised
    // to 2.
    return std::clamp(cores - 1, 2, 4);
}

void installRatingStarter(const std::string& program)
{
    setRatingStarter([program](const LevelFile& level, std::string& why) -> std::unique_ptr<RatingRun> {
        return RatingWorkers::start(program, level, ratingWorkerCount(), why);
    });
}

} // namespace desktop

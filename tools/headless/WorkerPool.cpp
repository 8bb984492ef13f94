/*
 * Forks worker processes, each joined to the parent by two pipes, one carrying job numbers down
 * and one carrying answer lines up. A worker loops over its input until end of file, while the
 * parent polls the upward pipes and replies to each answer with the next job. A worker holds at
 * most one job at a time, so its answers need no job number. Closing the downward pipe is the
 * signal to finish, and the parent then waits for each process.
 */
#include "tools/headless/WorkerPool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace headless {

namespace {

// The parent's side of one worker: a closed descriptor becomes -1, and `buffer` keeps an answer
// line that has arrived only in part.
struct Worker {
    pid_t pid;
    int toWorker, fromWorker;
    std::string buffer;
    std::size_t job = 0;
    bool busy = false;
};

bool writeAll(int fd, const std::string& text)
{
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

// A worker reads job numbers, one a line, and answers each with its line.
[[noreturn]] void serve(const WorkerJobs& jobs, int in, int out)
{
    if (jobs.setUp) jobs.setUp();
    FILE* input = fdopen(in, "r");
    char line[64];
    while (input && std::fgets(line, sizeof line, input)) {
        std::string answer = jobs.play(std::size_t(std::strtoull(line, nullptr, 10)));
        // A newline ends an answer, so one left inside would be counted as the answer to the next
        // job.
        for (char& c : answer)
            if (c == '\n') c = ' ';
        if (!writeAll(out, answer + "\n")) break;
    }
    if (jobs.tearDown) jobs.tearDown();
    std::_Exit(0);
}

} // namespace

int coreCount() { return int(std::max(1u, std::thread::hardware_concurrency())); }

bool runOnWorkers(const WorkerJobs& jobs, int workers, const std::function<void(std::size_t, const std::string&)>& done)
{
    std::fflush(nullptr);  // nothing buffered is written twice by the children
    std::vector<Worker> pool;
    // Never more workers than jobs: 3 jobs with 8 workers fork 3, and no jobs fork none.
    for (int w = 0; w < std::max(1, workers) && std::size_t(w) < jobs.count; ++w) {
        int down[2], up[2];
        if (pipe(down) || pipe(up)) {
            std::perror("worker pool: pipe");
            return false;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("worker pool: fork");
            return false;
        }
        if (pid == 0) {
            close(down[1]);
            close(up[0]);
            // The child inherits the parent's ends of earlier workers' pipes; a kept copy of
            // `toWorker` would hide end of file from that worker.
            for (const Worker& o : pool) {
                close(o.toWorker);
                close(o.fromWorker);
            }
            serve(jobs, down[0], up[1]);
        }
        close(down[0]);
        // Without this close the parent would never read end of file when the worker exits.
        close(up[1]);
        pool.push_back({pid, down[1], up[0], std::string(), 0, false});
    }
    std::size_t next = 0, answered = 0;
    bool sound = true;
    auto give = [&](Worker& w) {
        w.busy = false;
        if (next >= jobs.count) {
            if (w.toWorker >= 0) close(w.toWorker);
            w.toWorker = -1;
            return;
        }
        w.job = next++;
        w.busy = writeAll(w.toWorker, std::to_string(w.job) + "\n");
        if (!w.busy) std::perror("worker pool: write");
    };
    for (Worker& w : pool) give(w);
    for (std::size_t open = pool.size(); open > 0 && answered < jobs.count;) {
        std::vector<pollfd> fds;
        // One entry per worker keeps fds[k] matched to pool[k]; poll skips a descriptor of -1.
        for (const Worker& w : pool) fds.push_back({w.fromWorker, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("worker pool: poll");
            sound = false;
            break;
        }
        for (std::size_t k = 0; k < pool.size(); ++k) {
            Worker& w = pool[k];
            if (w.fromWorker < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t n = read(w.fromWorker, buf, sizeof buf);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                // End of file from an idle worker is a normal exit; only a job still open loses
                // its answer.
                if (w.busy) {
                    std::fprintf(stderr, "worker pool: a worker ended in the middle of job %zu\n", w.job);
                    sound = false;
                }
                close(w.fromWorker);
                w.fromWorker = -1;
                --open;
                continue;
            }
            w.buffer.append(buf, std::size_t(n));
            // A read may end inside a line: "won\nlo" yields "won" and keeps "lo" for the next
            // read.
            for (std::size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
                // Saved first because give() overwrites `w.job`; giving before done() lets the
                // worker play on meanwhile.
                const std::size_t job = w.job;
                const std::string line = w.buffer.substr(0, nl);
                w.buffer.erase(0, nl + 1);
                ++answered;
                give(w);
                done(job, line);
            }
        }
    }
    for (Worker& w : pool) {
        // Must come before waitpid: a worker still waiting for a job ends only once its input
        // closes.
        if (w.toWorker >= 0) close(w.toWorker);
        if (w.fromWorker >= 0) close(w.fromWorker);
        int status = 0;
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) sound = false;
    }
    return sound && answered == jobs.count;
}

} // namespace headless

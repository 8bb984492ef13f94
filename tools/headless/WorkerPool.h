#pragma once
// Plays spread over worker processes: the level manager is a singleton, so plays side by side need
// processes of their own. Each worker sets itself up once, then plays whichever job it is handed
// next and answers with one line; the calling process collects the lines as they come.
#include <cstddef>
#include <functional>
#include <string>

namespace headless {

struct WorkerJobs {
    std::size_t count = 0;
    // In each worker, before its first job and after its last.
    std::function<void()> setUp, tearDown;
    // Job number -> its result line (a newline inside is sent as a space).
    std::function<std::string(std::size_t job)> play;
};

// Runs every job on at most `workers` processes (at least one), handing out the next job to
// whichever answers first; `done` sees each job's line in the calling process, in the order they
// arrive. False, with a message on stderr, when a worker ended in the middle of a job: the jobs it
// had not answered are missing.
bool runOnWorkers(const WorkerJobs& jobs, int workers, const std::function<void(std::size_t job, const std::string& line)>& done);

// One worker per core.
int coreCount();

} // namespace headless

#pragma once
// A level rating on the desktop: the game's own program started again as worker processes
// (--rate-level FILE --rate-part K/N), each playing its share of the plays headless and printing a
// line per play. The frame loop reads what they printed without ever waiting; cancelling kills them
// and reaps them at once. The level goes to a file in a private temporary folder, named on the
// workers' argument vectors (no shell sees it), and the folder goes with the rating.
#include "Classes/level/LevelRating.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

// The environment variable that tells a worker the process id of the game it plays for: a worker
// whose game has gone before it could ask to die with it ends at once.
extern const char* const kRatingGameVariable;

class RatingWorkers : public RatingRun {
public:
    // Starts `workers` (1..64) copies of `program`; null with the reason when one cannot start
    // (those already started are stopped).
    static std::unique_ptr<RatingWorkers> start(const std::string& program, const LevelFile& level, int workers,
                                                std::string& why);
    ~RatingWorkers() override;
    RatingWorkers(const RatingWorkers&) = delete;
    RatingWorkers& operator=(const RatingWorkers&) = delete;

    bool poll(std::vector<std::string>& lines) override;
    void cancel() override;

    // The workers not reaped yet, and the folder of the level's file until it goes (for tests).
    std::vector<pid_t> runningWorkers() const;
    const std::string& levelFolder() const { return folder_; }

private:
    RatingWorkers() = default;
    struct Worker {
        pid_t pid = -1;  // -1 once reaped
        int out = -1;    // its stdout, non-blocking; -1 once it is closed
        std::string pending;  // a line not ended yet
    };
    void reap(Worker& w, bool kill);
    void removeFolder();

    std::vector<Worker> workers_;
    std::string folder_;
};

// Workers a rating starts on this machine: two, or more on a machine with cores to spare, leaving
// one to the frame loop.
int ratingWorkerCount();

// Makes the game rate levels through RatingWorkers of `program` (the running program's file).
void installRatingStarter(const std::string& program);

} // namespace desktop

#pragma once
// The whole asset set: every picture, sheet, particle file and sound the game loads, written under
// one folder. Deterministic: the same files for the same generator, whatever the thread count.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

class Output;
using Job = std::function<void(Output&)>;

// Each part of the set adds the jobs that make its files and frames.
void addSoundJobs(std::vector<Job>& jobs);
void addMusicJobs(std::vector<Job>& jobs);
void addMarbleJobs(std::vector<Job>& jobs);
void addEffectJobs(std::vector<Job>& jobs);
void addDigitJobs(std::vector<Job>& jobs);
void addInterfaceJobs(std::vector<Job>& jobs);
void addBackgroundJobs(std::vector<Job>& jobs);
void addLevelPictureJobs(std::vector<Job>& jobs);
void addOverlayJobs(std::vector<Job>& jobs);
void addHelpJobs(std::vector<Job>& jobs);
void addParticleJobs(std::vector<Job>& jobs);

struct GenerateReport {
    bool ok = false;
    std::size_t files = 0;
    uint64_t bytes = 0;
    double seconds = 0;
};

// Writes the set into `outDir` (made fresh: built beside it, then swapped in). threads <= 0: one
// per core.
GenerateReport generateAssets(const std::string& outDir, int threads);

// Runs jobs on `threads` workers (the calling thread waits).
void runJobs(const std::vector<Job>& jobs, Output& out, int threads);

} // namespace gen

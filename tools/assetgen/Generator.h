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
void addMenuScreenJobs(std::vector<Job>& jobs);

struct GenerateReport {
    bool ok = false;
    std::size_t files = 0;
    uint64_t bytes = 0;
    double seconds = 0;
};

// Called after each finished job, from the worker that ran it (one call at a time): jobs finished
// and jobs in all so far (the sheet packing jobs join the total once the drawing is done), and the
// files written.
using Progress = std::function<void(std::size_t done, std::size_t total, std::size_t files)>;

// Writes the set into `outDir` (made fresh: built beside it, then swapped in). threads <= 0: one
// per core.
GenerateReport generateAssets(const std::string& outDir, int threads, const Progress& progress = nullptr);

// The phone's launcher icon at each screen density, as an Android resource folder (mipmap-*dpi).
bool writeLauncherIcons(const std::string& resDir);

// Runs jobs on `threads` workers (the calling thread waits); `finished` after each job.
void runJobs(const std::vector<Job>& jobs, Output& out, int threads, const std::function<void()>& finished = nullptr);

} // namespace gen

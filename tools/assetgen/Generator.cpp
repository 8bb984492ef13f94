/*
 * Builds the asset set in two passes through one worker pool. Drawing jobs run first and write
 * files or leave frames in the shared Output; packing jobs are then made from those frames, one
 * per sheet. The second list can only be made once the first pass has joined its workers, or
 * frames would be missing. Everything is built in a ".partial" folder that replaces the target
 * only while Output reports ok, so a failed job leaves the previous set in place.
 */
#include "Generator.h"

#include "Font.h"
#include "Output.h"
#include "Sheet.h"

#include <stb/stb_image_write.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace gen {

void runJobs(const std::vector<Job>& jobs, Output& out, int threads, const std::function<void()>& finished)
{
    std::atomic<std::size_t> next{0};
    static const bool timing = std::getenv("ASSETGEN_TIMING") != nullptr;
    auto worker = [&] {
        // The atomic counter hands out each index once, in list order, so a free worker takes the
        // next job. Each worker stops on its first index past the end.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const auto t0 = std::chrono::steady_clock::now();
            jobs[i](out);
            if (finished) finished();
            if (timing)
                std::fprintf(stderr, "job %zu: %.2f s\n", i,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too: 4 threads means 3 in the pool, and 0
    // or 1 runs everything here.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
}

static std::vector<Job> allJobs()
{
    std::vector<Job> jobs;
    // Longest first, so that the workers finish together.
    addMusicJobs(jobs);
    addLevelPictureJobs(jobs);
    addBackgroundJobs(jobs);
    addMarbleJobs(jobs);
    addHelpJobs(jobs);
    addEffectJobs(jobs);
    addInterfaceJobs(jobs);
    addMenuScreenJobs(jobs);
    addOverlayJobs(jobs);
    addDigitJobs(jobs);
    addParticleJobs(jobs);
    addSoundJobs(jobs);
    return jobs;
}

static std::vector<Job> sheetJobs(Output& out)
{
    std::vector<Job> jobs;
    for (auto& [plist, frames] : out.takeFrames())
        jobs.push_back([plist = plist, frames = std::move(frames)](Output& o) { writeSheet(o, plist, frames); });
    return jobs;
}

GenerateReport generateAssets(const std::string& outDir, int threads, const Progress& progress)
{
    const auto start = std::chrono::steady_clock::now();
    GenerateReport report;
    std::string missing;
    if (!fontsAvailable(&missing)) {
        std::fprintf(stderr, "assetgen: font %s not found (package fonts-dejavu-core)\n", missing.c_str());
        return report;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    // A global of the PNG writer, set before any worker starts.
    stbi_write_png_compression_level = 9;

    namespace fs = std::filesystem;
    const fs::path target(outDir), staging(outDir + ".partial");
    std::error_code ec;
    fs::remove_all(staging, ec);
    Output out(staging.string());
    std::mutex progressMutex;
    std::size_t done = 0, total = 0;
    auto finished = [&] {
        if (!progress) return;
        std::lock_guard<std::mutex> lock(progressMutex);
        progress(++done, total, out.fileCount());
    };
    const std::vector<Job> drawing = allJobs();
    total = drawing.size();
    runJobs(drawing, out, threads, finished);
    const std::vector<Job> packing = sheetJobs(out);
    // No lock needed: the first pass has joined its workers and the second has not begun.
    total += packing.size();
    runJobs(packing, out, threads, finished);
    if (out.ok()) out.text(".generated", "marble chain asset set\n");
    if (!out.ok()) return report;

    // A rename cannot replace a folder that still has files in it, so the old set goes first.
    fs::remove_all(target, ec);
    fs::rename(staging, target, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot move %s to %s: %s\n", staging.c_str(), target.c_str(), ec.message().c_str());
        return report;
    }
    report.ok = true;
    report.files = out.fileCount();
    report.bytes = out.byteCount();
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

} // namespace gen

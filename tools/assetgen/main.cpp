// assetgen OUTPUT_DIR [--threads N]: writes the game's whole asset set into OUTPUT_DIR. In a
// terminal it shows how far it is on one line; piped or logged, only the summary.
// assetgen --launcher-icons RES_DIR: the phone app's launcher icons only (RES_DIR/mipmap-*dpi).
#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static int usage()
{
    std::fprintf(stderr, "usage: assetgen OUTPUT_DIR [--threads N] | assetgen --launcher-icons RES_DIR\n");
    return 2;
}

int main(int argc, char** argv)
{
    std::string outDir;
    int threads = 0;
    if (argc == 3 && std::string(argv[1]) == "--launcher-icons") return gen::writeLauncherIcons(argv[2]) ? 0 : 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) threads = std::atoi(argv[++i]);
        else if (outDir.empty() && arg.rfind("--", 0) != 0) outDir = arg;
        else return usage();
    }
    if (outDir.empty()) return usage();
    gen::Progress progress;
    const bool terminal = isatty(STDOUT_FILENO);
    if (terminal)
        progress = [](std::size_t done, std::size_t total, std::size_t files) {
            std::printf("\rassetgen: %zu of %zu parts done, %zu files written", done, total, files);
            std::fflush(stdout);
        };
    const gen::GenerateReport r = gen::generateAssets(outDir, threads, progress);
    // The summary (or an error) replaces the progress line.
    if (terminal) std::printf("\r\033[K");
    std::fflush(stdout);
    if (!r.ok) return 1;
    std::printf("assetgen: %zu files, %.1f MB in %.1f s -> %s\n", r.files, double(r.bytes) / 1e6, r.seconds, outDir.c_str());
    return 0;
}

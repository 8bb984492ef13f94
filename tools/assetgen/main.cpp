// assetgen OUTPUT_DIR [--threads N]: writes the game's whole asset set into OUTPUT_DIR.
#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

static int usage()
{
    std::fprintf(stderr, "usage: assetgen OUTPUT_DIR [--threads N]\n");
    return 2;
}

int main(int argc, char** argv)
{
    std::string outDir;
    int threads = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) threads = std::atoi(argv[++i]);
        else if (outDir.empty() && arg.rfind("--", 0) != 0) outDir = arg;
        else return usage();
    }
    if (outDir.empty()) return usage();
    const gen::GenerateReport r = gen::generateAssets(outDir, threads);
    if (!r.ok) return 1;
    std::printf("assetgen: %zu files, %.1f MB in %.1f s -> %s\n", r.files, double(r.bytes) / 1e6, r.seconds, outDir.c_str());
    return 0;
}

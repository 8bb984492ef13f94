// Generation of the whole asset set: wall time of one run of the generator as the build runs it,
// with the number of files and the total size. Goals: under 60 s on 2 cores, under 25 MB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

static void BM_GenerateAssetSet(benchmark::State& state)
{
    const fs::path build = fs::path(MARBLE_ASSET_DIR).parent_path();
    const fs::path tool = build / "tools/assetgen/assetgen";
    const fs::path out = fs::temp_directory_path() / "marble_assetgen_bench";
    const std::string cmd = tool.string() + " " + out.string() + " --threads " + std::to_string(state.range(0)) + " > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("assetgen failed");
    double bytes = 0, files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) bytes += double(e.file_size()), files += 1;
    state.counters["MB"] = bytes / 1e6;
    state.counters["files"] = files;
    fs::remove_all(out);
}
BENCHMARK(BM_GenerateAssetSet)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();

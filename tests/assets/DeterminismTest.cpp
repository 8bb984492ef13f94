// The set is the same whatever the machine's core count: a run on three threads writes byte for
// byte what the build's run wrote (the build uses one thread per core).
#include "AssetTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kAssetgen = std::string(MARBLE_BINARY_DIR) + "/tools/assetgen/assetgen ";

std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AssetSet, SameFilesWhateverTheThreadCount)
{
    const fs::path out = fs::temp_directory_path() / ("marble_assets_" + std::to_string(::getpid()));
    const fs::path log = out.string() + ".log";
    const std::string cmd = kAssetgen + out.string() + " --threads 3 > " + log.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Into a file or a pipe it writes its one summary line and no progress.
    const std::string said = contents(log);
    EXPECT_EQ(said.find('\r'), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("assetgen: ", 0), 0u) << said;
    fs::remove(log);
    size_t compared = 0;
    std::map<std::string, size_t> comparedByKind;  // by file extension
    for (const auto& e : fs::recursive_directory_iterator(MARBLE_ASSET_DIR)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), MARBLE_ASSET_DIR);
        ASSERT_TRUE(fs::exists(out / rel)) << rel;
        EXPECT_TRUE(contents(e.path()) == contents(out / rel)) << rel << " differs";
        ++compared;
        ++comparedByKind[rel.extension().string()];
    }
    // An empty or half-written build tree compares next to nothing and must not pass: the set holds
    // the 48 level pictures alone, besides the sheets, backgrounds, particle files and sounds.
    EXPECT_GE(compared, 100u);
    for (const char* kind : {".png", ".jpg", ".plist", ".mp3"})
        EXPECT_GT(comparedByKind[kind], 0u) << "no " << kind << " file compared";
    size_t made = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) made += e.is_regular_file();
    EXPECT_EQ(made, compared);
    fs::remove_all(out);
}

// In a terminal it counts its parts up on one line, each update starting with a carriage return,
// and the summary replaces that line.
TEST(AssetSet, ShowsProgressOnlyInATerminal)
{
    if (std::system("command -v script > /dev/null") != 0) GTEST_SKIP() << "no script(1) to give assetgen a terminal";
    const fs::path out = fs::temp_directory_path() / ("marble_assets_tty_" + std::to_string(::getpid()));
    const fs::path log = out.string() + ".log";
    const std::string cmd = "script -qec '" + kAssetgen + out.string() + "' " + log.string() + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string said = contents(log);
    fs::remove_all(out);
    fs::remove(log);
    int updates = 0;
    size_t last = 0, lastTotal = 0;
    for (size_t at = said.find("\rassetgen: "); at != std::string::npos; at = said.find("\rassetgen: ", at + 1)) {
        size_t done = 0, total = 0;
        if (std::sscanf(said.c_str() + at, "\rassetgen: %zu of %zu parts done", &done, &total) != 2) continue;
        ++updates;
        EXPECT_EQ(done, last + 1);
        EXPECT_LE(done, total);
        last = done, lastTotal = total;
    }
    EXPECT_GT(updates, 50);
    EXPECT_EQ(last, lastTotal);  // it ends with every part done
    const size_t summary = said.find("\r\033[Kassetgen: ");
    ASSERT_NE(summary, std::string::npos) << "no summary over the progress line";
    EXPECT_NE(said.find(" files, ", summary), std::string::npos) << said.substr(summary);
}

} // namespace

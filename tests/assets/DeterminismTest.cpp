// The set is the same whatever the machine's core count: a run on three threads writes byte for
// byte what the build's run wrote (the build uses one thread per core).
#include "AssetTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AssetSet, SameFilesWhateverTheThreadCount)
{
    const fs::path out = fs::temp_directory_path() / ("marble_assets_" + std::to_string(::getpid()));
    const std::string cmd = std::string(MARBLE_BINARY_DIR) + "/tools/assetgen/assetgen " + out.string() + " --threads 3 > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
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

} // namespace

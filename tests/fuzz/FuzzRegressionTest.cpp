// Every fuzz target over its seeds (the generated assets, the built-in levels written out and the seed
// files) and over every input that once made it fail, kept under tests/fuzz/regressions/<target>/. A
// failure aborts the test program with the broken property or the sanitizer's report.
#include "fuzz/FuzzTargets.h"

#include "Classes/track/LevelFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace fuzz {
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
} // namespace fuzz

namespace {

std::vector<uint8_t> bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Seed and regression files of one target, in a fixed order.
std::vector<fs::path> inputsOf(const std::string& target)
{
    std::vector<fs::path> files;
    auto addFolder = [&files](const fs::path& dir, const std::set<std::string>& extensions) {
        if (!fs::is_directory(dir)) return;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && (extensions.empty() || extensions.count(entry.path().extension().string())))
                files.push_back(entry.path());
    };
    const fs::path fuzzDir = fs::path(MARBLE_SOURCE_DIR) / "tests" / "fuzz";
    addFolder(fuzzDir / "regressions" / target, {});
    addFolder(fuzzDir / "seeds" / target, {});
    if (target == "image") addFolder(MARBLE_ASSET_DIR, {".png", ".jpg"});
    if (target == "plist" || target == "sprite_sheet" || target == "particles") addFolder(MARBLE_ASSET_DIR, {".plist"});
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzRegression : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzRegression, SeedsAndOnceFailingInputsPass)
{
    const std::vector<fs::path> files = inputsOf(GetParam().name);
    ASSERT_FALSE(files.empty()) << "no seeds for " << GetParam().name;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = bytesOf(file);
        EXPECT_EQ(GetParam().body(bytes.data(), bytes.size()), 0);
    }
    // The level reader's seeds are the built-in levels written out (as levelfile export writes them).
    if (std::string(GetParam().name) == "level_file") {
        for (int level = 1; level <= kLevelCount; ++level) {
            SCOPED_TRACE("built-in level " + std::to_string(level));
            const std::string text = writeLevelFile(builtInLevelFile(level));
            EXPECT_EQ(GetParam().body(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The remembered window: written and read back, defaults without a file, damaged lines skipped.
#include "platform/desktop/WindowSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using desktop::WindowSettings;

namespace {

// Checks saving and loading of the window settings against real files. Each test gets its own new
// folder, removed afterwards, so no test sees a file left by another.
class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/desktop_window_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = desktop::windowSettingsPath(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_, path_;
};

TEST_F(WindowSettingsTest, RoundTripAndDefaultsWithoutAFile)
{
    EXPECT_EQ(path_, dir_ + "/window.cfg");
    // Must run before the save below, while the folder is still empty.
    EXPECT_EQ(desktop::loadWindowSettings(path_), WindowSettings{});
    const WindowSettings saved{1600, 900, true};
    ASSERT_TRUE(desktop::saveWindowSettings(path_, saved));
    EXPECT_EQ(desktop::loadWindowSettings(path_), saved);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));
    EXPECT_FALSE(desktop::saveWindowSettings(dir_ + "/no/such/folder/window.cfg", saved));
}

TEST_F(WindowSettingsTest, DamagedLinesAreSkippedTheRestIsKept)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path_) << "# comment\nwidth=1024\nheight=abc\nfullscreen=yes\nbogus=1\nnoequals\n\nheight=100\n"
                            "width=99999999\n";
    const WindowSettings s = desktop::loadWindowSettings(path_);
    // The later width=99999999 is out of range and must not replace the 1024 already read.
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, WindowSettings::kDefaultHeight);  // "abc" and the too small 100 are skipped
    EXPECT_FALSE(s.fullscreen);
}

} // namespace

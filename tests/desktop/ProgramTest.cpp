// The real desktop program, run as a child process the way a user or a script would.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProcessResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// No X server and no sound card: the offscreen video driver and the dummy audio driver.
ProcessResult runProgram(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen")
{
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " + env + " '" MARBLE_DESKTOP_PROGRAM "' " +
                      args + " 2>&1";
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/desktop_program_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string dir_;
};

TEST_F(ProgramTest, ScreenshotWithoutAnyDisplayShowsTheFirstScene)
{
    const std::string png = dir_ + "/shot.png";
    ProcessResult r = runProgram("--screenshot '" + png + "' --frames 30 --mute --data-dir '" + dir_ + "/data'");
    ASSERT_EQ(r.code, 0) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Not blank: many colours, and the demo's background fills the corner.
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; i += 7) colours.insert(uint32_t(px[i * 4]) << 16 | uint32_t(px[i * 4 + 1]) << 8 | px[i * 4 + 2]);
    EXPECT_GT(colours.size(), 50u);
    const unsigned char* corner = px + (size_t(h - 5) * w + 5) * 4;
    EXPECT_NEAR(corner[0], 18, 3);
    EXPECT_NEAR(corner[1], 22, 3);
    EXPECT_NEAR(corner[2], 38, 3);
    EXPECT_EQ(corner[3], 255);
    stbi_image_free(px);
    EXPECT_NE(r.output.find("engine demo"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, ScreenshotFallsBackToOffscreenWhenNoDriverIsNamed)
{
    const std::string png = dir_ + "/auto.png";
    ProcessResult r = runProgram("--screenshot '" + png + "' --data-dir '" + dir_ + "'", "");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(access(png.c_str(), R_OK), 0);
}

TEST_F(ProgramTest, UnwritableScreenshotIsAnErrorWithAMessage)
{
    ProcessResult r = runProgram("--screenshot '" + dir_ + "/no/such/dir/x.png' --data-dir '" + dir_ + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("x.png"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, BadCommandLinesExitWithCodeTwoAndSayWhy)
{
    const struct {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--level 0", "--level"},
        {"--level 49", "--level"},
        {"--frames -1", "--frames"},
        {"--screenshot", "--screenshot"},
    };
    for (const auto& c : cases) {
        ProcessResult r = runProgram(c.args);
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << ": " << r.output;
    }
    ProcessResult bad = runProgram("--data-dir /proc/nope");
    EXPECT_EQ(bad.code, 2) << bad.output;
    EXPECT_NE(bad.output.find("/proc/nope"), std::string::npos) << bad.output;
}

TEST_F(ProgramTest, HelpListsTheOptions)
{
    ProcessResult r = runProgram("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* opt : {"--level", "--screenshot", "--frames", "--data-dir", "--mute", "--help"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST_F(ProgramTest, PacedRunOfAFewFramesEnds)
{
    ProcessResult r = runProgram("--frames 10 --data-dir '" + dir_ + "'");
    EXPECT_EQ(r.code, 0) << r.output;
}

} // namespace

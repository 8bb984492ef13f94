// The real desktop program, run as a child process the way a user or a script would: no X server,
// no sound card, a fresh data folder and a small asset folder of its own for each test.
#include "desktop/ChildProcess.h"
#include "Classes/track/LevelFile.h"
#include "platform/desktop/DataDirLock.h"
#include "Classes/replay/Replay.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using desktoptest::ProcessResult;

// The offscreen video driver and the dummy audio driver, and no display at all.
ProcessResult runProgram(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen")
{
    // The shell splits `env` and `args` as they stand, so `env` may hold several NAME=value pairs
    // and callers put single quotes around paths. Passing `env` replaces the default, so a caller
    // that still wants the offscreen driver has to name it again.
    return desktoptest::runCommand("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " + env + " '" MARBLE_DESKTOP_PROGRAM "' " +
                                   args);
}

// A virtual screen of the test's own: xvfb-run -a alone picks the first free display number, and
// two tests started at once can pick the same one, the second then finding no X server.
std::string xvfbRun()
{
    return "xvfb-run -a -n " + std::to_string(200 + getpid() % 5000);
}

// A shell script run on a virtual screen of its own through SDL's X11 driver; env adds variables.
ProcessResult runOnVirtualScreen(const std::string& env, const std::string& script)
{
    return desktoptest::runCommand("env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + env + " " + xvfbRun() + " sh -c " +
                                   desktoptest::shellWord(script));
}

// Shell lines that wait up to 30 s for the game's window whose title matches, leaving its id in $w.
std::string waitForWindow(const std::string& title)
{
    return "for i in $(seq 300); do w=$(xdotool search --name '" + title + "' | head -1); [ -n \"$w\" ] && break; sleep 0.1; done; ";
}

struct Rgb {
    int r, g, b;
};

// An RGBA picture of four bytes a pixel, rows from the top with no padding. It stays empty until
// loadPng fills it, and at() relies on this layout.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Rgb at(int x, int y) const
    {
        // With a width of 1280, at(20, 700) reads from byte (700 * 1280 + 20) * 4 = 3584080.
        // Nothing checks the range, so x and y must lie inside the loaded picture.
        const unsigned char* p = &px[(size_t(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    size_t distinctColours() const
    {
        std::set<uint32_t> colours;
        // Every seventh pixel is enough for a lower bound on the colours and keeps the set cheap.
        // As 1280 leaves 6 when divided by 7, the sampled columns shift by one from row to row
        // instead of forming fixed stripes. Alpha is left out of the key.
        for (int i = 0; i < w * h; i += 7) colours.insert(uint32_t(px[i * 4]) << 16 | uint32_t(px[i * 4 + 1]) << 8 | px[i * 4 + 2]);
        return colours.size();
    }
};

bool loadPng(const std::string& path, Png& out)
{
    int n = 0;
    // Asking for 4 channels makes the decoder deliver RGBA whatever the file stores, so the fixed
    // stride of four holds. `n` only receives the file's own channel count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &out.w, &out.h, &n, 4);
    if (!data) return false;
    // The pixels are copied into the vector before the decoder's buffer is released, so a Png owns
    // its data.
    out.px.assign(data, data + size_t(out.w) * out.h * 4);
    stbi_image_free(data);
    return true;
}

// Each channel may be off by up to 8. The argument is evaluated once into c_, the loop makes the
// macro a single statement, and #c puts the sampled expression into the failure message.
#define EXPECT_COLOUR(c, R, G, B)        \
    do {                                 \
        Rgb c_ = (c);                    \
        EXPECT_NEAR(c_.r, R, 8) << #c;   \
        EXPECT_NEAR(c_.g, G, 8) << #c;   \
        EXPECT_NEAR(c_.b, B, 8) << #c;   \
    } while (0)

// Gives each test its own scratch folder, which holds its assets, data and screenshots and is
// deleted afterwards, so no saved state passes from one test to the next.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/desktop_program_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // `colour` is a plain function pointer, so a lambda passed here cannot capture anything. The
    // assets folder must already exist, and writeFirstScreenAssets creates it first. The channel
    // values are narrowed to bytes and must stay within 0 to 255.
    void writePicture(const std::string& name, int w, int h, Rgb (*colour)(int x, int y))
    {
        std::vector<unsigned char> px(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgb c = colour(x, y);
                unsigned char* p = &px[(size_t(y) * w + x) * 4];
                p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b, p[3] = 255;
            }
        // The last argument is the row stride in bytes. A failed write returns 0; the assertion
        // then leaves only this function, and the caller carries on with the test marked as
        // failed.
        ASSERT_NE(stbi_write_png((dir_ + "/assets/" + name).c_str(), w, h, 4, px.data(), w * 4), 0) << name;
    }
    // A sheet with one frame covering its whole picture.
    void writeSheet(const std::string& plist, const std::string& frame, int w, int h, Rgb (*colour)(int, int))
    {
        // Cuts the six characters of ".plist", so "jklgameplay.plist" gives "jklgameplay.png". The
        // name passed in has to end that way.
        const std::string png = plist.substr(0, plist.size() - 6) + ".png";
        writePicture(png, w, h, colour);
        // For the background this is "{1280,720}", which makes the frame rectangle below
        // "{{0,0},{1280,720}}".
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any test starts the program.
        std::ofstream(dir_ + "/assets/" + plist)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
               "<key>frames</key><dict><key>" << frame << "</key><dict>"
               "<key>frame</key><string>{{0,0}," << size << "}</string><key>offset</key><string>{0,0}</string>"
               "<key>rotated</key><false/><key>sourceSize</key><string>" << size << "</string></dict></dict>\n"
               "<key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>" << png << "</string></dict>\n</dict></plist>\n";
    }
    // The pictures the first screen shows: a background that grows redder to the right, a yellow
    // title and a green Play button.
    void writeFirstScreenAssets()
    {
        std::filesystem::create_directories(dir_ + "/assets");
        // x / 5 runs from 0 to 255 across the 1280 columns, so red fits a byte and the picture
        // holds 256 colours. That is what the tests asking for more than 100 colours rely on.
        writeSheet("jklmainpage.plist", "jklmainpagebg.png", 1280, 720, [](int x, int) { return Rgb{x / 5, 40, 90}; });
        writeSheet("jklthemebg.plist", "jkltitle.png", 400, 100, [](int, int) { return Rgb{250, 220, 0}; });
        writeSheet("jklgameplay.plist", "jklplaybtn1.png", 200, 100, [](int, int) { return Rgb{0, 200, 60}; });
    }
    // Names the video driver again because this string takes the place of runProgram's default.
    std::string assetsEnv() const { return "SDL_VIDEODRIVER=offscreen MARBLE_ASSETS='" + dir_ + "/assets'"; }

    std::string dir_;
};

TEST_F(ProgramTest, ScreenshotWithoutAnyDisplayShowsTheFirstScreen)
{
    writeFirstScreenAssets();
    const std::string png = dir_ + "/shot.png";
    ProcessResult r = runProgram("--screenshot '" + png + "' --frames 30 --mute --data-dir '" + dir_ + "/data'", assetsEnv());
    ASSERT_EQ(r.code, 0) << r.output;
    Png img;
    ASSERT_TRUE(loadPng(png, img)) << stbi_failure_reason();
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.h, 720);
    EXPECT_GT(img.distinctColours(), 100u);  // the background's gradient
    // Pixel rows run top to bottom; design y runs upwards from the bottom.
    EXPECT_COLOUR(img.at(20, 700), 4, 40, 90);      // background, left
    // Column 1260 has red 1260 / 5 = 252, as column 20 has 20 / 5 = 4. Checking both ends shows
    // that the background is neither mirrored nor cropped.
    EXPECT_COLOUR(img.at(1260, 20), 252, 40, 90);   // background, right
    // Design height 510 is pixel row 720 - 510 = 210, and the button's 270 below is row 450.
    EXPECT_COLOUR(img.at(640, 720 - 510), 250, 220, 0);  // the title at (640, 510)
    EXPECT_COLOUR(img.at(640, 720 - 270), 0, 200, 60);   // the Play button at (640, 270)
}

// The start hook asks the host for its banner; on the desktop that is a debug line, not console
// noise on every start.
TEST_F(ProgramTest, HostCallsGoToTheDebugLogOnly)
{
    const std::string args = "--frames 2 --mute --data-dir '" + dir_ + "/data'";
    ProcessResult quiet = runProgram(args);
    ASSERT_EQ(quiet.code, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("startBanner"), std::string::npos) << quiet.output;
    EXPECT_EQ(quiet.output.find("not called"), std::string::npos) << quiet.output;

    // The arguments and data folder are the same as in the quiet run, so the debug variable is the
    // only thing that can bring the line out.
    ProcessResult debug = runProgram(args, "SDL_VIDEODRIVER=offscreen MARBLE_DEBUG_LOG=1");
    ASSERT_EQ(debug.code, 0) << debug.output;
    EXPECT_NE(debug.output.find("desktop: host call startBanner()"), std::string::npos) << debug.output;
}

// The fallback renderer draws the game's own screens as the GL renderer does: the welcome menu
// (whose sky and hills are a frame stored on its side) and a level. Falling leaves, drifting
// clouds and the level's particles follow the clock, so a few per cent of the pixels may differ;
// a picture drawn unturned differs in most of them.
TEST_F(ProgramTest, SoftwareRendererDrawsTheGamesScreensAsTheGlRendererDoes)
{
    const std::string assets = MARBLE_ASSET_DIR;
    if (!std::filesystem::exists(assets + "/jklmainpage.plist")) GTEST_SKIP() << "no generated assets in " << assets;
    for (const char* start : {"", "--level 3"}) {
        SCOPED_TRACE(*start ? start : "welcome menu");
        Png shots[2];
        for (int i = 0; i < 2; ++i) {
            const char* driver = i == 0 ? "opengl" : "software";
            const std::string png = dir_ + "/" + driver + ".png";
            ProcessResult r = runProgram(std::string(start) + " --screenshot '" + png + "' --frames 30 --mute --data-dir '" + dir_ +
                                             "/data-" + driver + "'",
                                         "SDL_VIDEODRIVER=offscreen MARBLE_ASSETS='" + assets + "' SDL_RENDER_DRIVER=" + driver);
            ASSERT_EQ(r.code, 0) << r.output;
            ASSERT_TRUE(loadPng(png, shots[i]));
        }
        ASSERT_EQ(shots[0].w, shots[1].w);
        int differ = 0, samples = 0;
        for (int y = 1; y < shots[0].h; y += 3)
            for (int x = 1; x < shots[0].w; x += 3, ++samples) {
                const Rgb a = shots[0].at(x, y), b = shots[1].at(x, y);
                differ += std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24;
            }
        EXPECT_LT(differ, samples / 20) << differ << " of " << samples << " samples differ";
    }
}

// The fallback renderer draws the same picture.
TEST_F(ProgramTest, SoftwareRendererShowsTheSameFirstScreen)
{
    writeFirstScreenAssets();
    const std::string png = dir_ + "/soft.png";
    ProcessResult r = runProgram("--screenshot '" + png + "' --frames 5 --mute --data-dir '" + dir_ + "/data'",
                                 assetsEnv() + " SDL_RENDER_DRIVER=software");
    ASSERT_EQ(r.code, 0) << r.output;
    // Without this check the test could pass on another renderer, since the colours below are the
    // same ones expected there.
    EXPECT_NE(r.output.find("software renderer"), std::string::npos) << r.output;
    Png img;
    ASSERT_TRUE(loadPng(png, img));
    EXPECT_COLOUR(img.at(20, 700), 4, 40, 90);
    EXPECT_COLOUR(img.at(1260, 20), 252, 40, 90);
    EXPECT_COLOUR(img.at(640, 720 - 510), 250, 220, 0);
    EXPECT_COLOUR(img.at(640, 720 - 270), 0, 200, 60);
}

TEST_F(ProgramTest, WithoutAnyAssetsItStillRunsAndSaysWhatIsMissing)
{
    const std::string png = dir_ + "/empty.png";
    // There is no --mute here, because the missing music file is expected to be reported too. The
    // folder "none" is never created.
    ProcessResult r = runProgram("--screenshot '" + png + "' --frames 3 --data-dir '" + dir_ + "/data'",
                                 "SDL_VIDEODRIVER=offscreen MARBLE_ASSETS='" + dir_ + "/none'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("jklmainpage.plist"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("sound/bgsnd.mp3"), std::string::npos) << r.output;  // music on, file missing
    Png img;
    EXPECT_TRUE(loadPng(png, img));
}

// With the generated asset set in the build tree, the real first screen is far from blank.
TEST_F(ProgramTest, ScreenshotOfTheGeneratedAssets)
{
    // One sheet stands for the whole generated set. A build without it skips the test instead of
    // failing it.
    if (!std::filesystem::exists(std::string(MARBLE_ASSET_DIR) + "/jklmainpage.plist"))
        GTEST_SKIP() << "no generated assets in " << MARBLE_ASSET_DIR;
    const std::string png = dir_ + "/real.png";
    ProcessResult r = runProgram("--screenshot '" + png + "' --frames 60 --mute --data-dir '" + dir_ + "/data'",
                                 "SDL_VIDEODRIVER=offscreen MARBLE_ASSETS='" MARBLE_ASSET_DIR "'");
    ASSERT_EQ(r.code, 0) << r.output;
    Png img;
    ASSERT_TRUE(loadPng(png, img));
    EXPECT_GT(img.distinctColours(), 200u);
}

TEST_F(ProgramTest, ScreenshotFallsBackToOffscreenWhenNoDriverIsNamed)
{
    writeFirstScreenAssets();
    const std::string png = dir_ + "/auto.png";
    // No video driver is passed and runProgram has removed both display variables, so the program
    // has to choose one that works without a screen. --frames is left out too, so the run must end
    // by itself once the picture is taken.
    ProcessResult r = runProgram("--screenshot '" + png + "' --mute --data-dir '" + dir_ + "/data'",
                                 "MARBLE_ASSETS='" + dir_ + "/assets'");
    ASSERT_EQ(r.code, 0) << r.output;
    Png img;
    ASSERT_TRUE(loadPng(png, img));
    EXPECT_GT(img.distinctColours(), 100u);
}

// A hang-up, quit or terminate signal ends the game as closing its window does: the level played so
// far is kept as the last replay, the window settings are written (and the progress, when there is
// any), and the exit is clean.
TEST_F(ProgramTest, QuitSignalsEndTheGameKeepingItsReplayAndSettings)
{
    for (const char* signal : {"HUP", "QUIT", "TERM"}) {
        const std::string data = dir_ + "/data-" + signal, log = dir_ + "/log-" + signal;
        // The signal goes once the first frame is up, so the level is under way.
        ProcessResult r = desktoptest::runCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MARBLE_DEBUG_LOG=1 '"
            MARBLE_DESKTOP_PROGRAM "' --level 2 --autoplay --mute --data-dir '" + data + "' >'" + log + "' 2>&1 & pid=$!; "
            "for i in $(seq 600); do grep -q 'first frame presented' '" + log + "' && break; sleep 0.05; done; sleep 0.3; "
            "kill -" + signal + " $pid; wait $pid; echo \"exit $?\"");
        EXPECT_NE(r.output.find("exit 0"), std::string::npos) << signal << ": " << r.output;
        std::string error;
        Replay last;
        EXPECT_TRUE(Replay::load(data + "/last.replay", last, error)) << signal << ": " << error;
        EXPECT_EQ(last.level, 2) << signal;
        EXPECT_TRUE(std::filesystem::exists(data + "/window.cfg")) << signal;
    }
}

// A device, pipe or folder at the path, or a folder that cannot take the file, is refused before
// the run starts; whatever was there stays.
TEST_F(ProgramTest, UnwritableRecordAndScreenshotPathsExitWithCodeTwoAtStart)
{
    const std::string fifo = dir_ + "/pipe", folder = dir_ + "/folder", readOnly = dir_ + "/ro";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    const struct {
        std::string path;
        const char* mentions;
    } cases[] = {
        {dir_ + "/no/such/dir/x.png", "does not exist"},
        {"/dev/full", "is a device"},
        {"/dev/null", "is a device"},
        {fifo, "is a pipe"},
        {folder, "is a folder"},
        {readOnly + "/x.png", "not writable"},
    };
    for (const char* flag : {"--screenshot", "--record"}) {
        for (const auto& c : cases) {
            if (c.path.rfind(readOnly, 0) == 0 && ::geteuid() == 0) continue;  // root writes anywhere
            ProcessResult r = runProgram(std::string(flag) + " '" + c.path + "' --frames 2 --mute --data-dir '" + dir_ + "/data'");
            EXPECT_EQ(r.code, 2) << flag << " " << c.path << ": " << r.output;
            EXPECT_NE(r.output.find(flag), std::string::npos) << r.output;
            EXPECT_NE(r.output.find(c.mentions), std::string::npos) << flag << " " << c.path << ": " << r.output;
        }
    }
    struct stat st;
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/data/last.replay")) << "the run went ahead";
    ::chmod(readOnly.c_str(), 0755);
}

TEST_F(ProgramTest, BadCommandLinesExitWithCodeTwoAndSayWhy)
{
    // Levels 0 and 49 lie just outside the accepted 1 to 48. --screenshot and --data-dir come
    // without the value they need, while --mute=1 gives a value to a switch that takes none.
    const struct {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"-x", "unknown option \"-x\""},
        {"--level 0", "--level"},
        {"--level 49", "--level"},
        {"--level abc", "abc"},
        {"--frames -1", "--frames"},
        {"--screenshot", "--screenshot"},
        {"--data-dir", "--data-dir"},
        {"--mute=1", "--mute"},
    };
    for (const auto& c : cases) {
        ProcessResult r = runProgram(c.args);
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << ": " << r.output;
    }
    // Folders cannot be created under /proc even by root, so this case also fails as expected when
    // the tests run with full rights.
    ProcessResult bad = runProgram("--data-dir /proc/nope");
    EXPECT_EQ(bad.code, 2) << bad.output;
    EXPECT_NE(bad.output.find("/proc/nope"), std::string::npos) << bad.output;
}

TEST_F(ProgramTest, HelpListsTheOptions)
{
    ProcessResult r = runProgram("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* opt : {"--level", "--screenshot", "--frames", "--data-dir", "--mute", "--stretch", "--fullscreen",
                            "--windowed", "--help", "MARBLE_DEBUG_LOG"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

// Progress lives in the data folder: the one given, created with its parents, or the XDG default.
TEST_F(ProgramTest, DataFolderIsCreatedAndHoldsTheSettingsFile)
{
    ProcessResult r = runProgram("--frames 2 --mute --data-dir '" + dir_ + "/a/b'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/a/b"));
    EXPECT_NE(r.output.find(dir_ + "/a/b/UserDefault.xml"), std::string::npos) << r.output;

    // Without --data-dir the folder comes from XDG_DATA_HOME, with "marble-chain" added below it.
    ProcessResult xdg = runProgram("--frames 2 --mute", "SDL_VIDEODRIVER=offscreen XDG_DATA_HOME='" + dir_ + "/xdg'");
    EXPECT_EQ(xdg.code, 0) << xdg.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/xdg/marble-chain"));
    EXPECT_NE(xdg.output.find(dir_ + "/xdg/marble-chain/UserDefault.xml"), std::string::npos) << xdg.output;
}

// A second copy on a folder in use would tear the settings file: it names the folder and leaves.
TEST_F(ProgramTest, ASecondCopyOnTheSameDataFolderExitsWithCodeTwo)
{
    // The test process plays the first copy: the lock lives until the end of the test, so it is
    // still held while the child runs.
    const desktop::DataDirLock running(dir_);
    ASSERT_TRUE(running.held()) << running.error();
    ProcessResult r = runProgram("--frames 2 --mute --data-dir '" + dir_ + "'");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("\"" + dir_ + "\" is in use by another copy"), std::string::npos) << r.output;
    // The missing settings file shows that the second copy left before writing to the folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/UserDefault.xml"));
}

TEST_F(ProgramTest, StartLevelReachesTheApplication)
{
    ProcessResult r = runProgram("--frames 2 --mute --level 13 --data-dir '" + dir_ + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("start level 13"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, PacedRunWithSoundOnTheDummyDriverEnds)
{
    writeFirstScreenAssets();
    // Sound stays on and no screenshot is asked for; the run has to stop after its 10 frames and
    // exit with 0.
    ProcessResult r = runProgram("--frames 10 --data-dir '" + dir_ + "'", assetsEnv());
    EXPECT_EQ(r.code, 0) << r.output;
}

} // namespace

// A replay that cannot be played is refused before anything opens, with its reason and status 2;
// so is a skill the computer player does not have.
TEST_F(ProgramTest, UnplayableReplaysAndUnknownSkillsExitWithCodeTwo)
{
    const std::string good = "marble-chain replay 1\nlevel 3\nseed 5\nplayer person\nframes 10\nresult unfinished 0\n";
    auto sealed = [](const std::string& body) {
        std::uint32_t h = 2166136261u;
        for (unsigned char c : body) h = (h ^ c) * 16777619u;
        char sum[16];
        std::snprintf(sum, sizeof sum, "%08x", h);
        return body + "end " + sum + "\n";
    };
    const struct {
        const char* name;
        std::string text;
        const char* mentions;
    } cases[] = {
        {"damaged", sealed(good) + "garbage\n", "damaged"},
        {"changed", [&] { std::string t = sealed(good); t.replace(t.find("seed 5"), 6, "seed 6"); return t; }(), "check sum"},
        {"version", sealed("marble-chain replay 7\nlevel 3\nseed 5\nframes 10\n"), "replay version 7"},
        {"level", sealed("marble-chain replay 1\nlevel 60\nseed 5\nframes 10\n"), "level 60 is outside 1 to 48"},
        {"crowded", [&] { std::string t = good; for (int i = 0; i < 16000; ++i) t += "event 5 back\n"; return sealed(t); }(),
         "more than 256 events in frame 5"},
    };
    for (const auto& c : cases) {
        const std::string path = dir_ + "/" + c.name + ".replay";
        std::ofstream(path) << c.text;
        ProcessResult r = runProgram("--replay '" + path + "' --mute --data-dir '" + dir_ + "/data'");
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find("replay " + path + ": "), std::string::npos) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.name << ": " << r.output;
    }
    ProcessResult missing = runProgram("--replay '" + dir_ + "/none.replay' --data-dir '" + dir_ + "/data'");
    EXPECT_EQ(missing.code, 2) << missing.output;
    EXPECT_NE(missing.output.find("none.replay\" not found"), std::string::npos) << missing.output;
    ProcessResult skill = runProgram("--autoplay master");
    EXPECT_EQ(skill.code, 2) << skill.output;
    EXPECT_NE(skill.output.find("\"master\" is not a skill"), std::string::npos) << skill.output;
}

// A level file is played in place of the game's levels; one that cannot be played is refused before
// anything opens, with the line and field at fault and status 2.
TEST_F(ProgramTest, LevelFilesArePlayedOrRefusedWithTheirReason)
{
    const std::string good = writeLevelFile(builtInLevelFile(7));
    std::string otherFormat = good;
    otherFormat.replace(otherFormat.find("format=\"1\""), 10, "format=\"9\"");
    const struct {
        const char* name;
        std::string text;
        const char* mentions;
    } cases[] = {
        {"cut", good.substr(0, good.size() / 3), "not a level file"},
        {"format", otherFormat, "line 2: level format: format 9"},
        {"huge", std::string(kMaxLevelFileBytes + 1, ' '), "is larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        const std::string path = dir_ + "/" + c.name + ".level";
        std::ofstream(path) << c.text;
        ProcessResult r = runProgram("--level-file '" + path + "' --mute --data-dir '" + dir_ + "/data'");
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find("level file "), std::string::npos) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(path), std::string::npos) << c.name << ": " << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.name << ": " << r.output;
    }
    const std::string path = dir_ + "/good.level", shot = dir_ + "/good.png";
    std::ofstream(path) << good;
    ProcessResult r = runProgram("--level-file '" + path + "' --mute --frames 30 --screenshot '" + shot + "' --data-dir '" +
                                 dir_ + "/data'", "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("start level " + std::to_string(kFileLevel)), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/data/last.replay")) << "a level file's play is no replay";
}

// The computer player's game, recorded while it plays, is played back headless: the two runs show
// the very same picture at the same frame of the level, and the data folder keeps the replay too.
TEST_F(ProgramTest, ARecordedComputerGameReplaysToTheSamePicture)
{
    if (!std::filesystem::exists(std::string(MARBLE_ASSET_DIR) + "/jklgameplay.plist"))
        GTEST_SKIP() << "no generated assets in " << MARBLE_ASSET_DIR;
    const std::string env = "SDL_VIDEODRIVER=offscreen MARBLE_ASSETS='" MARBLE_ASSET_DIR "'";
    const std::string rec = dir_ + "/game.replay", a = dir_ + "/played.png", b = dir_ + "/replayed.png";
    // Both runs stop at 2400 frames, so their screenshots show the same moment of the game.
    ProcessResult played = runProgram("--autoplay expert --level 4 --record '" + rec + "' --mute --frames 2400 --screenshot '" + a +
                                          "' --data-dir '" + dir_ + "/data'",
                                      env);
    ASSERT_EQ(played.code, 0) << played.output;
    ASSERT_TRUE(std::filesystem::exists(dir_ + "/data/last.replay"));
    // Level and player are not passed, so they have to come from the recording. The separate data
    // folder keeps anything the first run saved from affecting the replay.
    ProcessResult replayed =
        runProgram("--replay '" + rec + "' --mute --frames 2400 --screenshot '" + b + "' --data-dir '" + dir_ + "/data2'", env);
    ASSERT_EQ(replayed.code, 0) << replayed.output;
    Png pa, pb;
    ASSERT_TRUE(loadPng(a, pa));
    ASSERT_TRUE(loadPng(b, pb));
    // The loop below indexes both pictures by the size of the first, so unequal sizes must end the
    // test here.
    ASSERT_EQ(pa.px.size(), pb.px.size());
    std::size_t differ = 0;
    // Counts differing bytes, up to four for a pixel. Unlike the colour checks above there is no
    // tolerance: a single byte fails the test.
    for (std::size_t i = 0; i < pa.px.size(); ++i) differ += pa.px[i] != pb.px[i];
    EXPECT_EQ(differ, 0u) << "bytes that differ between the played and the replayed frame";
}

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> folderFiles(const std::string& dir)
{
    std::map<std::string, std::string> files;
    if (std::filesystem::exists(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir)) files[e.path().filename().string()] = fileText(e.path().string());
    return files;
}

} // namespace

// The computer player started on the last level plays it to its won screen and ends the program,
// saying the game is done. Its won replay, watched, ends the same way and stores nothing: neither
// in an empty data folder (no best score, stars or unlock handed over) nor in the player's own.
// Stopped early by --frames, a replay says so and exits 1; an unfinished recording stops at its end.
TEST_F(ProgramTest, AutoplayEndsTheGameAndAWatchedReplayStoresNothing)
{
    if (!std::filesystem::exists(std::string(MARBLE_ASSET_DIR) + "/jklgameplay.plist"))
        GTEST_SKIP() << "no generated assets in " << MARBLE_ASSET_DIR;
    const std::string env = "SDL_VIDEODRIVER=offscreen MARBLE_ASSETS='" MARBLE_ASSET_DIR "'";
    const std::string won = dir_ + "/won.replay", shot = " --screenshot '" + dir_ + "/shot.png'";
    ProcessResult played = runProgram("--autoplay expert --level 48 --seed 7 --mute --frames 200000 --record '" + won + "' --data-dir '" +
                                          dir_ + "/player'" + shot,
                                      env);
    ASSERT_EQ(played.code, 0) << played.output;
    EXPECT_NE(played.output.find("autoplay: the game is done: level 48 won"), std::string::npos) << played.output;
    ASSERT_NE(fileText(won).find("\nresult won "), std::string::npos) << fileText(won);

    const std::map<std::string, std::string> profile = folderFiles(dir_ + "/player");
    ASSERT_EQ(profile.count("UserDefault.xml"), 1u);
    for (const std::string& data : {dir_ + "/empty", dir_ + "/player"}) {
        SCOPED_TRACE(data);
        const std::map<std::string, std::string> before = folderFiles(data);
        ProcessResult r = runProgram("--replay '" + won + "' --mute --frames 200000 --data-dir '" + data + "'" + shot, env);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("the same end"), std::string::npos) << r.output;
        EXPECT_EQ(folderFiles(data), before);
    }

    ProcessResult cut = runProgram("--replay '" + won + "' --mute --frames 300 --data-dir '" + dir_ + "/empty'" + shot, env);
    EXPECT_EQ(cut.code, 1) << cut.output;
    EXPECT_NE(cut.output.find("replay: level 48 stopped at frame "), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("before the recorded end (won at frame"), std::string::npos) << cut.output;

    const std::string unfinished = dir_ + "/unfinished.replay";
    // The leak checker's own tracer has crashed at this run's exit under the sanitizers (a signal in
    // the tracer, no leak reported); the runs above keep the leak check.
    ProcessResult recorded = runProgram("--autoplay expert --level 3 --seed 7 --mute --frames 400 --record '" + unfinished +
                                            "' --data-dir '" + dir_ + "/player2'" + shot,
                                        env + " ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    ProcessResult stopped = runProgram("--replay '" + unfinished + "' --mute --frames 200000 --data-dir '" + dir_ + "/empty'" + shot, env);
    EXPECT_EQ(stopped.code, 0) << stopped.output;
    EXPECT_NE(stopped.output.find("replay: level 3 unfinished at frame 399; recorded: unfinished at frame 399: the same end"),
              std::string::npos)
        << stopped.output;
}

// A real window on a virtual screen with no window manager, handled from outside as a player's
// desktop or another program would: shrunk below the smallest size it allows, it comes back to
// that size; destroyed, or its connection killed, it ends as a close does, status 0, with the
// window's settings written.
TEST_F(ProgramTest, AWindowHandledFromOutsideKeepsItsSizeAndEndsAsAClose)
{
    if (desktoptest::runCommand("command -v xvfb-run && command -v xdotool").code != 0)
        GTEST_SKIP() << "needs xvfb-run and xdotool (apt-get install xvfb xdotool)";
    const struct {
        const char* how;
        const char* ending;
    } cases[] = {{"windowclose", "window was destroyed"}, {"windowkill", "connection to the display was lost"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string data = dir_ + "/" + c.how;
        // The program in the background; its status is the script's.
        const std::string script =
            "'" MARBLE_DESKTOP_PROGRAM "' --mute --windowed --level 2 --data-dir '" + data + "' & game=$!; "
            + waitForWindow("Marble Chain") +
            "sleep 1; xdotool windowsize $w 120 60; "
            "for i in $(seq 100); do xdotool getwindowgeometry $w | grep -q 'Geometry: 640x360' && break; sleep 0.1; done; "
            "xdotool getwindowgeometry $w; "
            "xdotool " + std::string(c.how) + " $w; "
            "for i in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done; "
            "kill -0 $game 2>/dev/null && { echo still running; kill -9 $game; }; wait $game";
        ProcessResult r = runOnVirtualScreen("SDL_AUDIODRIVER=dummy MARBLE_ASSETS='" MARBLE_ASSET_DIR "'", script);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("Geometry: 640x360"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.ending), std::string::npos) << r.output;
        EXPECT_NE(fileText(data + "/window.cfg").find("width=640"), std::string::npos) << r.output;
    }
}

// Started with no terminal (from a desktop menu), a refused start says why in a message box as
// well as on stderr: a window comes up and the program waits on it.
TEST_F(ProgramTest, ARefusedStartWithNoTerminalShowsAMessageBox)
{
    if (desktoptest::runCommand("command -v xvfb-run && command -v xdotool && test -d /usr/share/fonts/X11/misc").code != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and the X core fonts (apt-get install xvfb xdotool xfonts-base)";
    const std::string script =
        "'" MARBLE_DESKTOP_PROGRAM "' --level 99 --data-dir '" + dir_ + "' 2>'" + dir_ + "/err' & game=$!; sleep 2; "
        "kill -0 $game && echo waiting with $(xdotool search --onlyvisible --name '.*' | wc -l) window; "
        "kill $game; wait $game; true";
    ProcessResult r = runOnVirtualScreen("", script);
    EXPECT_NE(r.output.find("waiting with 1 window"), std::string::npos) << r.output;
    const std::string err = fileText(dir_ + "/err");
    EXPECT_NE(err.find("\"99\" is not a level number"), std::string::npos) << err;
    EXPECT_EQ(err.find("no message box"), std::string::npos) << err;
}

// With --seed the computer player's run is the same game in a paced window as headless: the same
// level seed, the same shots at the same frames, and --frames stops both at the same game frame.
TEST_F(ProgramTest, TheSameSeedPlaysTheSameGamePacedAndHeadless)
{
    const std::string env = "SDL_VIDEODRIVER=offscreen";
    const std::string paced = dir_ + "/paced.replay", headless = dir_ + "/headless.replay";
    const std::string common = "--autoplay expert --level 1 --seed 7 --mute --frames 300 ";
    ProcessResult a = runProgram(common + "--record '" + paced + "' --data-dir '" + dir_ + "/a'", env);
    ASSERT_EQ(a.code, 0) << a.output;
    ProcessResult b = runProgram(common + "--record '" + headless + "' --screenshot '" + dir_ + "/b.png' --data-dir '" + dir_ + "/b'", env);
    ASSERT_EQ(b.code, 0) << b.output;
    auto text = [](const std::string& path) {
        std::ifstream in(path);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    };
    const std::string recorded = text(paced);
    ASSERT_NE(recorded.find("event "), std::string::npos) << "no shot in the run: the comparison shows little\n" << recorded;
    EXPECT_NE(recorded.find("seed 7\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded, text(headless));
}

// A replay watched in a real window: the title says so, clicks on the board and the pause button
// change nothing, Escape ends it (a run stopped before its end: status 1, said so), and the data
// folder stays empty: no profile, no replay, no window settings.
TEST_F(ProgramTest, AReplayInAWindowIsWatchedNotPlayed)
{
    if (desktoptest::runCommand("command -v xvfb-run && command -v xdotool").code != 0)
        GTEST_SKIP() << "needs xvfb-run and xdotool (apt-get install xvfb xdotool)";
    if (!std::filesystem::exists(std::string(MARBLE_ASSET_DIR) + "/jklgameplay.plist"))
        GTEST_SKIP() << "no generated assets in " << MARBLE_ASSET_DIR;
    const std::string rec = dir_ + "/long.replay", data = dir_ + "/watcher";
    ASSERT_EQ(runProgram("--autoplay expert --level 2 --seed 3 --mute --frames 3000 --record '" + rec + "' --data-dir '" + dir_ +
                             "/player' --screenshot '" + dir_ + "/p.png'",
                         "SDL_VIDEODRIVER=offscreen MARBLE_ASSETS='" MARBLE_ASSET_DIR "'")
                  .code,
              0);
    const std::string script =
        "'" MARBLE_DESKTOP_PROGRAM "' --replay '" + rec + "' --windowed --mute --data-dir '" + data + "' & game=$!; "
        + waitForWindow("watching a replay") +
        "echo title: $(xdotool getwindowname $w); sleep 1; "
        "for at in '640 400' '1175 50' '300 500'; do xdotool mousemove --window $w $at click 1; sleep 0.3; done; "
        "xdotool key --window $w space Tab; sleep 0.5; kill -0 $game && echo still watching; "
        "xdotool key --window $w Escape; "
        "for i in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done; "
        "kill -0 $game 2>/dev/null && { echo not ended by Escape; kill -9 $game; }; wait $game";
    ProcessResult r = runOnVirtualScreen("SDL_AUDIODRIVER=dummy MARBLE_ASSETS='" MARBLE_ASSET_DIR "'", script);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("title: Marble Chain - watching a replay"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("still watching"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("replay: level 2 stopped at frame "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("not ended by Escape"), std::string::npos) << r.output;
    EXPECT_TRUE(folderFiles(data).empty()) << r.output;
}

// With no window manager, a resized window switched to fullscreen and back (F11 twice) still maps
// clicks where the picture is: a click on Play, where a 1000 x 700 window shows it, opens the
// theme selection (its banner call is the second one of the run).
TEST_F(ProgramTest, AfterAResizeAndFullscreenTwiceClicksLandOnThePicture)
{
    if (desktoptest::runCommand("command -v xvfb-run && command -v xdotool").code != 0)
        GTEST_SKIP() << "needs xvfb-run and xdotool (apt-get install xvfb xdotool)";
    if (!std::filesystem::exists(std::string(MARBLE_ASSET_DIR) + "/jklmainpage.plist"))
        GTEST_SKIP() << "no generated assets in " << MARBLE_ASSET_DIR;
    // 1000 x 700 shows the 16:9 picture 1000 x 562.5 with bars of 68.75 above and below: Play, at
    // (640, 270) of 1280 x 720, lies at (500, 420) of the window.
    const std::string script =
        "'" MARBLE_DESKTOP_PROGRAM "' --windowed --mute --data-dir '" + dir_ + "' & game=$!; "
        + waitForWindow("Marble Chain") +
        "sleep 1; xdotool windowsize $w 1000 700; sleep 1; "
        "xdotool key --window $w F11; sleep 1; xdotool key --window $w F11; sleep 1; "
        "xdotool mousemove --window $w 500 420 click 1; sleep 2; "
        "kill $game; wait $game; true";
    ProcessResult r = runOnVirtualScreen("SDL_AUDIODRIVER=dummy MARBLE_DEBUG_LOG=1 MARBLE_ASSETS='" MARBLE_ASSET_DIR "'", script);
    std::size_t banners = 0;
    for (std::size_t at = r.output.find("showBanner"); at != std::string::npos; at = r.output.find("showBanner", at + 1)) ++banners;
    EXPECT_EQ(banners, 2u) << r.output;
}

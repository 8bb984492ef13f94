/*
 * Checks how the desktop program turns its command line and environment into settings and folders.
 * The parser tests are table driven: a row's words go through parseOptions into a fresh Options,
 * then either the resulting fields or the error text is compared. The folder tests share a fixture
 * that supplies a scratch folder under /tmp and puts XDG_DATA_HOME back afterwards. They change
 * the environment, and one changes the current folder; both belong to the whole process, so
 * whatever a test alters beyond XDG_DATA_HOME it restores itself before it ends.
 */
#include "platform/desktop/Options.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using desktop::Options;
using desktop::parseOptions;

namespace {

// One accepted command line and the fields it must give. Rows are filled by position, so a change
// in field order means changing the table too. A 0 or an empty string stands for an option that
// was not given.
struct GoodCase {
    std::vector<std::string> args;
    int level;
    std::string screenshot;
    int frames;
    std::string dataDir;
    bool mute, help;
};

// All six result fields are compared for each row, so a row also proves that the options it leaves
// out keep their defaults. The rows include both ends of the level range, 1 and 48, and the
// largest frame count, 1000000.
TEST(Options, AcceptsEveryOptionInBothSpellings)
{
    const GoodCase cases[] = {
        {{}, 0, "", 0, "", false, false},
        {{"--level", "1"}, 1, "", 0, "", false, false},
        {{"--level=48"}, 48, "", 0, "", false, false},
        {{"--screenshot", "a.png", "--frames", "30"}, 0, "a.png", 30, "", false, false},
        {{"--frames=5", "--screenshot=b.png"}, 0, "b.png", 5, "", false, false},
        // A screenshot without a frame count shows the first frame.
        {{"--screenshot", "c.png"}, 0, "c.png", 1, "", false, false},
        {{"--frames", "1000000"}, 0, "", 1000000, "", false, false},
        {{"--data-dir", "/tmp/x", "--mute"}, 0, "", 0, "/tmp/x", true, false},
        {{"--help"}, 0, "", 0, "", false, true},
        {{"-h", "--level", "7"}, 7, "", 0, "", false, true},
    };
    for (const GoodCase& c : cases) {
        Options o;
        auto r = parseOptions(c.args, o);
        // The arguments joined with spaces, to tell in a failure message which row went wrong.
        std::string line;
        for (auto& a : c.args) line += a + " ";
        // ASSERT ends the test here because the fields mean nothing after a failed parse; the
        // EXPECT lines below let the remaining fields and rows still be checked.
        ASSERT_TRUE(r.ok) << line << ": " << r.error;
        EXPECT_EQ(o.level, c.level) << line;
        EXPECT_EQ(o.screenshot, c.screenshot) << line;
        EXPECT_EQ(o.frames, c.frames) << line;
        EXPECT_EQ(o.dataDir, c.dataDir) << line;
        EXPECT_EQ(o.mute, c.mute) << line;
        EXPECT_EQ(o.help, c.help) << line;
    }
}

// The screen mode has three values, so that naming neither mode (Remembered) differs from asking
// for a window. Repeating the same mode is accepted; giving both modes is refused, as a row of the
// next test shows.
TEST(Options, WindowOptions)
{
    const struct {
        std::vector<std::string> args;
        bool stretch;
        Options::Screen screen;
    } cases[] = {
        {{}, false, Options::Screen::Remembered},
        {{"--stretch"}, true, Options::Screen::Remembered},
        {{"--fullscreen"}, false, Options::Screen::Fullscreen},
        {{"--windowed", "--stretch"}, true, Options::Screen::Windowed},
        {{"--fullscreen", "--fullscreen"}, false, Options::Screen::Fullscreen},
    };
    for (const auto& c : cases) {
        Options o;
        ASSERT_TRUE(parseOptions(c.args, o).ok);
        EXPECT_EQ(o.stretch, c.stretch);
        EXPECT_EQ(o.screen, c.screen);
    }
}

// The numeric rows lie just outside the accepted ranges: 0 and 49 for a level, 0 and 1000001 for
// frames, -1 and 2147483648 for a seed. Others cover trailing letters, a leading space, an empty
// value, a number too large for an int, and a value given to a plain switch.
TEST(Options, RejectsUnknownOptionsAndBadValuesWithAMessageNamingThem)
{
    const struct {
        std::vector<std::string> args;
        // Text that must occur somewhere in the error: the option, the offending value or part of
        // the message.
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"level"}, "level"},
        {{"--level"}, "--level"},
        {{"--level", "0"}, "0"},
        {{"--level", "49"}, "49"},
        {{"--level", "-3"}, "-3"},
        {{"--level", "3x"}, "3x"},
        {{"--level", " 3"}, "--level"},
        {{"--level", ""}, "--level"},
        {{"--level", "99999999999999999999"}, "--level"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "1000001"}, "--frames"},
        {{"--frames=abc"}, "abc"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", "--frames", "3"}, "--screenshot"},
        {{"--screenshot="}, "--screenshot"},
        {{"--data-dir"}, "--data-dir"},
        {{"--mute=yes"}, "--mute"},
        {{"--help=1"}, "--help"},
        {{"--stretch=1"}, "--stretch"},
        {{"--fullscreen", "--windowed"}, "cannot both"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "2147483648"}, "2147483648"},
        {{"--seed", "x"}, "x"},
        {{"--replay", "a.replay", "--seed", "3"}, "--seed"},
    };
    for (const auto& c : cases) {
        Options o;
        o.level = 5;  // a failed parse leaves the options as they were
        auto r = parseOptions(c.args, o);
        std::string line;
        for (auto& a : c.args) line += a + " ";
        EXPECT_FALSE(r.ok) << line;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << line << " -> " << r.error;
        // The 5 differs from the default 0 and from every level in the table, so a parser that
        // stored 49 before checking its range would be caught here.
        EXPECT_EQ(o.level, 5) << line;
    }
}

// The skill after --autoplay is optional: alone it gives "expert", and a following word is taken
// as the skill unless it is itself an option. So "--autoplay --seed 0" gives expert and seed 0.
// The second table holds bad values and pairs of options that exclude each other.
TEST(Options, ReplayRecordAndAutoplay)
{
    const struct {
        std::vector<std::string> args;
        std::string record, replay, autoplay;
        int frames;
        // -1 means no seed was given, since 0 is a valid one. The defaults here let most rows stop
        // after frames, but a row that names a level file has to spell out the seed before it.
        int seed = -1;
        std::string levelFile = "";
    } cases[] = {
        {{"--record", "a.replay"}, "a.replay", "", "", 0},
        {{"--record=b.replay", "--level", "3"}, "b.replay", "", "", 0},
        {{"--replay", "c.replay"}, "", "c.replay", "", 0},
        {{"--replay=c.replay", "--screenshot", "x.png", "--frames", "600"}, "", "c.replay", "", 600},
        {{"--autoplay"}, "", "", "expert", 0},
        {{"--autoplay", "novice"}, "", "", "novice", 0},
        {{"--autoplay=casual", "--mute"}, "", "", "casual", 0},
        {{"--autoplay", "--mute"}, "", "", "expert", 0},  // an option after it is not its skill
        {{"--autoplay", "casual", "--record", "d.replay"}, "d.replay", "", "casual", 0},
        {{"--autoplay", "--seed", "0"}, "", "", "expert", 0, 0},
        {{"--seed=2147483647", "--frames", "9"}, "", "", "", 9, 2147483647},
        {{"--level-file", "my.level", "--autoplay"}, "", "", "expert", 0, -1, "my.level"},
        {{"--level-file=a b.level", "--record", "r.replay"}, "r.replay", "", "", 0, -1, "a b.level"},
    };
    // Only the fields in this table are compared; the --level, --mute and --screenshot in some
    // rows just show that the combination is accepted.
    for (const auto& c : cases) {
        Options o;
        std::string line;
        for (auto& a : c.args) line += a + " ";
        auto r = parseOptions(c.args, o);
        ASSERT_TRUE(r.ok) << line << ": " << r.error;
        EXPECT_EQ(o.record, c.record) << line;
        EXPECT_EQ(o.replay, c.replay) << line;
        EXPECT_EQ(o.autoplay, c.autoplay) << line;
        EXPECT_EQ(o.frames, c.frames) << line;
        EXPECT_EQ(o.seed, c.seed) << line;
        EXPECT_EQ(o.levelFile, c.levelFile) << line;
    }
    const struct {
        std::vector<std::string> args;
        // Longer phrases than in the earlier table, because for a conflict the message must also
        // say which option to leave out.
        const char* mentions;
    } bad[] = {
        {{"--autoplay", "master"}, "\"master\" is not a skill (novice|casual|expert)"},
        {{"--autoplay="}, "is not a skill"},
        {{"--record"}, "--record needs a file name"},
        {{"--replay"}, "--replay needs a file name"},
        {{"--replay", "a", "--level", "2"}, "leave out --level"},
        {{"--replay", "a", "--record", "b"}, "do not go together"},
        {{"--replay", "a", "--autoplay"}, "leave out --autoplay"},
        {{"--level-file"}, "--level-file needs a file name"},
        {{"--level-file", "a.level", "--level", "2"}, "leave out --level"},
        {{"--level-file", "a.level", "--replay", "b"}, "leave out --level-file"},
    };
    for (const auto& c : bad) {
        Options o;
        std::string line;
        for (auto& a : c.args) line += a + " ";
        auto r = parseOptions(c.args, o);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << line << " -> " << r.error;
    }
}

class DataDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the six X's in place with the name it made.
        char tmpl[] = "/tmp/desktop_datadir_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // The value is copied, since a later setenv may invalidate the pointer from getenv. The
        // separate flag keeps an unset variable apart from one set to an empty string.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        savedXdg_ = xdg ? xdg : "";
        hadXdg_ = xdg != nullptr;
    }
    void TearDown() override
    {
        if (hadXdg_) setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::system(("rm -rf '" + root_ + "'").c_str());
    }
    // False for a missing path as well as for one that is not a folder; stat follows symbolic
    // links.
    static bool isDir(const std::string& p)
    {
        struct stat st;
        return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    std::string root_, savedXdg_;
    bool hadXdg_ = false;
};

// prepareDataDir makes the missing parents too and writes the cleaned path back into the options:
// "/a/b/c/" loses its last slash, so the settings path built from it has a single one.
TEST_F(DataDir, CreatesMissingNestedFolder)
{
    Options o;
    o.dataDir = root_ + "/a/b/c/";
    std::string error;
    ASSERT_TRUE(desktop::prepareDataDir(o, error)) << error;
    EXPECT_EQ(o.dataDir, root_ + "/a/b/c");
    EXPECT_TRUE(isDir(o.dataDir));
    EXPECT_EQ(desktop::settingsFilePath(o), root_ + "/a/b/c/UserDefault.xml");
}

// With no folder in the options, the default is chosen, created and stored in o.dataDir, where
// later callers such as settingsFilePath can read it.
TEST_F(DataDir, DefaultsUnderXdgDataHome)
{
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    Options o;
    std::string error;
    ASSERT_TRUE(desktop::prepareDataDir(o, error)) << error;
    EXPECT_EQ(o.dataDir, root_ + "/marble-chain");
    EXPECT_TRUE(isDir(o.dataDir));
}

TEST_F(DataDir, AFileInTheWayIsAnError)
{
    std::string file = root_ + "/file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Two ways to be blocked: the folder's own path is a file, or one of its parents is. The error
    // must name the folder asked for in both.
    for (std::string dir : {file, file + "/sub"}) {
        Options o;
        o.dataDir = dir;
        std::string error;
        EXPECT_FALSE(desktop::prepareDataDir(o, error)) << dir;
        EXPECT_NE(error.find(dir), std::string::npos) << error;
    }
}

// Without XDG_DATA_HOME and HOME the data goes under the account's home folder, never into the
// current folder; a default folder that cannot be made is named as the default, not as --data-dir.
TEST_F(DataDir, WithoutHomeTheAccountsHomeFolderAndHonestMessages)
{
    // The fixture saves only XDG_DATA_HOME, so HOME is kept and restored here.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // Read from the account database, which does not depend on HOME.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(desktop::defaultDataDir(), std::string(account->pw_dir) + "/.local/share/marble-chain");
    const std::string file = root_ + "/file";
    std::fclose(std::fopen(file.c_str(), "w"));
    // The default now becomes a folder inside a regular file, which cannot be created whatever
    // rights the user has.
    setenv("XDG_DATA_HOME", file.c_str(), 1);
    Options o;
    std::string error;
    EXPECT_FALSE(desktop::prepareDataDir(o, error));
    // The colon matters: the message may suggest --data-dir, as checked below, but must not blame
    // an option nobody gave.
    EXPECT_EQ(error.find("--data-dir:"), std::string::npos) << error;
    EXPECT_NE(error.find("the data folder \"" + file + "/marble-chain\""), std::string::npos) << error;
    EXPECT_NE(error.find("choose another with --data-dir"), std::string::npos) << error;
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

} // namespace

namespace {

// Walks down the search order by taking away each source in turn: the variable, then assets beside
// the program, then the share folder of the prefix, and at last an empty string when nothing is
// left.
TEST_F(DataDir, AssetRootFromTheEnvironmentThenNextToTheProgram)
{
    const char* had = std::getenv("MARBLE_ASSETS");
    const std::string saved = had ? had : "";
    std::filesystem::create_directories(root_ + "/bin/assets");
    std::ofstream(root_ + "/bin/prog") << "";
    std::filesystem::create_directories(root_ + "/mine");

    setenv("MARBLE_ASSETS", (root_ + "/mine").c_str(), 1);
    EXPECT_EQ(desktop::chooseAssetRoot(root_ + "/bin/prog"), root_ + "/mine");
    // A relative folder is made absolute: files found under it are read again by the found path.
    const std::filesystem::path cwd = std::filesystem::current_path();
    // From root_/bin, "../mine" means root_/mine, and the result must come back without the "..".
    // The old current folder is restored right after the check.
    std::filesystem::current_path(root_ + "/bin");
    setenv("MARBLE_ASSETS", "../mine", 1);
    EXPECT_EQ(desktop::chooseAssetRoot(root_ + "/bin/prog"), root_ + "/mine");
    std::filesystem::current_path(cwd);
    setenv("MARBLE_ASSETS", (root_ + "/missing").c_str(), 1);
    EXPECT_EQ(desktop::chooseAssetRoot(root_ + "/bin/prog"), "");  // a wrong folder is not silently replaced
    unsetenv("MARBLE_ASSETS");
    EXPECT_EQ(desktop::chooseAssetRoot(root_ + "/bin/prog"), root_ + "/bin/assets");
    // An installed program: PREFIX/bin/prog reads PREFIX/share/marble-chain/assets.
    std::filesystem::remove_all(root_ + "/bin/assets");
    // The two program-relative folders never exist together here, so the test does not settle
    // which of them would win.
    std::filesystem::create_directories(root_ + "/share/marble-chain/assets");
    EXPECT_EQ(desktop::chooseAssetRoot(root_ + "/bin/prog"), root_ + "/share/marble-chain/assets");
    // A program outside the build tree never falls back on the build's assets.
    std::filesystem::remove_all(root_ + "/share");
    EXPECT_EQ(desktop::chooseAssetRoot(root_ + "/bin/prog"), "");
    // Even the program's own folder is missing here; the answer is still an empty string.
    EXPECT_EQ(desktop::chooseAssetRoot(root_ + "/missing/prog"), "");

    // The variable is already unset at this point, so only a value that existed before needs
    // putting back.
    if (had) setenv("MARBLE_ASSETS", saved.c_str(), 1);
}

} // namespace

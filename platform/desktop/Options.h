#pragma once
// Command line of the desktop program.
//
//   --level N            start in level N (1..48): the level the game scene starts in
//   --screenshot FILE    run --frames N steps without pacing, write frame N as PNG, exit
//   --frames N           how many game frames to run (1..1000000); without --screenshot they are
//                        paced and shown (catch-up frames count too). Default for --screenshot: 1
//   --data-dir DIR       where progress is stored (created when missing); default
//                        $XDG_DATA_HOME/marble-chain, else ~/.local/share/marble-chain
//   --mute               no music and no sound effects
//   --record FILE        write the replay of the level played (the last one, when several are) to FILE
//   --replay FILE        play FILE back: its level, its seed, its input; with --frames/--screenshot
//                        headless as well. A missing, damaged, other-version or out-of-range-level
//                        file is refused (exit 2). Not with --level, --record or --autoplay
//   --level-file FILE    play the level in FILE (a level file) instead of one of the game's; a damaged,
//                        cut-off, huge, other-format or out-of-range file is refused (exit 2). Not
//                        with --level or --replay
//   --autoplay [SKILL]   the computer player plays (novice, casual or expert; default expert), levels
//                        in order through the result screens, for a person to watch
//   --seed N             the first level's seed and the computer player's (0..2147483647) instead
//                        of the clock's, so a run can be made again. Not with --replay
//   --stretch            stretch the game over the whole window (as on a phone) instead of keeping
//                        its 16:9 shape with black bars
//   --fullscreen         start fullscreen; --windowed: start in a window (either overrides the
//                        mode remembered from the last run)
//   --help               usage on stdout, exit 0
//   --rate-level FILE [--rate-part K/N]
//                        not for people (the usage leaves it out): the game started by itself as a
//                        worker of a level rating. Plays share K (0..N-1) of the rating's plays of the
//                        level in FILE headless, one line per play on stdout, and exits; no window,
//                        no sound, the data folder untouched. Goes with no other option
// Values may also be given as --name=value.
#include <string>
#include <vector>

namespace desktop {

struct Options {
    int level = 0;            // 0: not given
    std::string screenshot;   // empty: not given
    int frames = 0;           // 0: run until the window closes
    std::string dataDir;      // resolved by resolveDataDir when not given
    bool mute = false;
    bool stretch = false;
    // Fullscreen or windowed when given, else what the last run left (WindowSettings).
    enum class Screen { Remembered, Fullscreen, Windowed } screen = Screen::Remembered;
    bool help = false;
    std::string record;       // empty: not given
    std::string replay;       // empty: not given
    std::string levelFile;    // empty: not given
    std::string autoplay;     // the skill's name; empty: a person plays
    int seed = -1;            // -1: from the clock
    std::string rateLevel;    // empty: not a rating worker
    int ratePart = 0, rateParts = 1;
};

struct ParseResult {
    bool ok = true;
    std::string error;  // one line, for stderr, when !ok
};

ParseResult parseOptions(const std::vector<std::string>& args, Options& out);
ParseResult parseOptions(int argc, char** argv, Options& out);
std::string usageText(const std::string& program);

// The data folder to use: the option's value, else the XDG default. Creates it (with parents) when
// missing. False and an error line when it cannot be created or is not a folder.
bool prepareDataDir(Options& options, std::string& error);
std::string defaultDataDir();

// The folder the game's pictures and sounds are read from: $MARBLE_ASSETS when set, else the
// "assets" folder next to the program, else ../share/marble-chain/assets from the program's folder
// (an installed copy), else, for the program in the build tree only, the build's generated assets.
// Empty when none of them is a folder.
std::string chooseAssetRoot(const std::string& programPath);
// The running program's file (through /proc/self/exe), else argv0.
std::string runningProgramPath(const char* argv0);

// Process exit code for a bad command line.
constexpr int kExitUsage = 2;

} // namespace desktop

namespace desktop {
// The settings store's file inside the data folder.
inline std::string settingsFilePath(const Options& options) { return options.dataDir + "/UserDefault.xml"; }
// The replay of the last level played, kept in the data folder.
inline std::string lastReplayPath(const Options& options) { return options.dataDir + "/last.replay"; }
} // namespace desktop

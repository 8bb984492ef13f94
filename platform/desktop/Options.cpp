/*
 * Turns the command line into an Options value and settles the folders the program works with.
 * parseOptions reads the words one by one, then checks which options may go together, and hands
 * over a result only when everything passed. prepareDataDir comes after it, because it fills in or
 * creates the data folder in those same Options. chooseAssetRoot looks for the pictures and sounds
 * starting from the program's own path, the kind of path runningProgramPath returns. Failures come
 * back as messages or empty strings; nothing here prints or exits.
 */
#include "platform/desktop/Options.h"

#include "Classes/autoplay/Skill.h"
#include "Classes/track/LevelCatalogue.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {
// The --level messages and the usage text write this bound out as 48, and the next one as 1000000,
// so a change to either number has to be made there too.
constexpr int kLastLevel = kPlayableLevels;
constexpr int kMaxFrames = 1000000;
// Goes through the same skillByName check as a typed skill, so it must stay a name that function
// knows, or a bare --autoplay would be refused.
constexpr const char* kDefaultSkill = "expert";

// Accepts a whole decimal number from lo to hi, both included. out is written only on success.
// "12x" fails because end stops at the x; "" is refused up front because strtol would read it as 0
// without complaint.
bool parseInt(const std::string& text, int lo, int hi, int& out)
{
    if (text.empty()) return false;
    // strtol sets errno on overflow but never clears it, so an error left from an earlier call
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    // strtol skips leading blanks; a value such as " 3" is not what anyone typed on purpose.
    if (text[0] == ' ' || text[0] == '\t' || text[0] == '+') return false;
    out = int(v);
    return true;
}

ParseResult fail(std::string message) { return ParseResult{false, std::move(message)}; }

bool isDirectory(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder counts as a folder; a missing path gives
    // false.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p
bool makeDirs(const std::string& path)
{
    if (path.empty()) return false;
    // For "/a/b" this makes "/a" at i = 2 and "/a/b" at i = 4. Starting at 1 keeps a leading slash
    // from yielding an empty name.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // mkdir also answers EEXIST when a plain file has the name, so the loop alone does not prove
    // that the path is a folder.
    return isDirectory(path);
}
} // namespace

ParseResult parseOptions(const std::vector<std::string>& args, Options& out)
{
    // Filled in place of out, so a failed parse leaves the caller's options untouched.
    Options o;
    bool framesGiven = false;
    bool ratePartGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // The first = splits the word, so "--record=a=b" names the file "a=b".
        size_t eq = name.find('=');
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Fetches the current option's value, from behind the = or from the next word, and steps i
        // past a word it used. An inline value may be empty or begin with --, so callers that need
        // text test for empty themselves.
        auto takeValue = [&](std::string& v) {
            if (inlineValue) {
                v = value;
                return true;
            }
            // An option name where the value should be means the value was forgotten.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            v = args[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            if (inlineValue) return fail("--help takes no value");
            // Parsing goes on after --help, so a wrong option later in the line still fails.
            o.help = true;
        } else if (name == "--mute" || name == "--stretch" || name == "--fullscreen" || name == "--windowed") {
            if (inlineValue) return fail(name + " takes no value");
            if (name == "--mute") o.mute = true;
            else if (name == "--stretch") o.stretch = true;
            else {
                const Options::Screen wanted = name == "--fullscreen" ? Options::Screen::Fullscreen : Options::Screen::Windowed;
                // Remembered means neither option has been seen yet. Repeating the same one is
                // accepted; only the opposite one is an error.
                if (o.screen != Options::Screen::Remembered && o.screen != wanted)
                    return fail("--fullscreen and --windowed cannot both be given");
                o.screen = wanted;
            }
        } else if (name == "--level") {
            std::string v;
            if (!takeValue(v)) return fail("--level needs a level number (1 to 48)");
            if (!parseInt(v, 1, kLastLevel, o.level)) return fail("--level: \"" + v + "\" is not a level number (1 to 48)");
        } else if (name == "--frames") {
            std::string v;
            if (!takeValue(v)) return fail("--frames needs a frame count (1 to 1000000)");
            if (!parseInt(v, 1, kMaxFrames, o.frames)) return fail("--frames: \"" + v + "\" is not a frame count (1 to 1000000)");
            framesGiven = true;
        } else if (name == "--screenshot") {
            if (!takeValue(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file name");
        } else if (name == "--data-dir") {
            if (!takeValue(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (name == "--record") {
            if (!takeValue(o.record) || o.record.empty()) return fail("--record needs a file name");
        } else if (name == "--level-file") {
            if (!takeValue(o.levelFile) || o.levelFile.empty()) return fail("--level-file needs a file name");
        } else if (name == "--rate-level") {
            if (!takeValue(o.rateLevel) || o.rateLevel.empty()) return fail("--rate-level needs a file name");
        } else if (name == "--rate-part") {
            std::string v;
            if (!takeValue(v)) return fail("--rate-part needs a share, K/N");
            const std::size_t slash = v.find('/');
            // N is read first because it sets the range for K: "3/4" passes with K up to 3, while
            // "4/4" is refused. The order of the || operands matters.
            if (slash == std::string::npos || !parseInt(v.substr(slash + 1), 1, 64, o.rateParts)
                || !parseInt(v.substr(0, slash), 0, o.rateParts - 1, o.ratePart))
                return fail("--rate-part: \"" + v + "\" is not a share K/N (N 1 to 64, K 0 to N-1)");
            ratePartGiven = true;
        } else if (name == "--replay") {
            if (!takeValue(o.replay) || o.replay.empty()) return fail("--replay needs a file name");
        } else if (name == "--seed") {
            std::string v;
            if (!takeValue(v)) return fail("--seed needs a number (0 to 2147483647)");
            if (!parseInt(v, 0, 2147483647, o.seed)) return fail("--seed: \"" + v + "\" is not a seed (0 to 2147483647)");
        } else if (name == "--autoplay") {
            // The skill is optional: a following word that is not an option names it.
            std::string v = kDefaultSkill;
            // "--autoplay --mute" keeps the default skill and leaves --mute for the next round. A
            // following word without -- is taken as the skill, so an unknown one is an error.
            if (inlineValue) v = value;
            else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) v = args[++i];
            if (!skillByName(v)) return fail("--autoplay: \"" + v + "\" is not a skill (" + skillNames() + ")");
            o.autoplay = v;
        } else {
            return fail("unknown option \"" + args[i] + "\" (see --help)");
        }
    }
    // The combinations are checked after all words are read, so the order on the command line
    // makes no difference. A level of 0 means none was given, since --level starts at 1; 0 is a
    // valid seed, hence the test for >= 0.
    if (!o.replay.empty()) {
        if (o.level) return fail("--replay plays its own level: leave out --level");
        if (!o.record.empty()) return fail("--replay and --record do not go together");
        if (!o.autoplay.empty()) return fail("--replay plays the recorded input: leave out --autoplay");
        if (o.seed >= 0) return fail("--replay brings its own seed: leave out --seed");
    }
    if (!o.levelFile.empty()) {
        if (o.level) return fail("--level-file plays the file's level: leave out --level");
        if (!o.replay.empty()) return fail("--replay plays its own level: leave out --level-file");
    }
    if (!o.rateLevel.empty()) {
        // A worker is started with these two and nothing else.
        std::size_t optionsGiven = 0;
        // Only words beginning with -- count, so the file name and the share after the two options
        // are passed over. Adding --mute makes the count 1 and the parse fails.
        for (const std::string& a : args)
            if (a.rfind("--", 0) == 0 && a.rfind("--rate-level", 0) != 0 && a.rfind("--rate-part", 0) != 0) ++optionsGiven;
        if (optionsGiven) return fail("--rate-level goes with no other option than --rate-part");
    } else if (ratePartGiven) {
        return fail("--rate-part goes with --rate-level");
    }
    // A screenshot run has to end by itself, so it gets one frame unless --frames said otherwise.
    if (!o.screenshot.empty() && !framesGiven) o.frames = 1;
    out = o;
    return {};
}

// Starts at 1 because argv[0] is the program, not an option.
ParseResult parseOptions(int argc, char** argv, Options& out)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args, out);
}

// The default folder and the skill names are looked up when the text is built, so the help shows
// what applies to this user.
std::string usageText(const std::string& program)
{
    return "Usage: " + program + " [options]\n"
           "  --level N          start in level N (1 to 48) instead of the level the profile resumes at\n"
           "  --screenshot FILE  run --frames N frames (default 1) unpaced, write the last as PNG, exit\n"
           "  --frames N         run N game frames and exit (1 to 1000000)\n"
           "  --data-dir DIR     where progress is stored, created when missing\n"
           "                     (default " + (defaultDataDir().empty() ? std::string("none: HOME is not set") : defaultDataDir()) + ")\n"
           "  --mute             no music and no sound effects (the sound device is left alone)\n"
           "  --record FILE      write the replay of the level played (the last, when several are) to FILE\n"
           "  --replay FILE      play a replay back (its level, seed and input); headless with --frames\n"
           "                     or --screenshot. The last level played is kept in DATA_DIR/last.replay\n"
           "  --level-file FILE  play the level in FILE (a level file) instead of one of the game's\n"
           "  --autoplay [SKILL] the computer player plays the levels in order (" + skillNames() + ";\n"
           "                     default " + kDefaultSkill + ")\n"
           "  --seed N           seed the first level and the computer player with N instead of the\n"
           "                     clock (0 to 2147483647), to play the same game again\n"
           "  --stretch          stretch the game over the whole window instead of keeping its\n"
           "                     16:9 shape with black bars\n"
           "  --fullscreen       start fullscreen (F11 switches back and forth)\n"
           "  --windowed         start in a window (without either: as the last run left it)\n"
           "  --help             this text\n"
           "Values may also be written --name=value.\n"
           "Keys: Left/Right or A/D turn the shooter, Space fires, Tab or S swaps, P pauses, Escape or\n"
           "Backspace is the back key, the arrows and Enter work every screen's buttons, F11 fullscreen.\n"
           "Gamepad: left stick aims, A fires, X swaps, B back, Start pauses, d-pad for the buttons.\n"
           "Environment: MARBLE_ASSETS=DIR reads pictures and sounds from DIR; MARBLE_DEBUG_LOG=1 writes\n"
           "debug lines; SDL_VIDEODRIVER=offscreen draws without any display; SDL_AUDIODRIVER=dummy\n"
           "plays sound into nothing.\n";
}

// Returns the folder without creating it, or an empty string when no home can be found.
// XDG_DATA_HOME=/data gives /data/marble-chain; a relative value there is ignored and the search
// goes on with HOME.
std::string defaultDataDir()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/marble-chain";
    // XDG's data home is $HOME/.local/share; without HOME, the home folder the account names.
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0]) home = env;
    else if (const passwd* account = getpwuid(getuid()); account && account->pw_dir && account->pw_dir[0] == '/')
        home = account->pw_dir;
    if (home.empty()) return {};
    return home + "/.local/share/marble-chain";
}

std::string chooseAssetRoot(const std::string& programPath)
{
    // Always an absolute folder: pictures found under it are read again later by the path they were
    // found under, which a relative root would put in front of once more.
    char resolved[PATH_MAX];
    // A non-empty MARBLE_ASSETS decides alone: when it names no folder the result is empty, and
    // the places below are not tried in its stead.
    if (const char* env = std::getenv("MARBLE_ASSETS"); env && env[0])
        return isDirectory(env) && realpath(env, resolved) ? std::string(resolved) : std::string();
    // realpath follows links, so a program started through a link looks for assets beside the real
    // file.
    if (programPath.empty() || !realpath(programPath.c_str(), resolved)) return {};
    std::string dir(resolved);
    // Dropping the last part turns "/usr/bin/marble-chain" into "/usr/bin"; dropping one more
    // below gives "/usr" as the prefix.
    dir = dir.substr(0, dir.rfind('/'));
    if (isDirectory(dir + "/assets")) return dir + "/assets";
    // Installed: PREFIX/bin/marble-chain reads PREFIX/share/marble-chain/assets, whatever the prefix.
    const std::string installed = dir.substr(0, dir.rfind('/')) + "/share/marble-chain/assets";
    if (isDirectory(installed)) return installed;
#if defined(MARBLE_BUILD_PROGRAM_DIR) && defined(MARBLE_BUILD_ASSET_DIR)
    // Only the program in the build tree reads the build tree's assets: an installed copy that
    // lost its own must say so rather than show whatever a build left behind.
    char buildDir[PATH_MAX];
    // dir has its links resolved, so the build folder must be resolved too before the two can be
    // compared as text.
    if (realpath(MARBLE_BUILD_PROGRAM_DIR, buildDir) && dir == buildDir && isDirectory(MARBLE_BUILD_ASSET_DIR))
        return MARBLE_BUILD_ASSET_DIR;
#endif
    return {};
}

std::string runningProgramPath(const char* argv0)
{
    // argv[0] is only a name when the program was found through PATH.
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. Where
    // the link cannot be read, argv0 is used as it stands.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) return std::string(self, size_t(n));
    return argv0 ? argv0 : "";
}

// Leaves options.dataDir naming an existing folder and returns true, or sets error and returns
// false. It writes the chosen default back into options, so later users of dataDir see the real
// folder.
bool prepareDataDir(Options& options, std::string& error)
{
    const bool given = !options.dataDir.empty();
    if (!given) options.dataDir = defaultDataDir();
    if (options.dataDir.empty()) {
        error = "no data folder: XDG_DATA_HOME and HOME are not set and the account has no home folder; "
                "choose one with --data-dir DIR";
        return false;
    }
    while (options.dataDir.size() > 1 && options.dataDir.back() == '/') options.dataDir.pop_back();
    if (isDirectory(options.dataDir)) return true;
    if (makeDirs(options.dataDir)) return true;
    // errno still holds what makeDirs ran into; it is turned into text before the message is put
    // together, as later calls may change it.
    const std::string why = errno == EEXIST ? "something that is not a folder is in the way" : std::strerror(errno);
    error = (given ? "--data-dir: cannot create the folder \"" : "cannot create the data folder \"") + options.dataDir +
            "\" (" + why + ")" + (given ? "" : "; choose another with --data-dir DIR");
    return false;
}

} // namespace desktop

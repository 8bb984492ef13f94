// Every reader and writer of the game against what a hostile or unlucky folder holds in a file's
// place: pipes, folders, endless devices, huge sparse files, unreadable files, link loops and
// dangling links for the readers; pipes, folders, links and stale files at each writer's temporary
// and target. Nothing hangs, nothing is read whole, the error names the file, the old file stays.
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/Replay.h"
#include "Classes/track/LevelFile.h"
#include "platform/desktop/WindowSettings.h"

#include "engine/audio/Audio.h"
#include "engine/backends/SdlMixerBackend.h"
#include "engine/backends/SdlScreenshot.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/PList.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a lost or unreadable file also fails a
// comparison with the text it should hold.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `work`; a hang fails the test and ends the program rather than holding the suite.
template <class F>
auto withoutHanging(const std::string& what, F work)
{
    // The work runs on its own thread so this one can time it. The callers' lambdas capture locals
    // by reference, which is sound because this function either returns after the work has ended
    // or ends the process.
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << what << " hangs";
        // _Exit runs no destructors and flushes no streams, so the failure message has to be
        // pushed out first. A plain return would not help: the future from std::async waits in its
        // destructor for the stuck thread, and the suite would hang there.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    // get() also rethrows on the test's thread whatever the work threw, so an exception fails that
    // test instead of being lost.
    return done.get();
}

// Gives each test a fresh folder and collects the engine's log in lines_, where the tests look for
// the file's name. The settings store and the profile manager are process-wide, so they are
// dropped afterwards; otherwise the next test would meet a store still tied to a removed folder.
class FileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/file_safety_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        engine::setLogQuiet(true);
        // The sink holds `this`, so TearDown must take it off before the fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { lines_ += line + "\n"; });
        previousRoot_ = engine::FileUtils::getInstance()->resourceRoot();
    }
    void TearDown() override
    {
        engine::setLogSink({});
        engine::setLogQuiet(false);
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        engine::UserDefault::destroyInstance();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        // The error_code overloads keep cleanup from throwing. remove_all deletes symbolic links
        // themselves and does not follow them, so the links to /dev/zero and the like cost the
        // devices nothing.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::string dir_, previousRoot_, lines_;
};

// One kind of bad file: `make` puts it at the path, and `said` is a piece of text the reader's
// message must contain beside that path.
struct SpecialFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* said;  // what the message says about it
};

const std::vector<SpecialFile>& specialFiles()
{
    static const std::vector<SpecialFile> all = {
        {"pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a pipe"},
        {"folder", [](const std::string& p) { fs::create_directories(p); }, "is a folder"},
        // Links to the devices: a reader that keeps damaged files aside moves the link, not the device.
        {"zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
        {"urandom", [](const std::string& p) { fs::create_symlink("/dev/urandom", p); }, "is a device"},
        {"sparse",
         [](const std::string& p) {
             // ftruncate extends the empty file with a hole, so it reports a huge size while
             // taking almost no disk space. One byte over the music cap also exceeds the replay
             // and picture caps, which CapsAreTheLargestFileReadWhole checks, so one file serves
             // readers of different kinds.
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, off_t(engine::fileSizeCap(engine::FileKind::Music)) + 1), 0);
             ::close(fd);
         },
         "is larger than"},
        {"unreadable",
         [](const std::string& p) {
             // The temporary stream is closed at the end of this statement, so the text is written
             // before chmod takes the rights away.
             std::ofstream(p) << "secret";
             ::chmod(p.c_str(), 0);
         },
         "Permission denied"},
        {"loop",
         [](const std::string& p) {
             // Two links that point at each other: opening either one goes round until the system
             // gives up with ELOOP. The second is only a helper, and the reader is given the
             // first.
             fs::create_symlink(p + ".other", p);
             fs::create_symlink(p, p + ".other");
         },
         "loop of links"},
        {"dangling", [](const std::string& p) { fs::create_symlink(p + ".nowhere", p); }, "not found"},
    };
    return all;
}

// One reader: reads `path` and says whether it accepted it; what it said goes to the log or `said`.
struct Reader {
    const char* name;
    std::function<bool(const std::string& path, std::string& said)> read;
};

// Made on the test's own thread: SDL keeps per-thread state it never frees for other threads.
engine::SdlMixerBackend* g_mixer = nullptr;

const std::vector<Reader>& readers()
{
    using engine::FileKind;
    static const std::vector<Reader> all = {
        {"readFile (each kind)",
         [](const std::string& path, std::string& said) {
             // `|=` collects the results, so a single kind that accepts the file makes the whole
             // reader count as accepting. `said` keeps only the reason of the last kind tried,
             // Music, and that is the message the test examines.
             bool accepted = false;
             for (FileKind kind : {FileKind::Settings, FileKind::WindowSettings, FileKind::Replay, FileKind::Level,
                                   FileKind::Picture, FileKind::Sheet, FileKind::Particles, FileKind::Sound,
                                   FileKind::Music}) {
                 std::string bytes, why;
                 accepted |= engine::readFile(path, kind, bytes, why) == engine::ReadStatus::Ok;
                 said = why;
             }
             return accepted;
         }},
        {"picture", [](const std::string& path, std::string&) { return engine::Image().initWithFile(path); }},
        {"sheet", [](const std::string& path, std::string&) { return engine::PList::loadFile(path).has_value(); }},
        {"particles",
         [](const std::string& path, std::string&) { return engine::ParticleSystem::create(path) != nullptr; }},
        {"replay",
         [](const std::string& path, std::string& said) {
             Replay r;
             return Replay::load(path, r, said);
         }},
        {"level file",
         [](const std::string& path, std::string& said) {
             LevelFile level;
             return loadLevelFile(path, level, said);
         }},
        {"window settings",
         [](const std::string& path, std::string&) {
             // The returned settings are dropped because defaults and loaded values cannot be told
             // apart here. The fixed false makes this row a test of the log message and of not
             // hanging.
             desktop::loadWindowSettings(path);
             return false;  // the defaults, with a line naming the file unless it is simply absent
         }},
        {"settings",
         [](const std::string& path, std::string&) {
             // The store is a singleton, so the old one goes first to make the new path count, and
             // the new one goes afterwards so that the next reader does not inherit it.
             engine::UserDefault::destroyInstance();
             engine::UserDefault::getInstance()->setFilePath(path);
             engine::UserDefault::destroyInstance();
             return false;
         }},
        {"sound and music",
         [](const std::string& path, std::string&) {
             engine::SdlMixerBackend& mixer = *g_mixer;
             // An effect id of 0 means nothing was played. Music has no result to test, so the
             // name of the current track is asked for instead; either one counts as acceptance.
             const bool effect = mixer.playEffect(path) != 0;
             mixer.playMusic(path, false);
             return effect || !mixer.currentMusic().empty();
         }},
    };
    return all;
}

TEST_F(FileSafetyTest, EveryReaderRefusesSpecialFilesAtOnceNamingThem)
{
    // Set before the mixer is made, so the test needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    auto mixer = std::make_unique<engine::SdlMixerBackend>();
    g_mixer = mixer.get();
    for (const Reader& reader : readers()) {
        // A folder per reader: the asset reader names an unreadable file only once per process.
        const std::string folder = dir_ + "/" + std::to_string(&reader - readers().data());
        // The folder's name is the reader's index, taken from its address in the vector: "sheet"
        // is the third row and gets dir_/2.
        fs::create_directories(folder);
        for (const SpecialFile& special : specialFiles()) {
            // Root passes over permission bits, so mode 0 would not stop the read and the expected
            // refusal would not come.
            if (std::string(special.name) == "unreadable" && ::geteuid() == 0) {
                std::printf("(skipping the unreadable file for the %s reader: root reads it anyway)\n", reader.name);
                continue;
            }
            const std::string path = folder + "/" + special.name;
            special.make(path);
            lines_.clear();
            std::string said;
            const bool accepted = withoutHanging(std::string(reader.name) + " on " + special.name,
                                                 [&] { return reader.read(path, said); });
            EXPECT_FALSE(accepted) << reader.name << " on " << special.name;
            // A dangling link is a missing file: the settings and the window then start from
            // their defaults in their own words, or none.
            if (std::string(special.name) == "dangling" && said.empty()) continue;
            // Some readers hand back their message and others only log it, so the two are searched
            // as one text. A reader that only logs has left the loop by now for a dangling link,
            // with its refusal already checked.
            const std::string message = said + lines_;
            EXPECT_NE(message.find(path), std::string::npos) << reader.name << " on " << special.name << ": " << message;
            EXPECT_NE(message.find(special.said), std::string::npos) << reader.name << " on " << special.name << ": " << message;
        }
    }
    // The mixer must go while SDL is still up, and g_mixer, which does not own it, is cleared so
    // that it does not dangle.
    mixer.reset();
    g_mixer = nullptr;
    SDL_Quit();
}

// A regular file over its kind's cap is refused on its size, before a byte is read; at the cap
// it is read whole.
TEST_F(FileSafetyTest, CapsAreTheLargestFileReadWhole)
{
    const std::string path = dir_ + "/window.cfg";
    std::string bytes, why;
    std::ofstream(path) << std::string(engine::fileSizeCap(engine::FileKind::WindowSettings), '#');
    EXPECT_EQ(engine::readFile(path, engine::FileKind::WindowSettings, bytes, why), engine::ReadStatus::Ok) << why;
    EXPECT_EQ(bytes.size(), engine::fileSizeCap(engine::FileKind::WindowSettings));
    // Appending one byte steps just over the edge: with the 64 KiB cap named in the message, 65536
    // bytes are read and 65537 are refused.
    std::ofstream(path, std::ios::app) << "#";
    EXPECT_EQ(engine::readFile(path, engine::FileKind::WindowSettings, bytes, why), engine::ReadStatus::Refused);
    // `bytes` still held the contents of the first read, so this shows that a refusal empties the
    // caller's buffer and leaves no old data to be taken for new.
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(why.find("64 KiB"), std::string::npos) << why;
    // The same file passes as Settings, so the cap follows the kind the caller asks for and not
    // the file's name.
    EXPECT_EQ(engine::readFile(path, engine::FileKind::Settings, bytes, why), engine::ReadStatus::Ok) << why;
    // The sparse file above is sized from the music cap, so it is only too large for the other
    // readers while that cap stays above theirs.
    EXPECT_GT(engine::fileSizeCap(engine::FileKind::Music), engine::fileSizeCap(engine::FileKind::Replay));
    EXPECT_GT(engine::fileSizeCap(engine::FileKind::Music), engine::fileSizeCap(engine::FileKind::Picture));
}

// One writer: `prepare` runs before anything is put in the way (the settings store reads its
// file then), `write` writes the file.
struct Writer {
    const char* name;
    std::function<void(const std::string& path)> prepare;
    std::function<bool(const std::string& path, std::string& said)> write;
};

SDL_Renderer* screenshotRenderer()
{
    // A 16 x 8 surface in memory stands behind a software renderer, so no window is needed. Both
    // live until the program ends, and the surface must be made first. If either fails the result
    // is null, which the tests assert against before use.
    static SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    static SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    return renderer;
}

const std::vector<Writer>& writers()
{
    static const std::vector<Writer> all = {
        {"settings",
         [](const std::string& path) {
             // Opening the store on the clean path must come before the obstacle, since a pipe or
             // folder already at the target would be met by the read and not by the write under
             // test.
             engine::UserDefault::destroyInstance();
             engine::UserDefault::getInstance()->setFilePath(path);
         },
         [](const std::string&, std::string&) {
             engine::UserDefault* store = engine::UserDefault::getInstance();
             // Storing one more than the value read gives flush() a changed value to write.
             store->setIntegerForKey("written", store->getIntegerForKey("written") + 1);
             return store->flush();
         }},
        {"replay", [](const std::string&) {},
         [](const std::string& path, std::string& said) { return Replay().save(path, said); }},
        {"level file", [](const std::string&) {},
         [](const std::string& path, std::string& said) { return saveLevelFile(path, builtInLevelFile(1), said); }},
        {"window settings", [](const std::string&) {},
         [](const std::string& path, std::string&) {
             return desktop::saveWindowSettings(path, desktop::WindowSettings{1000, 700, false});
         }},
        {"screenshot", [](const std::string&) {},
         [](const std::string& path, std::string&) { return engine::writeRenderPng(screenshotRenderer(), path); }},
        {"picture", [](const std::string&) {},
         [](const std::string& path, std::string&) {
             engine::Image picture;
             // 2 x 2 pixels of four bytes each make the 16 bytes, all set to 9.
             picture.initWithPixels(2, 2, std::vector<uint8_t>(16, 9));
             return picture.saveToPNG(path);
         }},
    };
    return all;
}

// Something put in a writer's way. At the temporary the writer must get past it and succeed; at
// the target it must refuse and leave the thing alone.
struct Obstacle {
    const char* name;
    bool atTemporary;  // else at the target itself
    std::function<void(const std::string& at, const std::string& dir)> make;
    bool written;      // the write goes through despite it
};

// The folder at the temporary has a child, so removing it as an empty folder fails. The link to
// /dev/null is there because writing through it would seem to succeed while the data vanished.
const std::vector<Obstacle>& obstacles()
{
    static const std::vector<Obstacle> all = {
        {"pipe at the temporary", true, [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0644); }, true},
        {"folder at the temporary", true, [](const std::string& at, const std::string&) { fs::create_directories(at + "/x"); }, true},
        {"link at the temporary", true,
         [](const std::string& at, const std::string& dir) {
             // The link at the temporary leads to this file. A writer that opened its temporary
             // without care would write through the link and destroy the contents, which are
             // compared afterwards.
             std::ofstream(dir + "/victim") << "victim";
             fs::create_symlink(dir + "/victim", at);
         },
         true},
        {"stale temporary", true, [](const std::string& at, const std::string&) { std::ofstream(at) << "half a file"; }, true},
        {"pipe at the target", false, [](const std::string& at, const std::string&) { ::mkfifo(at.c_str(), 0644); }, false},
        {"folder at the target", false, [](const std::string& at, const std::string&) { fs::create_directories(at); }, false},
        {"link to a device at the target", false,
         [](const std::string& at, const std::string&) { fs::create_symlink("/dev/null", at); }, false},
    };
    return all;
}

TEST_F(FileSafetyTest, WritersGetPastObstaclesAtTheTemporaryAndNeverReplaceAnOddTarget)
{
    ASSERT_NE(screenshotRenderer(), nullptr) << SDL_GetError();
    for (const Writer& writer : writers()) {
        for (const Obstacle& obstacle : obstacles()) {
            // Six writers against seven obstacles make 42 cases, each in its own folder so that
            // the check for leftovers sees only its own files.
            const std::string folder = dir_ + "/" + writer.name + "/" + obstacle.name;
            fs::create_directories(folder);
            const std::string target = folder + "/file";
            writer.prepare(target);
            // The ".tmp" suffix must match the name the writers really use. If they changed it,
            // the obstacle would stand beside the path and these cases would pass without testing
            // anything.
            const std::string at = obstacle.atTemporary ? target + ".tmp" : target;
            obstacle.make(at, folder);
            struct stat before;
            // lstat looks at a link itself and not at what it leads to, so the later comparison
            // can tell whether the link was replaced.
            ASSERT_EQ(::lstat(at.c_str(), &before), 0) << obstacle.name;
            lines_.clear();
            std::string said;
            const bool written = withoutHanging(std::string(writer.name) + " past " + obstacle.name,
                                                [&] { return writer.write(target, said); });
            const std::string what = std::string(writer.name) + ", " + obstacle.name + ": " + said + lines_;
            EXPECT_EQ(written, obstacle.written) << what;
            struct stat now;
            if (obstacle.written) {
                // lstat again: had a writer renamed the planted link onto the target, stat would
                // follow it to the victim and report a regular file.
                ASSERT_EQ(::lstat(target.c_str(), &now), 0) << what;
                EXPECT_TRUE(S_ISREG(now.st_mode)) << what;
                EXPECT_GT(now.st_size, 0) << what;
            } else {
                EXPECT_NE((said + lines_).find(target), std::string::npos) << "the error names the file: " << what;
            }
            // Whatever was in the way is as it was, unless it was our own stale temporary.
            if (std::string(obstacle.name) != "stale temporary") {
                ASSERT_EQ(::lstat(at.c_str(), &now), 0) << what;
                EXPECT_EQ(now.st_mode, before.st_mode) << what;
                // The inode is compared as well as the mode, since a pipe deleted and made anew
                // would have the same mode.
                EXPECT_EQ(now.st_ino, before.st_ino) << what;
            }
            if (fs::exists(folder + "/victim")) {
                EXPECT_EQ(slurp(folder + "/victim"), "victim") << what;
            }
            // No temporary of ours is left: only the obstacle, the target and the link's victim.
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                // The obstacle's own path is allowed, so in the stale case the old ".tmp" may be
                // either gone or still there.
                EXPECT_TRUE(name == "file" || name == "victim" || entry.path().string() == at) << what << " left " << name;
            }
            // Otherwise the store would stay tied to this case's folder while the next one runs.
            engine::UserDefault::destroyInstance();
        }
    }
}

TEST_F(FileSafetyTest, ScreenshotToAFullDeviceIsAFailedWrite)
{
    ASSERT_NE(screenshotRenderer(), nullptr) << SDL_GetError();
    // /dev/full accepts an open but fails writes with "no space left". A picture this small can
    // sit whole in a stream's buffer, so the failure may only show at the flush or close, and the
    // writer has to check those too.
    EXPECT_FALSE(engine::writeRenderPng(screenshotRenderer(), "/dev/full"));
    EXPECT_NE(lines_.find("/dev/full"), std::string::npos) << lines_;
    struct stat st;
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    // Still a character device, so the writer neither put a regular file in its place nor removed
    // it while cleaning up.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A disk with 8 KiB free: the level's replay does not fit, and its failed write must leave nothing
// behind, so the stars saved after it still fit.
TEST_F(FileSafetyTest, OnANearlyFullDiskAFailedReplayLeavesRoomForTheStars)
{
    const std::string disk = dir_ + "/disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a small disk here (" << std::strerror(errno) << "; needs root)";
    }
    // Unmounts on each way out of the test, failed assertions included, and before TearDown
    // removes the folder. MNT_DETACH lets go of the disk even if something still has a file open
    // on it.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};

    engine::UserDefault::destroyInstance();
    engine::UserDefault::getInstance()->setFilePath(disk + "/UserDefault.xml");
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Saves one star while there is still room. The later save of three can then be told from this
    // older value, which is what would be read back if that save failed.
    profile->saveStarsNumber(1, 3, 1);
    ASSERT_TRUE(fs::exists(disk + "/UserDefault.xml"));

    // Fill the disk, then free 8 KiB of it.
    {
        std::ofstream fill(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Flushing after each 4096-byte block makes a full disk show at once instead of staying
        // hidden in the stream's buffer. The enclosing braces close the file before its size is
        // taken.
        while (fill.write(block.data(), long(block.size())) && fill.flush()) {
        }
    }
    const auto filled = fs::file_size(disk + "/filler");
    // File sizes are unsigned, so the test guards against wrapping round below zero. A filler of
    // 200704 bytes, for example, shrinks to 192512.
    fs::resize_file(disk + "/filler", filled > 8192 ? filled - 8192 : 0);

    Replay big;
    big.level = 3;
    big.frames = 100000;
    // Even at three bytes an event, 4000 events need 12000 bytes, more than the 8192 free. The
    // last event falls on frame 79980, inside the 100000 declared.
    for (unsigned i = 0; i < 4000; ++i) big.events.push_back(ReplayEvent{i * 20, ReplayEvent::Kind::Began, 7, {640.5f, 300.25f}});
    std::string error;
    EXPECT_FALSE(big.save(disk + "/last.replay", error));
    EXPECT_NE(error.find("last.replay"), std::string::npos) << error;
    // A leftover temporary would go on holding the little space that was freed, and the save below
    // would then fail.
    EXPECT_FALSE(fs::exists(disk + "/last.replay.tmp")) << "the failed replay's temporary is left";

    profile->saveStarsNumber(1, 3, 3);
    // Both singletons are dropped and the store opened again on the same path, so the three stars
    // must come from the disk and not from memory. The path is set before the manager is asked
    // for, as it was at the start.
    engine::UserDefault::destroyInstance();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    engine::UserDefault::getInstance()->setFilePath(disk + "/UserDefault.xml");
    EXPECT_EQ(sharedKivUserDefaultManager()->getStarsNumber(1, 3), 3) << "the stars were not saved";
}

} // namespace

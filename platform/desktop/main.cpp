// The desktop program. It drives the game through the same entry path as the Android host: the
// surface-created entry runs the start hook once the window exists, the window going to and coming
// back from the background calls the background and foreground hooks, and a lost render device
// makes the surface anew.
#include "engine/audio/Audio.h"
#include "engine/base/FileAccess.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/UserDefault.h"
#include "engine/backends/SdlMixerBackend.h"
#include "Classes/app/AppEntry.h"
#include "Classes/autoplay/AutoplayDriver.h"
#include "Classes/autoplay/HeadlessSession.h"
#include "Classes/autoplay/RatingPlays.h"
#include "Classes/base/Random.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/replay/ReplayPlayer.h"
#include "Classes/replay/ReplayRecorder.h"
#include "Classes/track/LevelFile.h"
#include "Classes/host/KivBridge.h"
#include "platform/desktop/DataDirLock.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/QuitSignals.h"
#include "platform/desktop/RatingWorkers.h"
#include "platform/desktop/WindowIcon.h"
#if defined(MARBLE_X11_GUARD)
#include "platform/desktop/X11Guard.h"
#endif

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <csignal>
#include <cstdlib>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

// The program cannot start: said on stderr, and, started with no terminal to show it (from a
// desktop menu or a file manager), in a message box too. Returns the usage exit status.
int refuseStart(const std::string& why)
{
    std::fprintf(stderr, "marble-chain: %s\n", why.c_str());
    if (!isatty(STDERR_FILENO) && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Marble Chain", why.c_str(), nullptr) != 0)
        std::fprintf(stderr, "marble-chain: (no message box either: %s)\n", SDL_GetError());
    return desktop::kExitUsage;
}

void chooseResources(const char* programPath, const desktop::Options& options)
{
    // A replay is watched, not played: whatever happens in it, the profile on disk stays as it was.
    engine::UserDefault::getInstance()->setReadOnly(!options.replay.empty());
    engine::UserDefault::getInstance()->setFilePath(desktop::settingsFilePath(options));
    const std::string assets = desktop::chooseAssetRoot(programPath);
    if (assets.empty())
        engine::log("desktop: no asset folder found (set MARBLE_ASSETS or build the assets); pictures and sounds will be missing");
    else {
        engine::debugLog("desktop: assets from %s", assets.c_str());
        engine::FileUtils::getInstance()->setResourceRoot(assets);
    }
    // --mute keeps the silent backend and leaves the sound device alone.
    if (!options.mute) engine::Audio::getInstance()->setBackend(std::make_unique<engine::SdlMixerBackend>());
}

// Every level played is recorded: the data folder keeps the last one, and --record FILE gets it too.
void saveReplay(const Replay& replay, const desktop::Options& options)
{
    // A level file's play names a level number only this run had: played back it would be refused.
    if (replay.level == kFileLevel) {
        engine::log("desktop: a level file's play is not kept as a replay");
        return;
    }
    std::string error;
    for (const std::string& path : {desktop::lastReplayPath(options), options.record}) {
        if (path.empty()) continue;
        if (!replay.save(path, error)) engine::log("desktop: replay not kept: %s", error.c_str());
    }
}

// The program as a rating's worker: its share of the plays, a line each on stdout, then it exits.
// It runs in the background of the game that started it, so it gives way to it, and dies with it.
int rateLevel(const desktop::Options& options)
{
#if defined(__linux__)
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have gone before the line above took hold.
    const char* game = std::getenv(desktop::kRatingGameVariable);
    if (game && std::to_string(getppid()) != game) return 1;
#endif
    // A game gone while a play was under way: the next line finds nobody to read it, and the
    // worker ends there, its temporary files cleared, instead of dying of the broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
    if (nice(10) == -1) engine::debugLog("rating: the worker keeps its priority");
    LevelFile level;
    std::string why;
    if (!loadLevelFile(options.rateLevel, level, why)) {
        std::fprintf(stderr, "marble-chain: level file %s\n", why.c_str());
        return desktop::kExitUsage;
    }
    headless::HeadlessSession session;
    bool heard = true;
    playRatingPlays(level, ratingShare(options.ratePart, options.rateParts), [&heard](const std::string& line) {
        heard = std::printf("%s\n", line.c_str()) >= 0 && std::fflush(stdout) == 0;
        return heard;
    });
    return heard ? 0 : 1;
}

int runGame(const desktop::Options& options, const Replay* replay)
{
    desktop::DesktopApp app(options);
    if (!app.init()) return 1;
    desktop::setWindowIcon(app.window());
#if defined(MARBLE_X11_GUARD)
    desktop::guardX11Window(app.window(), [&app] {
        engine::UserDefault::getInstance()->flush();
        app.saveWindowSettings();
    });
#endif
    app.setHooks(desktop::AppHooks{appentry::enterBackground, appentry::enterForeground, appentry::surfaceCreated,
                                   [](const std::string& path) {
                                       std::string why;
                                       if (!appentry::openLevelFile(path, why))
                                           engine::log("desktop: dropped file not played: %s", why.c_str());
                                   }});
    if (auto* host = dynamic_cast<desktop::DesktopHostBridge*>(KivBridge::hostBridge()))
        host->attachFullscreen([&app] { return app.isFullscreen(); }, [&app] { app.toggleFullscreen(); });
    engine::Director* director = engine::Director::getInstance();

    int level = options.level;
    // The computer player starts in the level the profile resumes at and plays on from there.
    if (!options.autoplay.empty() && !level) level = sharedKivUserDefaultManager()->currentLevel;
    std::unique_ptr<ReplayPlayer> player;
    bool differs = false;
    if (replay) {
        level = replay->level;
        player = std::make_unique<ReplayPlayer>(*replay);
        player->onEnded = [&differs, director](const ReplayPlayer& p) {
            std::printf("%s\n", p.verdict().c_str());
            std::fflush(stdout);
            differs = !p.matched();
            // Past its last frame the recording says nothing more: the run stops there.
            if (p.reachedRecordingEnd()) director->end();
        };
        player->attach(*director);
    }
    ReplayRecorder recorder(options.autoplay.empty() ? "person" : options.autoplay);
    if (!replay) {
        recorder.onFinished = [&options](const Replay& r) { saveReplay(r, options); };
        recorder.attach(*director);
    }
    std::unique_ptr<AutoplayDriver> autoplay;
    if (!options.autoplay.empty()) {
        const unsigned seed = options.seed >= 0 ? unsigned(options.seed) : unsigned(std::time(nullptr));
        autoplay = std::make_unique<AutoplayDriver>(*skillByName(options.autoplay), seed);
        // Past the last level there is nothing more to watch (the driver has said so).
        autoplay->onDone = [director](const AutoplayDriver&) { director->end(); };
        autoplay->start(*director);
    }

    // The first level's generator seed: the same seed plays the same game, in a window or headless.
    if (!replay && options.seed >= 0) setNextLevelSeed(std::uint32_t(options.seed));
    appentry::setStartLevel(level);
    int w = 0, h = 0;
    app.surfaceSize(&w, &h);
    appentry::surfaceCreated(w, h);
    const int code = app.run();
    // A level left in the middle is kept as it stands.
    if (recorder.recording()) saveReplay(recorder.current(), options);
    if (autoplay) autoplay->stop();
    recorder.detach();
    if (player && !player->ended()) {
        // Stopped by --frames or by the watcher before the replay came to its end.
        std::printf("%s\n", player->stoppedVerdict().c_str());
        std::fflush(stdout);
        differs = true;
    }
    if (player) player->detach();
#if defined(MARBLE_X11_GUARD)
    if (desktop::x11WindowGone()) {
        engine::UserDefault::getInstance()->flush();
        std::fflush(nullptr);
        _exit(code != 0 ? code : differs ? 1 : 0);
    }
#endif
    // The application object goes before the window and renderer it draws with.
    appentry::shutdown();
    return code != 0 ? code : differs ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace desktop;
#if defined(__GLIBC__)
    // Decoded pictures and the driver's copies of them are blocks of megabytes. Once one is freed,
    // glibc's sliding threshold sends the next ones to the heap, where what they leave when freed
    // stays resident. A fixed threshold keeps every big block in a mapping of its own, handed back
    // to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options options;
    ParseResult parsed = parseOptions(argc, argv, options);
    if (!parsed.ok) {
        return refuseStart(parsed.error);
    }
    if (options.help) {
        std::fputs(usageText("marble-chain").c_str(), stdout);
        return 0;
    }
    // A rating's worker touches neither the data folder (the game that started it holds it) nor
    // the screen.
    if (!options.rateLevel.empty()) return rateLevel(options);
    std::string error;
    // What the run is told to write is checked before anything is done for it: a device, pipe or
    // folder at the path is never replaced, and a folder that cannot take the file fails now, not
    // after the level has been played.
    for (const auto& [flag, path] : {std::pair{"--record", &options.record}, std::pair{"--screenshot", &options.screenshot}}) {
        if (!path->empty() && !engine::canWriteFile(*path, error)) {
            std::fprintf(stderr, "marble-chain: %s: cannot write %s: %s\n", flag, path->c_str(), error.c_str());
            return kExitUsage;
        }
    }
    if (!prepareDataDir(options, error)) {
        return refuseStart(error);
    }
    // Held until the program ends: a second copy on the same folder would tear the settings file.
    const DataDirLock dataLock(options.dataDir);
    if (!dataLock.held()) {
        return refuseStart(dataLock.error());
    }
    static DesktopHostBridge hostBridge;  // lives to the process's end, past any late call
    KivBridge::setHostBridge(&hostBridge);
    // A replay that cannot be played is refused before any window opens.
    Replay replay;
    if (!options.replay.empty()) {
        std::string why;
        if (!Replay::load(options.replay, replay, why)) {
            return refuseStart("replay " + options.replay + ": " + why);
        }
    }
    // So is a level file that cannot be played; its level takes the place of the first level.
    if (!options.levelFile.empty()) {
        LevelFile level;
        std::string why;
        if (!loadLevelFile(options.levelFile, level, why)) {
            std::fprintf(stderr, "marble-chain: level file %s\n", why.c_str());
            return kExitUsage;
        }
        playLevelFileAsFileLevel(level);
        options.level = kFileLevel;
    }
    installQuitSignals();
    installRatingStarter(runningProgramPath(argc > 0 ? argv[0] : nullptr));
    chooseResources(runningProgramPath(argc > 0 ? argv[0] : nullptr).c_str(), options);
    const int code = runGame(options, options.replay.empty() ? nullptr : &replay);
    hostBridge.attachFullscreen(nullptr, nullptr);  // the window is gone
    engine::UserDefault::getInstance()->flush();
    engine::Audio::destroyInstance();
    SDL_Quit();
    return code;
}

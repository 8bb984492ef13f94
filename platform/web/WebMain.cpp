// The browser program: the desktop window, input and loop inside a page. The page's animation
// callback makes one loop pass per frame (a page must never block); the profile lives in the
// browser's persistent storage (pre.js mounts it at /profile before main), the pictures and sounds
// in the packed file system at /assets, and sound starts at the player's first click, touch or key,
// because browsers refuse it before.
#include "engine/audio/Audio.h"
#include "engine/base/FileAccess.h"
#include "engine/backends/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"
#include "Classes/app/AppEntry.h"
#include "Classes/host/KivBridge.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/track/LevelFile.h"
#include "engine/director/Director.h"
#include "engine/director/AnimationClock.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/desktop/Options.h"
#include "platform/web/WebRating.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kProfileDir = "/profile";
constexpr const char* kAssetDir = "/assets";

desktop::DesktopApp* g_app = nullptr;
engine::AnimationClock g_clock; // one game step per refresh of a 60 Hz display, despite jitter

// The settings store was written: copy the folder into the page's persistent storage (pre.js
// queues the copies, so a flush during a copy is copied after it).
void persistProfile() { EM_ASM({ Module.persistProfile(); }); }

// Called by SDL as each event is queued, that is inside the browser's own event handler: opening
// the sound device there counts as the player's gesture everywhere. The music the menu asked for
// so far went to the silent backend and goes on in the real one.
int startAudioOnGesture(void*, SDL_Event* event)
{
    static bool started = false;
    if (started) return 1;
    if (event->type != SDL_MOUSEBUTTONDOWN && event->type != SDL_FINGERDOWN && event->type != SDL_KEYDOWN) return 1;
    started = true;
    engine::Audio::getInstance()->handOverBackend(std::make_unique<engine::SdlMixerBackend>());
    return 1;
}

// The share (0..1) of the files that are in the file system, asking the page for the others.
float fileShare(const std::vector<std::string>& files)
{
    std::string list;
    for (const std::string& f : files) list += f + '\n';
    if (!list.empty()) list.pop_back();
    return float(EM_ASM_DOUBLE({ return Module.fileShare(UTF8ToString($0)); }, list.c_str()));
}

// Once the welcome menu is up: the page's loading screen goes, and the files of the screens that
// likely come next are fetched meanwhile (the later menus' sheet, the level the profile has reached),
// so Play seldom waits.
void fetchLikelyNext(void*)
{
    const int level = std::max(1, sharedKivUserDefaultManager()->getSmallLevel());
    std::vector<std::string> next = GameLayer::filesToPlay(themeOfLevel(level), level);
    next.push_back("jklthemebg.png");
    fileShare(next);
}

void firstFrameShown()
{
    EM_ASM({ if (Module.firstFrame) Module.firstFrame(); });
    // Once the picture is up, not while it is being made.
    emscripten_async_call(fetchLikelyNext, nullptr, 100);
}

void loopPass()
{
    const double start = emscripten_get_now();
    const double interval = engine::Director::getInstance()->getAnimationInterval();
    const desktop::DesktopApp::Pass pass = g_app->runPass(g_clock.tick(start / 1000.0, interval));
    if (pass == desktop::DesktopApp::Pass::Drawn) {
        // For the browser test and the benchmark: frames shown, and how long this one took.
        EM_ASM({ Module.frameShown($0, $1); }, start, emscripten_get_now() - start);
        if (g_app->presentedFrames() == 1) firstFrameShown();
        return;
    }
    if (pass == desktop::DesktopApp::Pass::Unchanged) {
        EM_ASM({ Module.frameUnchanged(); });
        return;
    }
    if (pass != desktop::DesktopApp::Pass::Ended) return;
    emscripten_cancel_main_loop();
    appentry::shutdown();
    engine::UserDefault::getInstance()->flush();
    engine::Audio::destroyInstance();
    EM_ASM({ Module.gameEnded(); });
}

// The player's level files in a page: an export is a download of the file (pre.js), an import the
// page's file chooser, whose file pre.js puts at kChosenLevel before it calls marbleLevelFileChosen.
constexpr const char* kChosenLevel = "/tmp/chosen.level";

void downloadLevelFile(const char* path, const char* name)
{
    std::string text, why;
    if (engine::readFile(path, engine::FileKind::Level, text, why) != engine::ReadStatus::Ok) {
        engine::log("web: %s", why.c_str());
        return;
    }
    EM_ASM({ Module.downloadLevel(UTF8ToString($0), UTF8ToString($1)); }, name, text.c_str());
}

void chooseLevelFile() { EM_ASM({ Module.chooseLevelFile(); }); }

} // namespace

// Called by the page once the player chose a level file: `present` 0 when the page refused it
// unread (over a level file's size).
extern "C" EMSCRIPTEN_KEEPALIVE void marbleLevelFileChosen(int present)
{
    std::string text, why;
    bool told = false;  // the screen has said why already
    if (!present) {
        why = "the chosen file is over " + std::to_string(engine::fileSizeCap(engine::FileKind::Level) / 1024) + " KiB: not a level file";
    } else if (engine::readFile(kChosenLevel, engine::FileKind::Level, text, why) == engine::ReadStatus::Ok) {
        if (LayerThemeSelect::importLevelFile(text, why)) why.clear();
        told = true;
    }
    std::remove(kChosenLevel);
    if (!why.empty()) {
        engine::log("web: level file not imported: %s", why.c_str());
        // The page's own copy of the file is no name the player knows.
        const std::string ours = std::string(kChosenLevel) + ": ";
        if (!told) LayerThemeSelect::importRefused(why.compare(0, ours.size(), ours) == 0 ? why.substr(ours.size()) : why);
    }
    EM_ASM({ Module.levelImports.push(UTF8ToString($0)); }, why.c_str());
}

// Called by the page (pre.js) as its tab is hidden or shown, frozen or resumed: the same background
// and foreground entries a phone uses. No animation callback runs in a hidden tab, so SDL's own
// window events would only be read on return.
extern "C" EMSCRIPTEN_KEEPALIVE void marblePageHidden(int hidden)
{
    if (!g_app) return;
    g_app->setBackground(hidden != 0);
    // A hidden page may be discarded without another word: the progress is saved now.
    if (hidden) engine::UserDefault::getInstance()->flush();
}

// Called by the page once its lost WebGL context is back: the renderer and every texture anew.
extern "C" EMSCRIPTEN_KEEPALIVE void marbleContextRestored()
{
    if (g_app && !g_app->recreateRenderer()) EM_ASM({ Module.gameEnded(); });
}

namespace {

// The page's query (?level=12&mute), which pre.js hands over as the desktop program's options.
// Only --level and --mute mean something in a page: the profile has its fixed place and a page
// shows every frame it draws.
desktop::Options pageOptions(int argc, char** argv)
{
    desktop::Options options;
    if (desktop::ParseResult parsed = desktop::parseOptions(argc, argv, options); !parsed.ok) {
        engine::log("web: page options ignored: %s", parsed.error.c_str());
        return desktop::Options{};
    }
    if (!options.screenshot.empty() || options.frames || !options.dataDir.empty() || options.help)
        engine::log("web: only the options level and mute work in a page; the others are ignored");
    desktop::Options page;
    page.level = options.level;
    page.mute = options.mute;
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    const desktop::Options options = pageOptions(argc, argv);
    static desktop::DesktopHostBridge hostBridge(false);
    hostBridge.attachLevelFiles(downloadLevelFile, chooseLevelFile);
    KivBridge::setHostBridge(&hostBridge);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFilePath(std::string(kProfileDir) + "/UserDefault.xml");
    store->setFlushListener(persistProfile);
    setLevelFilesChangedListener(persistProfile);  // the levels folder is in the profile folder
    engine::FileUtils::getInstance()->setResourceRoot(kAssetDir);
    if (!options.mute) SDL_AddEventWatch(startAudioOnGesture, nullptr);

    // Lives as long as the page: main returns at once and the animation callback goes on.
    static desktop::DesktopApp app(options);
    if (!app.init()) {
        EM_ASM({ Module.gameEnded(); });
        return 1;
    }
    g_app = &app;
    // The canvas keeps its picture between animation callbacks: a still screen is not drawn again.
    app.skipUnchangedFrames();
    // Dropped files are not opened in the browser.
    app.setHooks(desktop::AppHooks{appentry::enterBackground, appentry::enterForeground, appentry::surfaceCreated, nullptr});
    // A level from the address opens only when the profile has it open.
    appentry::setStartLevel(options.level, true);
    SceneFlow::setFileGate(fileShare);
    web::installRatingStarter();
    int w = 0, h = 0;
    app.surfaceSize(&w, &h);
    appentry::surfaceCreated(w, h);
    emscripten_set_main_loop(loopPass, 0, 0);
    return 0;
}

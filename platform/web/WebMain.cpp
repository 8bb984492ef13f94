// The browser program: the desktop window, input and loop inside a page. The page's animation
// callback makes one loop pass per frame (a page must never block); the profile lives in the
// browser's persistent storage (pre.js mounts it at /profile before main), the pictures and sounds
// in the packed file system at /assets, and sound starts at the player's first click, touch or key,
// because browsers refuse it before.
#include "engine/audio/Audio.h"
#include "engine/backends/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"
#include "Classes/app/AppEntry.h"
#include "Classes/host/KivBridge.h"
#include "engine/director/Director.h"
#include "engine/director/AnimationClock.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/desktop/Options.h"

#include <emscripten.h>

#include <memory>
#include <string>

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

void loopPass()
{
    const double start = emscripten_get_now();
    const double interval = engine::Director::getInstance()->getAnimationInterval();
    const desktop::DesktopApp::Pass pass = g_app->runPass(g_clock.tick(start / 1000.0, interval));
    if (pass == desktop::DesktopApp::Pass::Drawn) {
        // For the browser test and the benchmark: frames shown, and how long this one took.
        EM_ASM({ Module.frameShown($0, $1); }, start, emscripten_get_now() - start);
        return;
    }
    if (pass != desktop::DesktopApp::Pass::Ended) return;
    emscripten_cancel_main_loop();
    appentry::shutdown();
    engine::UserDefault::getInstance()->flush();
    engine::Audio::destroyInstance();
    EM_ASM({ Module.gameEnded(); });
}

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
    static desktop::DesktopHostBridge hostBridge;
    KivBridge::setHostBridge(&hostBridge);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFilePath(std::string(kProfileDir) + "/UserDefault.xml");
    store->setFlushListener(persistProfile);
    engine::FileUtils::getInstance()->setResourceRoot(kAssetDir);
    if (!options.mute) SDL_AddEventWatch(startAudioOnGesture, nullptr);

    // Lives as long as the page: main returns at once and the animation callback goes on.
    static desktop::DesktopApp app(options);
    if (!app.init()) {
        EM_ASM({ Module.gameEnded(); });
        return 1;
    }
    g_app = &app;
    // Dropped files are not opened in the browser.
    app.setHooks(desktop::AppHooks{appentry::enterBackground, appentry::enterForeground, appentry::surfaceCreated, nullptr});
    appentry::setStartLevel(options.level);
    int w = 0, h = 0;
    app.surfaceSize(&w, &h);
    appentry::surfaceCreated(w, h);
    emscripten_set_main_loop(loopPass, 0, 0);
    return 0;
}

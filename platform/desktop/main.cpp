// The desktop program. It drives the game through the same entry path as the Android host: the
// surface-created entry runs the start hook once the window exists, the window going to and coming
// back from the background calls the background and foreground hooks, and a lost render device
// makes the surface anew.
#include "engine/audio/Audio.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resources/UserDefault.h"
#include "engine/backends/SdlMixerBackend.h"
#include "Classes/app/AppEntry.h"
#include "Classes/host/KivBridge.h"
#include "platform/desktop/DataDirLock.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/desktop/Options.h"

#include <cstdio>
#include <memory>

namespace {

void chooseResources(const char* programPath, const desktop::Options& options)
{
    engine::UserDefault::getInstance()->setFilePath(desktop::settingsFilePath(options));
    const std::string assets = desktop::chooseAssetRoot(programPath);
    if (assets.empty())
        engine::log("desktop: no asset folder found (set MARBLE_ASSETS or build the assets); pictures and sounds will be missing");
    else
        engine::FileUtils::getInstance()->setResourceRoot(assets);
    // --mute keeps the silent backend and leaves the sound device alone.
    if (!options.mute) engine::Audio::getInstance()->setBackend(std::make_unique<engine::SdlMixerBackend>());
}

int runGame(const desktop::Options& options)
{
    desktop::DesktopApp app(options);
    if (!app.init()) return 1;
    app.setHooks(desktop::AppHooks{appentry::enterBackground, appentry::enterForeground, appentry::surfaceCreated});
    appentry::setStartLevel(options.level);
    int w = 0, h = 0;
    app.surfaceSize(&w, &h);
    appentry::surfaceCreated(w, h);
    const int code = app.run();
    // The application object goes before the window and renderer it draws with.
    appentry::shutdown();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace desktop;
    Options options;
    ParseResult parsed = parseOptions(argc, argv, options);
    if (!parsed.ok) {
        std::fprintf(stderr, "marble-chain: %s\n", parsed.error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(usageText("marble-chain").c_str(), stdout);
        return 0;
    }
    std::string error;
    if (!prepareDataDir(options, error)) {
        std::fprintf(stderr, "marble-chain: %s\n", error.c_str());
        return kExitUsage;
    }
    // Held until the program ends: a second copy on the same folder would tear the settings file.
    const DataDirLock dataLock(options.dataDir);
    if (!dataLock.held()) {
        std::fprintf(stderr, "marble-chain: %s\n", dataLock.error().c_str());
        return kExitUsage;
    }
    static DesktopHostBridge hostBridge;  // lives to the process's end, past any late call
    KivBridge::setHostBridge(&hostBridge);
    chooseResources(argc > 0 ? argv[0] : "", options);
    const int code = runGame(options);
    engine::UserDefault::getInstance()->flush();
    engine::Audio::destroyInstance();
    SDL_Quit();
    return code;
}

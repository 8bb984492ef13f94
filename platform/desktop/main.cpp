// The desktop program. Until the application shell brings the game's first screen, it shows the
// engine demo scene.
#include "engine/Director.h"
#include "platform/desktop/DemoScene.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/Options.h"

#include <cstdio>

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

    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ExactFit);
    director->setAnimationInterval(1.0 / 60.0);

    int code = 1;
    {
        DesktopApp app(options);
        if (app.init()) {
            app.setHooks(AppHooks{[director] { director->stopAnimation(); }, [director] { director->startAnimation(); }});
            std::printf("marble-chain: this is the engine demo (renderer %s); the game's screens are not in this build yet\n",
                        app.rendererName().c_str());
            if (options.level > 0) std::printf("marble-chain: level %d will be opened once the game scene exists\n", options.level);
            std::fflush(stdout);
            director->runWithScene(demo::createDemoScene());
            code = app.run();
        }
    }
    SDL_Quit();
    return code;
}

#include "Classes/scenes/SceneFlow.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/nodes/Scene.h"

using namespace engine;

namespace {
ScreenFactory g_factories[int(Screen::Count)] = {};
SceneFlow::ScreenShown g_onShown[int(Screen::Count)] = {};

const char* screenName(Screen screen)
{
    static const char* const names[] = {"welcome", "help", "theme selection", "level selection",
                                         "game", "level won", "level failed", "options", "records"};
    const int i = int(screen);
    return i >= 0 && i < int(Screen::Count) ? names[i] : "unknown";
}

bool valid(Screen screen) { return int(screen) >= 0 && int(screen) < int(Screen::Count); }

// The change the flow starts: a new scene, faded in or at once.
bool change(Screen screen, float fadeSeconds, const ScreenArgs& args, bool pushIt)
{
    Director* director = Director::getInstance();
    if (SceneFlow::isChanging()) {
        debugLog("SceneFlow: %s refused, a scene change is under way", screenName(screen));
        return false;
    }
    Scene* scene = SceneFlow::build(screen, args);
    if (!scene) return false;
    if (g_onShown[int(screen)]) scene->setOutgoingSceneGoneCallback(g_onShown[int(screen)]);
    Scene* shown = fadeSeconds > 0 && director->getRunningScene() ? TransitionFade::create(fadeSeconds, scene) : scene;
    if (!shown) {
        log("SceneFlow: no fade could be made for the %s screen", screenName(screen));
        return false;
    }
    if (!director->getRunningScene()) director->runWithScene(shown);
    else if (pushIt) director->pushScene(shown);
    else director->replaceScene(shown);
    return true;
}
} // namespace

namespace SceneFlow {
void setFactory(Screen screen, ScreenFactory factory)
{
    if (valid(screen)) g_factories[int(screen)] = factory;
}

void setOnShown(Screen screen, ScreenShown onShown)
{
    if (valid(screen)) g_onShown[int(screen)] = onShown;
}

void clearFactories()
{
    for (ScreenFactory& f : g_factories) f = nullptr;
    for (ScreenShown& f : g_onShown) f = nullptr;
}

Scene* build(Screen screen, const ScreenArgs& args)
{
    if (!valid(screen) || !g_factories[int(screen)]) {
        log("SceneFlow: no way to build the %s screen", screenName(screen));
        return nullptr;
    }
    Scene* scene = g_factories[int(screen)](args);
    if (!scene) log("SceneFlow: the %s screen could not be built", screenName(screen));
    return scene;
}

bool go(Screen screen, float fadeSeconds, const ScreenArgs& args) { return change(screen, fadeSeconds, args, false); }
bool push(Screen screen, float fadeSeconds, const ScreenArgs& args) { return change(screen, fadeSeconds, args, true); }

bool isChanging()
{
    Director* director = Director::getInstance();
    return director->getNextScene() != nullptr || director->isInTransition();
}
} // namespace SceneFlow

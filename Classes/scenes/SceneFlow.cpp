/*
 * Turns a request for a screen into a running scene. Both go and push enter change, which refuses
 * while another change is under way, parks the request in g_waiting when the gate finds files
 * absent, and otherwise calls start. A parked request is resumed by pollWaiting and ends in the
 * same start, which builds the scene from the factory table, wraps it in a fade if asked and hands
 * it to the Director. The tables, the gate and the parked request are shared state that
 * clearFactories resets together. whenFilesThere is a separate wait on the same gate and does not
 * count as a scene change.
 */
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/LoadingLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/nodes/Scene.h"

#include <memory>

using namespace engine;

namespace {
// Indexed by the Screen value. A null factory makes build fail, while a null entry in the next two
// tables only skips that step.
ScreenFactory g_factories[int(Screen::Count)] = {};
SceneFlow::ScreenShown g_onShown[int(Screen::Count)] = {};
SceneFlow::ScreenFiles g_files[int(Screen::Count)] = {};
SceneFlow::FileGate g_gate;

// A change waiting for its screen's files, with the loading bar it shows meanwhile.
struct Waiting {
    Screen screen;
    float fadeSeconds;
    ScreenArgs args;
    bool push;
    std::vector<std::string> files;
    RefPtr<LoadingLayer> bar;
};
// Non-null while a change is parked; isChanging reads it, so further go and push calls are refused
// until it is emptied.
std::unique_ptr<Waiting> g_waiting;
// The scheduler's key for whenFilesThere's one wait.
const char g_fileWait = 0;
const SelectorKey kFileWaitKey = "SceneFlow.whenFilesThere";
bool start(Screen screen, float fadeSeconds, const ScreenArgs& args, bool pushIt);

const char* screenName(Screen screen)
{
    static const char* const names[] = {"welcome", "help", "theme selection", "level selection",
                                         "game", "level won", "level failed", "options", "records"};
    const int i = int(screen);
    return i >= 0 && i < int(Screen::Count) ? names[i] : "unknown";
}

bool valid(Screen screen) { return int(screen) >= 0 && int(screen) < int(Screen::Count); }

// Polled by the loading bar every frame: the share of the files there, and the change once all are.
void pollWaiting()
{
    // clearFactories drops the parked change but leaves the bar in its scene, so a poll can arrive
    // with nothing to do.
    if (!g_waiting) return;
    const float ready = g_gate ? g_gate(g_waiting->files) : 1.0f;
    if (ready < 1.0f) {
        if (g_waiting->bar) g_waiting->bar->setShare(ready);
        return;
    }
    // Emptied before the scene is built, so isChanging no longer counts this request. The local
    // also keeps a reference to the bar, whose own callback is running here, until the function
    // returns.
    std::unique_ptr<Waiting> done = std::move(g_waiting);
    if (done->bar) done->bar->removeFromParentAndCleanup(true);
    // If the build fails now, the running scene simply stays and new requests are accepted again.
    start(done->screen, done->fadeSeconds, done->args, done->push);
}

// The change the flow starts: a new scene, faded in or at once, once the screen's files are there.
bool change(Screen screen, float fadeSeconds, const ScreenArgs& args, bool pushIt)
{
    if (SceneFlow::isChanging()) {
        debugLog("SceneFlow: %s refused, a scene change is under way", screenName(screen));
        return false;
    }
    if (g_gate && g_files[int(screen)]) {
        std::vector<std::string> files = g_files[int(screen)](args);
        // An empty list counts as ready without asking the gate.
        const float ready = files.empty() ? 1.0f : g_gate(files);
        if (ready < 1.0f) {
            Director* director = Director::getInstance();
            // The program's first screen may have to wait too; an empty scene gives the bar a
            // place to be drawn. start then finds a scene to replace, so a requested fade is
            // possible.
            if (!director->getRunningScene()) director->runWithScene(Scene::create());
            debugLog("SceneFlow: the %s screen waits for %zu files", screenName(screen), files.size());
            g_waiting.reset(new Waiting{screen, fadeSeconds, args, pushIt, std::move(files), nullptr});
            LoadingLayer* bar = LoadingLayer::create(pollWaiting);
            if (bar) {
                bar->setShare(ready);
                // isChanging has ruled out an earlier pending scene, so a next scene here can only
                // be the empty one just handed over.
                Scene* under = director->getNextScene() ? director->getNextScene() : director->getRunningScene();
                under->addChild(bar, LoadingLayer::kZ);
            }
            g_waiting->bar = bar;
            // True means accepted, not shown: the scene is built only when the files are there.
            return true;
        }
    }
    return start(screen, fadeSeconds, args, pushIt);
}

bool start(Screen screen, float fadeSeconds, const ScreenArgs& args, bool pushIt)
{
    Director* director = Director::getInstance();
    Scene* scene = SceneFlow::build(screen, args);
    if (!scene) return false;
    // Set on the screen's own scene, not on the fade that may wrap it below.
    if (g_onShown[int(screen)]) scene->setOutgoingSceneGoneCallback(g_onShown[int(screen)]);
    // A fade needs a scene to fade from, so the first one is run directly whatever fadeSeconds
    // says.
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
    for (ScreenFiles& f : g_files) f = nullptr;
    g_gate = nullptr;
    g_waiting.reset();
    Director::getInstance()->getScheduler()->unschedule(&g_fileWait, kFileWaitKey);
}

void setFiles(Screen screen, ScreenFiles files)
{
    if (valid(screen)) g_files[int(screen)] = files;
}

void setFileGate(FileGate gate) { g_gate = std::move(gate); }
bool hasFileGate() { return bool(g_gate); }

void whenFilesThere(const std::vector<std::string>& files, std::function<void()> then)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Dropped even when the new files are already there, so the replaced wait's callback never
    // runs.
    scheduler->unschedule(&g_fileWait, kFileWaitKey);
    if (!g_gate || g_gate(files) >= 1.0f) {
        then();
        return;
    }
    auto wait = std::make_shared<std::pair<std::vector<std::string>, std::function<void()>>>(files, std::move(then));
    scheduler->schedule(&g_fileWait, kFileWaitKey, [wait, scheduler](float) {
        if (g_gate && g_gate(wait->first) < 1.0f) return;
        const auto done = wait; // outlives the timer, which unscheduling clears
        // Unscheduled before the callback runs, so a callback that calls whenFilesThere again
        // keeps its new wait.
        scheduler->unschedule(&g_fileWait, kFileWaitKey);
        done->second();
    });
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
    return g_waiting || director->getNextScene() != nullptr || director->isInTransition();
}
} // namespace SceneFlow

#pragma once
// The game's application object: configures the engine once and puts the first screen on stage.
#include "Classes/scenes/SceneFlow.h"

#include "engine/director/Application.h"

namespace engine {
class Scene;
}

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Gives the scene flow the factory of every screen; the start hook does it before the first scene.
    static void registerScreens();

    // Desktop option: start straight in this level (0 = the normal first screen).
    void setStartLevel(int level) { startLevel_ = level; }
    int startLevel() const { return startLevel_; }
    // A page's start level comes from its address, which anyone can write: only a level the profile
    // has open is started; another shows the level grid of its theme.
    void setOnlyOpenLevels(bool only) { onlyOpenLevels_ = only; }

private:
    engine::Scene* firstScene();
    engine::Scene* startThroughFlow(Screen screen);
    int startLevel_ = 0;
    bool onlyOpenLevels_ = false;
};

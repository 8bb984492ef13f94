/*
 * Turns host events into calls on one application object. Start options wait in file-level
 * variables until the first surface creates that object, while an opened level file goes to the
 * game screen through the scene flow.
 */
#include "Classes/app/AppEntry.h"

#include "Classes/app/AppDelegate.h"
#include "Classes/level/MyLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/SceneFlow.h"

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/base/NotificationCenter.h"

#include <memory>

using namespace engine;

namespace appentry {

namespace {
std::unique_ptr<AppDelegate> g_app;
int g_startLevel = 0;
bool g_onlyOpenLevels = false;
}

void surfaceCreated(int width, int height)
{
    Director* director = Director::getInstance();
    // The start hook sets the director's view, so a missing view marks the first surface.
    if (!director->getOpenGLView()) {
        GLView::sharedOpenGLView()->setFrameSize(float(width), float(height));
        g_app = std::make_unique<AppDelegate>();
        // Must precede run(), whose start hook picks the first scene from these values.
        g_app->setStartLevel(g_startLevel);
        g_app->setOnlyOpenLevels(g_onlyOpenLevels);
        g_app->run();
        return;
    }
    director->reloadDeviceObjects();
    NotificationCenter::getInstance()->postNotification("event_come_to_foreground", nullptr);
}

void enterBackground()
{
    if (g_app) g_app->applicationDidEnterBackground();
}

void enterForeground()
{
    if (g_app) g_app->applicationWillEnterForeground();
}

void setStartLevel(int level, bool onlyOpen)
{
    g_startLevel = level;
    g_onlyOpenLevels = onlyOpen;
}

bool openLevelFile(const std::string& path, std::string& error)
{
    LevelFile level;
    if (!loadLevelFile(path, level, error)) return false;
    std::string kept;
    // Either failure returns before the profile changes, leaving its current level and theme
    // alone.
    if (!MyLevels(MyLevels::defaultFolder()).add(level, kept, error)) return false;
    playLevelFileAsFileLevel(level);
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->currentLevel = kFileLevel;
    profile->currentTheme = levelTheme(kFileLevel);
    SceneFlow::go(Screen::Game, 0.5f);
    return true;
}

// The delegate's destructor also purges the level manager; later background and foreground calls
// do nothing.
void shutdown() { g_app.reset(); }

} // namespace appentry

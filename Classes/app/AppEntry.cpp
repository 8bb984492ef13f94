#include "Classes/app/AppEntry.h"

#include "Classes/app/AppDelegate.h"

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
    if (!director->getOpenGLView()) {
        GLView::sharedOpenGLView()->setFrameSize(float(width), float(height));
        g_app = std::make_unique<AppDelegate>();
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

void shutdown() { g_app.reset(); }

} // namespace appentry

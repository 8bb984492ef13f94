#include "Classes/AppDelegate.h"
#include "Classes/KivBridge.h"
#include "Classes/KivUserDefaultManager.h"
#include "Classes/PlaceholderLayer.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"

#include <cstdlib>
#include <ctime>

using namespace engine;

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching()
{
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::sharedOpenGLView());
    director->setDesignResolutionSize(1280, 720, ResolutionPolicy::ExactFit);
    srand48(long(std::time(nullptr)));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    Scene* scene = firstScene();
    KivBridge::startBanner();
    director->runWithScene(scene);
    return true;
}

Scene* AppDelegate::firstScene()
{
    if (startLevel_ > 0) {
        // The level the game scene will start in; the theme is the one that holds it (levels past
        // 40 are played in theme 4).
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        profile->currentLevel = startLevel_;
        profile->currentTheme = startLevel_ > 40 ? 4 : (startLevel_ - 1) / 10 + 1;
        log("AppDelegate: start level %d chosen; the game scene is not built yet, showing the first screen",
            startLevel_);
    }
    // The welcome menu is not built yet: a placeholder screen stands first.
    return PlaceholderLayer::scene();
}

void AppDelegate::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
    if (sharedKivUserDefaultManager()->musicOn) Audio::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
    if (sharedKivUserDefaultManager()->musicOn) Audio::getInstance()->resumeBackgroundMusic();
}

#include "Classes/app/AppDelegate.h"
#include "Classes/base/Random.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/host/KivBridge.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "Classes/scenes/LayerHelp.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/LayerOptions.h"
#include "Classes/scenes/LayerRecords.h"
#include "Classes/scenes/LayerThemeSelect.h"
#include "Classes/scenes/LayerWelcome.h"
#include "Classes/scenes/LevelSelectLayer.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenSheets.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {
const char* const kFocusRingPicture = "focusring.png";
}

// Every screen the flow leads to, built through one table.
void AppDelegate::registerScreens()
{
    SceneFlow::setFactory(Screen::Welcome, [](const ScreenArgs&) { return LayerWelcome::scene(); });
    SceneFlow::setFactory(Screen::Help, [](const ScreenArgs& a) { return LayerHelp::scene(a.page); });
    SceneFlow::setFactory(Screen::ThemeSelect, [](const ScreenArgs&) { return LayerThemeSelect::scene(); });
    SceneFlow::setFactory(Screen::LevelSelect, [](const ScreenArgs&) { return LevelSelectLayer::scene(); });
    SceneFlow::setFactory(Screen::Game, [](const ScreenArgs&) { return GameLayer::scene(); });
    SceneFlow::setFactory(Screen::LevelWon, [](const ScreenArgs& a) { return LayerLevelWin::scene(a.level, a.score, a.stars); });
    SceneFlow::setFactory(Screen::LevelFailed, [](const ScreenArgs& a) { return LayerLevelFailed::scene(a.score); });
    SceneFlow::setFactory(Screen::Options, [](const ScreenArgs& a) { return LayerOptions::scene(a.overPlay); });
    SceneFlow::setFactory(Screen::Records, [](const ScreenArgs&) { return LayerRecords::scene(); });
    // The big sheets of the menus and of play are never on the device together for long.
    for (Screen menu : {Screen::Welcome, Screen::Help, Screen::ThemeSelect, Screen::LevelSelect, Screen::Records})
        SceneFlow::setOnShown(menu, releasePlaySheets);
    SceneFlow::setOnShown(Screen::Game, releaseMenuSheets);
}

AppDelegate::AppDelegate() = default;
// A level still in play ends with the application: its ticks must not outlive it.
AppDelegate::~AppDelegate() { LevelManager::purgeLevelManager(); }

bool AppDelegate::applicationDidFinishLaunching()
{
    registerScreens();
    sharedKivUserDefaultManager()->applyVolumes();
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::sharedOpenGLView());
    director->setDesignResolutionSize(1280, 720, ResolutionPolicy::ExactFit);
    seedRandom(std::uint32_t(std::time(nullptr)));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    // The keyboard focus ring in the game's own look; without the picture, plain rings of colour.
    if (FileUtils::getInstance()->isFileExist(kFocusRingPicture))
        director->getMenuFocus()->setRingPicture(TextureCache::getInstance()->addImage(kFocusRingPicture), 32, 12);
    Scene* scene = firstScene();
    KivBridge::startBanner();
    director->runWithScene(scene);
    return true;
}

Scene* AppDelegate::firstScene()
{
    // The desktop program's start level: straight into the game scene of that level and its theme.
    if (startLevel_ > 0) {
        log("AppDelegate: start level %d chosen, straight into its game scene", startLevel_);
        return GameLayer::sceneForLevel(startLevel_);
    }
    if (Scene* welcome = SceneFlow::build(Screen::Welcome)) return welcome;
    return Scene::create();  // nothing to show, but the program runs on and says why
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

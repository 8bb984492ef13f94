#include "Classes/app/AppDelegate.h"
#include "Classes/base/Random.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/host/KivBridge.h"
#include "Classes/profile/BonusLevels.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/track/LevelCatalogue.h"
#include "Classes/level/LevelManager.h"
#include "Classes/level/MyLevels.h"
#include "Classes/scenes/LayerHelp.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/LayerOptions.h"
#include "Classes/scenes/LayerEditor.h"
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
#include "engine/base/NotificationCenter.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {
const char* const kFocusRingPicture = "focusring.png";

// The editor, on the player's level in `file` of the levels folder when one is given, its changes
// kept in that file.
Scene* editorScene(const std::string& file)
{
    Scene* scene = LayerEditor::scene();
    if (file.empty() || !scene) return scene;
    LevelFile level;
    std::string error;
    if (!MyLevels(MyLevels::defaultFolder()).load(file, level, error)) {
        engine::log("editor: %s; a new level instead", error.c_str());
        return scene;
    }
    for (Node* child : scene->getChildren())
        if (auto* editor = dynamic_cast<LayerEditor*>(child)) editor->open(level, file);
    return scene;
}
} // namespace

// Every screen the flow leads to, built through one table.
void AppDelegate::registerScreens()
{
    // Every screen but the first makes sure of the sheets first: a sheet whose picture was fetched
    // after the start (a page) is only loaded now; one loaded already is skipped.
    SceneFlow::setFactory(Screen::Welcome, [](const ScreenArgs&) { return LayerWelcome::scene(); });
    SceneFlow::setFactory(Screen::Help, [](const ScreenArgs& a) { return loadScreenSheets(), LayerHelp::scene(a.page); });
    SceneFlow::setFactory(Screen::ThemeSelect, [](const ScreenArgs&) { return loadScreenSheets(), LayerThemeSelect::scene(); });
    SceneFlow::setFactory(Screen::LevelSelect, [](const ScreenArgs&) { return loadScreenSheets(), LevelSelectLayer::scene(); });
    SceneFlow::setFactory(Screen::Game, [](const ScreenArgs&) { return loadScreenSheets(), GameLayer::scene(); });
    SceneFlow::setFactory(Screen::LevelWon,
                          [](const ScreenArgs& a) { return loadScreenSheets(), LayerLevelWin::scene(a.level, a.score, a.stars); });
    SceneFlow::setFactory(Screen::LevelFailed, [](const ScreenArgs& a) { return loadScreenSheets(), LayerLevelFailed::scene(a.score); });
    SceneFlow::setFactory(Screen::Options, [](const ScreenArgs& a) { return loadScreenSheets(), LayerOptions::scene(a.overPlay); });
    SceneFlow::setFactory(Screen::Records, [](const ScreenArgs&) { return loadScreenSheets(), LayerRecords::scene(); });
    SceneFlow::setFactory(Screen::Editor, [](const ScreenArgs& a) { return loadScreenSheets(), editorScene(a.levelFile); });
    // The big sheets of the menus and of play are never on the device together for long.
    for (Screen menu : {Screen::Welcome, Screen::Help, Screen::ThemeSelect, Screen::LevelSelect, Screen::Records, Screen::Editor})
        SceneFlow::setOnShown(menu, releasePlaySheets);
    SceneFlow::setOnShown(Screen::Game, releaseMenuSheets);
    // What a host that fetches files when first needed must have before each screen (the welcome
    // menu's own files come with the program).
    for (Screen menu : {Screen::ThemeSelect, Screen::LevelSelect})
        SceneFlow::setFiles(menu, [](const ScreenArgs&) { return std::vector<std::string>{"jklthemebg.png"}; });
    // The editor shows any of the four themes as soon as it is chosen.
    SceneFlow::setFiles(Screen::Editor, [](const ScreenArgs&) {
        std::vector<std::string> files{"jklthemebg.png"};
        for (int theme = 1; theme <= 4; ++theme) {
            files.push_back(GameLayer::themeBackgroundFile(theme));
            files.push_back(GameLayer::bridgePieceFile(theme));
        }
        return files;
    });
    SceneFlow::setFiles(Screen::Help, [](const ScreenArgs&) { return LayerHelp::files(); });
    SceneFlow::setFiles(Screen::Game, [](const ScreenArgs&) { return GameLayer::filesToPlay(); });
    for (Screen result : {Screen::LevelWon, Screen::LevelFailed})
        SceneFlow::setFiles(result, [](const ScreenArgs&) { return GameLayer::resultScreenFiles(); });
}

// With a file gate the flow runs the screen once its files are there (null); else it is built now.
Scene* AppDelegate::startThroughFlow(Screen screen)
{
    if (!SceneFlow::hasFileGate()) return SceneFlow::build(screen);
    SceneFlow::go(screen, 0);
    return nullptr;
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
    // Null: the flow runs the first screen itself, once its files are there.
    if (scene) director->runWithScene(scene);
    return true;
}

Scene* AppDelegate::firstScene()
{
    // The desktop program's start level: straight into the game scene of that level and its theme.
    if (startLevel_ > 0) {
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        if (onlyOpenLevels_ && startLevel_ > profile->getSmallLevel()) {
            log("AppDelegate: level %d is not open yet, showing the level grid of its theme", startLevel_);
            loadScreenSheets();
            profile->currentTheme = startLevel_ >= bonus::kFirstLevel ? bonus::kPage : themeOfLevel(startLevel_);
            return startThroughFlow(Screen::LevelSelect);
        }
        log("AppDelegate: start level %d chosen, straight into its game scene", startLevel_);
        if (!SceneFlow::hasFileGate()) return GameLayer::sceneForLevel(startLevel_);
        GameLayer::prepareLevel(startLevel_);
        return startThroughFlow(Screen::Game);
    }
    if (Scene* welcome = SceneFlow::build(Screen::Welcome)) return welcome;
    return Scene::create();  // nothing to show, but the program runs on and says why
}

void AppDelegate::applicationDidEnterBackground()
{
    Director::getInstance()->stopAnimation();
    if (sharedKivUserDefaultManager()->musicOn) Audio::getInstance()->pauseBackgroundMusic();
    // Nothing may sound from a game nobody sees; effects are short and need no resuming.
    Audio::getInstance()->stopAllEffects();
    // A level in play pauses, so the player comes back to its pause panel, not a running chain.
    NotificationCenter::getInstance()->postNotification(kEnterBackgroundNotification, nullptr);
}

void AppDelegate::applicationWillEnterForeground()
{
    Director::getInstance()->startAnimation();
    if (sharedKivUserDefaultManager()->musicOn) Audio::getInstance()->resumeBackgroundMusic();
}

#pragma once
// Fixture of the game-scene tests: a temporary asset root with the few pictures and effect files the
// tests look at (bar picture, fire particles, explosion and button frames), a recording audio
// backend, the settings store in the folder, and a game scene of a chosen level on the director.
// Everything else the scene names is missing on purpose: missing pictures draw nothing.
//
// The scene flow builds the game and the two result screens; the menus it leads to are stand-in
// scenes tagged with the screen (kScreenTag + its number), so a test sees where a button led.
#include "Classes/scenes/GameLayer.h"
#include "Classes/base/Random.h"
#include "Classes/scenes/LayerLevelFailed.h"
#include "Classes/scenes/LayerLevelWin.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "game/support/RecordingHostBridge.h"
#include "game/support/TempAssetFolder.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/UserDefault.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

class GameSceneFixture : public TempAssetFolder {
protected:
    static constexpr float kDt = 1.0f / 60;
    static constexpr int kBarWidth = 200;  // the progress bar picture, pixels
    static constexpr int kScreenTag = 7000;

    void SetUp() override
    {
        TempAssetFolder::SetUp();
        engine::Director::getInstance()->reset();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath(dir + "/UserDefault.xml");
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::Audio::getInstance()->setBackend(std::move(backend));
        seedRandom(std::uint32_t(7));
        registerScreens();

        writePNG("jklprossbg2.png", kBarWidth, 20);
        writePNG("fire.png", 8, 8);
        writeText("particle/fire.plist", firePlist());
        // Explosion frame k is (40 + k) wide, so a drawn width tells the frame.
        for (int k = 1; k <= 6; ++k) addFrame(numbered("ydbomb_%d.png", k), 40 + k, 40);
        for (const char* name : {"jklpausebtn1.png", "jklpausebtn2.png", "jklresumebtn1.png", "jklresumebtn2.png",
                                 "jklrestartbtn1.png", "jklrestartbtn2.png", "jklmenubtn1.png", "jklmenubtn2.png",
                                 "jklpausesoundon.png", "jklpausesoundoff.png"})
            addFrame(name, 60, 60);
    }

    void TearDown() override
    {
        // The level manager lets go of the level's nodes while the scene still holds them.
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        LevelManager::purgeLevelManager();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::Audio::destroyInstance();
        SceneFlow::clearFactories();
        TempAssetFolder::TearDown();
    }

    static void registerScreens()
    {
        SceneFlow::setFactory(Screen::Game, [](const ScreenArgs&) { return GameLayer::scene(); });
        SceneFlow::setFactory(Screen::LevelWon, [](const ScreenArgs& a) { return LayerLevelWin::scene(a.level, a.score, a.stars); });
        SceneFlow::setFactory(Screen::LevelFailed, [](const ScreenArgs& a) { return LayerLevelFailed::scene(a.score); });
        SceneFlow::setFactory(Screen::Welcome, [](const ScreenArgs&) { return standIn(Screen::Welcome); });
        SceneFlow::setFactory(Screen::ThemeSelect, [](const ScreenArgs&) { return standIn(Screen::ThemeSelect); });
        SceneFlow::setFactory(Screen::LevelSelect, [](const ScreenArgs&) { return standIn(Screen::LevelSelect); });
        SceneFlow::setFactory(Screen::Help, [](const ScreenArgs&) { return standIn(Screen::Help); });
    }
    static engine::Scene* standIn(Screen screen)
    {
        engine::Scene* s = engine::Scene::create();
        s->setTag(kScreenTag + int(screen));
        return s;
    }
    // The stand-in screen on stage, or false.
    static bool standInOnStage(Screen screen)
    {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        return s && s->getTag() == kScreenTag + int(screen);
    }
    // The running scene's only layer when it is a T (the scene change has run its course), or null.
    template <class T>
    static T* layerOnStage()
    {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        if (!s || s->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<T*>(s->getChildren()[0]);
    }

    // A new game scene of `level` in `theme` on the director, entered.
    void startGame(int level = 1, int theme = 1)
    {
        KivUserDefaultManager* profile = sharedKivUserDefaultManager();
        profile->currentLevel = level;
        profile->currentTheme = theme;
        scene = GameLayer::scene();
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        game = static_cast<GameLayer*>(scene->getChildren()[0]);
        engine::Director* d = engine::Director::getInstance();
        if (d->getRunningScene()) d->replaceScene(scene);
        else d->runWithScene(scene);
        step();
    }

    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->step(kDt);
    }
    static void stepSeconds(float seconds) { step(int(seconds * 60 + 0.5f)); }

    // A finger down and up at `p` (design units) through the real dispatcher.
    static void tap(engine::Vec2 p)
    {
        engine::TouchDispatcher* td = engine::Director::getInstance()->getTouchDispatcher();
        td->touchBegan(1, p);
        td->touchEnded(1, p);
    }
    static void backKey() { engine::Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked(); }

    static LevelManager* manager() { return LevelManager::sharedLevelManager(); }

    int effectsPlayed(const std::string& file) const
    {
        int n = 0;
        for (const auto& c : audio->calls())
            n += c.kind == engine::NullAudioBackend::Call::Kind::PlayEffect && c.file == file;
        return n;
    }

    // Children of the game layer of type T.
    template <class T>
    int childrenOfType() const
    {
        int n = 0;
        for (engine::Node* c : game->getChildren()) n += dynamic_cast<T*>(c) != nullptr;
        return n;
    }

    static std::string numbered(const char* pattern, int k)
    {
        char name[64];
        std::snprintf(name, sizeof name, pattern, k);
        return name;
    }

    static void addFrame(const std::string& name, int w, int h)
    {
        engine::Texture2D* tex =
            engine::Texture2D::createWithPixels(w, h, std::vector<uint8_t>(std::size_t(w) * h * 4, 255));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::create(tex, engine::Rect(0, 0, float(w), float(h))), name);
    }

    // A short burst: 0.2 s of emission, particles live 0.3 s.
    static std::string firePlist()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><integer>20</integer>"
               "<key>duration</key><real>0.2</real>"
               "<key>particleLifespan</key><real>0.3</real>"
               "<key>emissionRate</key><real>60</real>"
               "<key>speed</key><real>50</real>"
               "<key>startColorAlpha</key><real>1</real>"
               "<key>textureFileName</key><string>fire.png</string>"
               "</dict></plist>\n";
    }

    engine::NullAudioBackend* audio = nullptr;
    engine::Scene* scene = nullptr;  // held by the director
    GameLayer* game = nullptr;       // held by the scene
    // Host calls land among the log lines, as "host call <call>".
    RecordingHostBridge host{&lines};
};

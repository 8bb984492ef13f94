#pragma once
// Fixture of the ball, chain and level-manager tests: a running scene with a game layer on it, a
// fresh level manager that adds its nodes to that layer, a player profile on a temporary settings
// file, the ball pictures registered as tiny in-memory frames (no asset files needed), captured log
// lines, and a leak check at the end: once the level manager is purged and the scene is gone, the
// live-object count is back where it was.
#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class ChainFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kTick = 0.025f;

    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        engine::Audio::destroyInstance();
        // A parameterised case's name holds a '/': as a path it would make a folder inside a folder,
        // and only the inner one would be removed.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = std::filesystem::temp_directory_path() / ("chain-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::getInstance()->setFilePath((dir_ / "UserDefault.xml").string());
        profile = sharedKivUserDefaultManager();
        // An empty resource root of our own: no generated asset is ever picked up.
        std::filesystem::create_directories(dir_ / "res" / "particle");
        previousRoot_ = engine::FileUtils::getInstance()->resourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot((dir_ / "res").string());
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& line) {
            if (captureLog) lines.push_back(line);
        });
        registerBallFrames();
        engine::AutoreleasePool::instance().drain();
        liveAtStart_ = engine::Ref::liveCount();

        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step();  // the scene enters
        layer = GameLayer::createEmpty();
        scene->addChild(layer);
        // The level is driven here, not by the scene: the layer does not watch the level's status, and
        // whatever level its set-up started gives way to a fresh level manager.
        layer->unscheduleUpdate();
        freshLevelManager();
        seedRandom(std::uint32_t(20261222));
    }

    // Purges the level manager and sets a new one up on the layer (a table's next case).
    void freshLevelManager()
    {
        LevelManager::purgeLevelManager();
        lm = LevelManager::sharedLevelManager();
        lm->gameLayer = layer;
        lm->effects = layer;
    }

    void TearDown() override
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().drain();
        EXPECT_EQ(engine::Ref::liveCount(), liveAtStart_) << "objects left behind by the level";
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AutoreleasePool::instance().drain();
        engine::setLogSink({});
        engine::setLogQuiet(false);
        engine::Audio::destroyInstance();
        KivUserDefaultManager::purgeKivUserDefaultManager();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }

    // A small particle file under the resource root (for the cave effect and the path-hint glow).
    void writeParticleFile(const std::string& relative)
    {
        std::ofstream out(dir_ / "res" / relative);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><integer>20</integer>"
               "<key>duration</key><real>-1</real>"
               "<key>particleLifespan</key><real>0.3</real>"
               "<key>emissionRate</key><real>30</real>"
               "<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>"
               "</dict></plist>\n";
    }

    static std::string name(const char* pattern, int a, int b = 0)
    {
        char s[64];
        std::snprintf(s, sizeof s, pattern, a, b);
        return s;
    }

    static engine::SpriteFrame* frame(const std::string& n)
    {
        return engine::SpriteFrameCache::getInstance()->spriteFrameByName(n);
    }

    // Every picture a ball shows, as 2 x 2 frames of their own.
    static void registerBallFrames()
    {
        std::vector<std::string> names = {"ydlastballbg.png", "ydballeffectbg.png"};
        for (int c = 1; c <= 7; ++c) {
            for (int f = 1; f <= 48; ++f) names.push_back(name(f <= 9 ? "jklmarb%dhd0%d.png" : "jklmarb%dhd%d.png", c, f));
            for (const char* kind : {"pause", "bomb", "backward", "lightning", "samecolor", "slowdown", "aim", "arrow"})
                names.push_back(name("jkl%d", c) + kind + ".png");
        }
        for (const char* kind : {"pause", "bomb", "backward", "goal", "color", "lightning", "samecolor", "slowdown", "aim", "arrow"}) {
            names.push_back(std::string("jklsuper") + kind + ".png");
            names.push_back(std::string("jkl") + kind + ".png");
        }
        auto* cache = engine::SpriteFrameCache::getInstance();
        for (const std::string& n : names) {
            engine::Texture2D* tex = engine::Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
            cache->addSpriteFrame(engine::SpriteFrame::create(tex, engine::Rect(0, 0, 2, 2)), n);
        }
    }

    static void step(int frames = 1, float dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->step(dt);
    }

    // A straight path along y = 300 with `count` points 2 units apart, heading +x (angle 0); the
    // level manager's main path becomes it.
    void useStraightPath(int count)
    {
        lm->curvePoints->removeAllObjects();
        for (int i = 0; i < count; ++i) {
            CurvePoint* p = CurvePoint::create();
            p->position = engine::Vec2(float(2 * i), 300.0f);
            p->angle = 0;
            lm->curvePoints->addObject(p);
        }
    }

    // A chain on the main path with balls at these indices (rear first), of these colours (all
    // Color1 when none are given), added to the layer and placed; listed in the level manager.
    DLinkList* makeChain(const std::vector<int>& indices, const std::vector<int>& colours = {})
    {
        DLinkList* chain = DLinkList::create(0);
        chain->path = lm->curvePoints;
        for (std::size_t i = 0; i < indices.size(); ++i) {
            Ball* b = Ball::createWithType(BallType(colours.empty() ? Color1 : colours[i]));
            lm->addBall(b, 300);
            chain->AppendNode(b);
            b->currentPositionInCurve = indices[i];
            b->setCurrentPositionInCurve(indices[i]);
        }
        lm->chains->addObject(chain);
        return chain;
    }

    Ball* addMarker(DLinkList* chain, int index)
    {
        Ball* m = Ball::createWithType(LastBall);
        lm->addBall(m, 300);
        m->list = chain;
        chain->head->ball = m;
        m->currentPositionInCurve = index;
        if (index >= 0) m->setCurrentPositionInCurve(index);
        return m;
    }

    static std::vector<int> indices(const DLinkList* chain)
    {
        std::vector<int> out;
        for (MyNode* n = chain->head->next; n; n = n->next) out.push_back(n->ball->currentPositionInCurve);
        return out;
    }

    static Ball* ballAt(const DLinkList* chain, int position)
    {
        MyNode* n = chain->head->next;
        for (int i = 0; i < position && n; ++i) n = n->next;
        return n ? n->ball : nullptr;
    }

    bool scheduled(void (LevelManager::*fn)(float)) const
    {
        return engine::Director::getInstance()->getScheduler()->isScheduled(lm, engine::selectorKey(fn));
    }

    int linesWith(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    int effectsPlayed(const std::string& file) const
    {
        auto* null = dynamic_cast<engine::NullAudioBackend*>(engine::Audio::getInstance()->backend());
        int n = 0;
        if (null)
            for (const auto& c : null->calls())
                n += c.kind == engine::NullAudioBackend::Call::Kind::PlayEffect && c.file == file;
        return n;
    }

    void expectSound() const
    {
        std::string fault;
        EXPECT_TRUE(lm->checkChainInvariants(&fault)) << fault;
    }

    KivUserDefaultManager* profile = nullptr;
    engine::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
    LevelManager* lm = nullptr;
    bool captureLog = false;
    std::vector<std::string> lines;

private:
    long liveAtStart_ = 0;
    std::filesystem::path dir_;
    std::string previousRoot_;
};

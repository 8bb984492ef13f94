#pragma once
// The board the chain and shot benchmarks play on: a running scene with a game layer, a fresh level
// manager on it with nothing built (the level the layer's set-up started gives way to it), the
// headless tools' set-up (log off, silent audio, a scratch profile), the ball pictures as tiny
// in-memory frames. Each
// benchmark lays its own path into `lm->curvePoints` and its own chains.
#include "Classes/chain/DLinkList.h"
#include "Classes/level/LevelManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/autoplay/HeadlessSession.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/UserDefault.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

struct BenchStage {
    BenchStage()
    {
        registerBallFrames();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(1.0f / 60);
        layer = GameLayer::create();
        scene->addChild(layer);
        // The level is driven by the benchmark, not by the scene: the layer does not watch its status.
        layer->unscheduleUpdate();
        LevelManager::purgeLevelManager();
        lm = LevelManager::sharedLevelManager();
        lm->gameLayer = layer;
        lm->effects = layer;
    }
    ~BenchStage() { headless::HeadlessSession::endPlay(); }

    // A chain on the level's path, its balls `spacing` indices apart from `firstIndex`, rearmost first.
    template <class Colours>
    DLinkList* addChain(int balls, int firstIndex, Colours colours)
    {
        DLinkList* chain = DLinkList::create(0);
        chain->path = lm->curvePoints;
        lm->chains->addObject(chain);
        for (int i = 0; i < balls; ++i) {
            Ball* b = Ball::createWithType(BallType(colours(i)));
            lm->addBall(b, 300);
            chain->AppendNode(b);
            b->setCurrentPositionInCurve(firstIndex + kSpacing * i);
        }
        return chain;
    }

    static constexpr int kSpacing = 28;  // indices between touching balls
    headless::HeadlessSession session;   // first: set up before the scene, let go of after it
    engine::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
    LevelManager* lm = nullptr;

private:
    static void registerBallFrames()
    {
        auto* cache = engine::SpriteFrameCache::getInstance();
        auto add = [cache](const std::string& name) {
            engine::Texture2D* tex = engine::Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
            cache->addSpriteFrame(engine::SpriteFrame::create(tex, engine::Rect(0, 0, 2, 2)), name);
        };
        char name[32];
        for (int c = 1; c <= 7; ++c)
            for (int f = 1; f <= 48; ++f) {
                std::snprintf(name, sizeof name, f <= 9 ? "jklmarb%dhd0%d.png" : "jklmarb%dhd%d.png", c, f);
                add(name);
            }
        add("ydlastballbg.png");
    }
};

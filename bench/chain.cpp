// Chain motion figures: one normal motion tick of a 150-ball chain (goal: under 20 us), and a whole
// level played headless with no shooting, from the path hint to the chain in the hole (goal: under
// 50 ms; also reported as game seconds simulated per second).
//
// Runs without asset files: the ball pictures are tiny in-memory frames, and log output is off.
#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "engine/director/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/UserDefault.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void registerBallFrames()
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

// A running scene with a game layer, the level manager on it, and a profile on a scratch file.
struct Stage {
    Stage()
    {
        engine::setLogQuiet(true);
        engine::setDebugLogEnabled(false);
        const std::string file = (std::filesystem::temp_directory_path() / ("bench-chain-" + std::to_string(::getpid()) + ".xml")).string();
        engine::UserDefault::getInstance()->setFilePath(file);
        registerBallFrames();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(1.0f / 60);
        layer = GameLayer::create();
        scene->addChild(layer);
        // The level is driven here, not by the scene: the layer does not watch the level's status, and
        // whatever level its set-up started gives way to a fresh level manager.
        layer->unscheduleUpdate();
        LevelManager::purgeLevelManager();
        lm = LevelManager::sharedLevelManager();
        lm->gameLayer = layer;
    }
    ~Stage()
    {
        LevelManager::purgeLevelManager();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().drain();
        std::filesystem::remove(engine::UserDefault::getInstance()->getFilePath());
    }
    engine::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
    LevelManager* lm = nullptr;
};

void BM_NormalTick150Balls(benchmark::State& state)
{
    seedRandom(std::uint32_t(7));
    Stage stage;
    LevelManager* lm = stage.lm;
    const int balls = 150;
    const int count = balls * 28 + 100000;  // room for every iteration's step forward
    for (int i = 0; i < count; ++i) {
        CurvePoint* p = CurvePoint::create();
        p->position = engine::Vec2(float(i % 1280), float(i / 1280));
        lm->curvePoints->addObject(p);
    }
    DLinkList* chain = DLinkList::create(0);
    chain->path = lm->curvePoints;
    for (int i = 0; i < balls; ++i) {
        Ball* b = Ball::create();
        stage.lm->addBall(b, 300);
        chain->AppendNode(b);
        b->currentPositionInCurve = 1000 + 28 * i;
    }
    lm->chains->addObject(chain);
    lm->motion.totalBallNum = 500;
    lm->motion.remainBallNum = 0;  // no emission: the tick is the chain's move
    lm->motion.functionBallCooldown = 1e9f;
    for (auto _ : state) {
        lm->moveBallNormalUpdate(0.025f);
        if (chain->lastBall()->currentPositionInCurve > count - 100) state.SkipWithError("path too short");
    }
    state.counters["balls"] = balls;
}
BENCHMARK(BM_NormalTick150Balls)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelNoShooting(benchmark::State& state)
{
    const int level = int(state.range(0));
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seedRandom(std::uint32_t(11));
        auto* stage = new Stage;
        sharedKivUserDefaultManager()->currentLevel = level;
        sharedKivUserDefaultManager()->currentTheme = 1;
        state.ResumeTiming();
        stage->lm->initLevel();
        const float dt = float(engine::Director::getInstance()->getAnimationInterval());
        long frames = 0;
        while (stage->lm->gameStatus == LevelManager::Playing && frames < 200000) {
            engine::Director::getInstance()->step(dt);
            ++frames;
        }
        if (stage->lm->gameStatus != LevelManager::GameOver) state.SkipWithError("the level did not end in the hole");
        gameSeconds += double(frames) * dt;
        state.PauseTiming();
        delete stage;
        state.ResumeTiming();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds / double(state.iterations()));
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelNoShooting)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

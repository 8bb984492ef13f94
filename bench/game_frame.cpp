// One whole frame of the game scene at its busiest: a late level with its chain rolled in, a shot
// every 0.1 s (several balls in flight with their trails), fire particles, a bomb explosion and the
// screen shake that comes with it.
//
//   BM_GameFrameHeadless   the frame's logic and scene visit with nothing drawn
//                          (goal: p99 under 20 us)
//   BM_GameFrameRendered   the same frame drawn by the SDL renderer into a 1280 x 720 offscreen target,
//                          and after each of them a bare reference frame through the same renderer:
//                          one full-screen picture and 150 alpha-blended balls, what any program
//                          showing this board has to draw. The machine's load hits both alike, so
//                          the figure to watch is ratio = median_us / bare_median_us (goal: at most
//                          1.25). Skipped without a GL renderer.
//
// Run with SDL_VIDEODRIVER=offscreen for the rendered figures; the generated assets are used when the
// build has them or MARBLE_ASSETS names them (otherwise the pictures are missing and draw nothing).
#include "Classes/chain/Ball.h"
#include "Classes/base/Random.h"
#include "Classes/track/CurvePoint.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/level/LevelManager.h"
#include "Classes/shooting/Shooter.h"

#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/UserDefault.h"
#include "engine/backends/SdlRenderer.h"

#include <SDL2/SDL.h>
#include "BenchAssets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kFramesPerScene = 600;  // at the latest, a fresh busy scene after this many frames

void useAssetsIfBuilt()
{
    static bool done = false;
    if (done) return;
    done = true;
    useBenchAssets("bench_game_frame_UserDefault.xml", false);
}

// Fires every 0.1 s, in turn at points along the track and towards the corners of the board (those
// balls stay in flight across the screen).
class Gunner {
public:
    void frame()
    {
        if (++frame_ % 6) return;
        LevelManager* lm = LevelManager::sharedLevelManager();
        if (!lm->curvePoints || lm->curvePoints->count() == 0) return;
        static const Vec2 corners[4] = {{5, 5}, {1275, 5}, {1275, 600}, {5, 600}};
        Vec2 at;
        if (++shots_ % 2) {
            at = corners[(shots_ / 2) % 4];
        } else {
            std::size_t n = lm->curvePoints->count();
            at = lm->curvePoints->objectAtIndex((target_ += 97) % n)->position;
        }
        TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
        td->touchBegan(1, at);
        td->touchEnded(1, at);
    }

private:
    int frame_ = 0;
    int shots_ = 0;
    std::size_t target_ = 0;
};

// The late level (31..48) with the longest track: the longest chain the catalogue allows.
int busiestLateLevel()
{
    static int best = 0;
    if (best) return best;
    std::size_t longest = 0;
    for (int level = 31; level <= 48; ++level) {
        LevelManager* lm = LevelManager::sharedLevelManager();
        lm->initLevelData(level);
        if (lm->curvePoints->count() > longest) longest = lm->curvePoints->count(), best = level;
        LevelManager::purgeLevelManager();
    }
    return best;
}

// How far the front of the chain has come, as a share of its path.
float frontShare()
{
    LevelManager* lm = LevelManager::sharedLevelManager();
    if (!lm->chains || lm->chains->count() == 0 || !lm->curvePoints || lm->curvePoints->count() == 0) return 0;
    DLinkList* chain = lm->chains->objectAtIndex(0);
    Ball* front = chain->lastBall();
    return front ? float(front->currentPositionInCurve) / float(lm->curvePoints->count()) : 0;
}

// Whether the scene still shows the level at its busiest: playing, and the chain not yet near the hole.
bool stillBusy()
{
    LevelManager* lm = LevelManager::sharedLevelManager();
    return lm->gameLayer && lm->gameStatus == 1 && !lm->isFinishing && frontShare() < 0.9f;
}

// A game scene of the busiest late level, rolled in until its chain covers most of the track, then a
// second of shots so that balls are in flight, and a bomb explosion with its screen shake.
void buildBusyScene(Gunner& gunner)
{
    Director* d = Director::getInstance();
    LevelManager::purgeLevelManager();
    d->reset();
    LevelManager::purgeLevelManager();
    const int level = busiestLateLevel();
    seedRandom(std::uint32_t(2024));
    d->runWithScene(GameLayer::sceneForLevel(level));
    for (int i = 0; i < 60 * 60 && frontShare() < 0.45f; ++i) d->step(kDt);
    for (int i = 0; i < 60; ++i) {
        gunner.frame();
        d->step(kDt);
    }
    Scene* s = d->getRunningScene();
    if (s && s->getChildrenCount() > 0)
        if (auto* game = dynamic_cast<GameLayer*>(s->getChildren()[0])) game->PlayExplosion(Vec2(640, 360));
    if (std::getenv("BENCH_VERBOSE")) {
        LevelManager* lm = LevelManager::sharedLevelManager();
        int balls = 0;
        if (lm->chains)
            for (DLinkList* c : *lm->chains) balls += c->GetLength();
        std::fprintf(stderr, "busy scene: level %d, status %d, %d chain balls, %d to come, %zu flying, front at %.2f\n",
                     level, lm->gameStatus, balls, lm->motion.remainBallNum,
                     lm->flyingBalls ? lm->flyingBalls->count() : std::size_t(0), double(frontShare()));
    }
}

// Median and 99th percentile of single frames, microseconds, as counters `prefix`median_us and
// `prefix`p99_us.
void reportFrameTimes(benchmark::State& state, std::vector<double>& us, const std::string& prefix = "")
{
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters[prefix + "median_us"] = us[us.size() / 2];
    state.counters[prefix + "p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// The bare frame: the busy level's theme background copied over the whole screen and 150 marbles over it,
// alpha-blended, turned every which way, from the sheet the game scene loaded.
Scene* bareScene()
{
    Scene* scene = Scene::create();
    const int theme = sharedKivUserDefaultManager()->currentTheme;  // the busy scene's
    Sprite* ground = Sprite::create("jklmaps/jklmap" + std::to_string(theme) + ".jpg");
    ground->setPosition(640, 360);
    ground->setScale(4.0f / 3.0f);
    ground->setBlendFunc(BlendFunc{BlendFunc::ONE, BlendFunc::ZERO});  // a JPEG: copied, as the game copies its board
    scene->addChild(ground);
    for (int i = 0; i < 150; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "jklmarb%dhd%02d.png", 1 + i % 7, 1 + i * 7 % 48);
        Sprite* ball = Sprite::createWithSpriteFrameName(name);
        ball->setPosition(40 + float(i % 15) * 85, 40 + float(i / 15) * 62);
        ball->setRotation(float(i * 37 % 360));
        scene->addChild(ball);
    }
    return scene;
}

// `finishFrame` waits until the frame is really drawn (null: nothing to wait for). With `bare`, each
// game frame is followed by one frame of it, drawn and timed apart (the caller holds it).
void runFrames(benchmark::State& state, Renderer* renderer, void (*finishFrame)(void*) = nullptr, void* context = nullptr,
               Scene* bare = nullptr)
{
    useAssetsIfBuilt();
    Director* d = Director::getInstance();
    Gunner gunner;
    buildBusyScene(gunner);
    d->setRenderer(renderer);
    int frames = 0;
    std::size_t nodes = 0;
    std::vector<double> frameUs, bareUs;
    frameUs.reserve(1 << 16);
    auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    double total = 0;
    auto* sdlRenderer = dynamic_cast<SdlRenderer*>(renderer);
    int gameCalls = 0, bareCalls = 0;  // draw calls of the last frame of each
    for (auto _ : state) {
        if (++frames % kFramesPerScene == 0 || !stillBusy()) {
            state.PauseTiming();
            d->setRenderer(nullptr);
            buildBusyScene(gunner);
            d->setRenderer(renderer);
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        gunner.frame();
        d->step(kDt);
        if (finishFrame) finishFrame(context);
        frameUs.push_back(since(start));
        total += frameUs.back();
        if (sdlRenderer) gameCalls = sdlRenderer->geometryCallsLastFrame();
        if (bare) {
            start = std::chrono::steady_clock::now();
            renderer->beginFrame();
            bare->visit(*renderer, AffineTransform::identity());
            renderer->endFrame();
            if (finishFrame) finishFrame(context);
            bareUs.push_back(since(start));
            if (sdlRenderer) bareCalls = sdlRenderer->geometryCallsLastFrame();
        }
    }
    // Game frames per second of wall-clock time (the GL driver draws on threads of its own).
    if (total > 0) state.counters["fps"] = 1e6 * double(frameUs.size()) / total;
    reportFrameTimes(state, frameUs);
    if (bare) {
        reportFrameTimes(state, bareUs, "bare_");
        state.counters["draw_calls"] = gameCalls;
        state.counters["bare_draw_calls"] = bareCalls;
        if (!bareUs.empty() && bareUs[bareUs.size() / 2] > 0) state.counters["ratio"] = frameUs[frameUs.size() / 2] / bareUs[bareUs.size() / 2];
    }
    if (LevelManager::sharedLevelManager()->flyingBalls)
        state.counters["flying"] = double(LevelManager::sharedLevelManager()->flyingBalls->count());
    if (Scene* s = d->getRunningScene(); s && s->getChildrenCount() > 0) nodes = s->getChildren()[0]->getChildrenCount();
    state.counters["layerChildren"] = double(nodes);
    d->setRenderer(nullptr);
    LevelManager::purgeLevelManager();
    d->reset();
    LevelManager::purgeLevelManager();
}

void BM_GameFrameHeadless(benchmark::State& state)
{
    // The visit still runs: a recording renderer that keeps nothing but the commands of one frame.
    RecordingRenderer recorder;
    runFrames(state, &recorder);
}

void BM_GameFrameRendered(benchmark::State& state)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video driver (try SDL_VIDEODRIVER=offscreen)");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* sdl = nullptr;
    for (const char* driver : {"opengl", "opengles2"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        if (window && (sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)))
            break;
    }
    if (!sdl) {
        state.SkipWithError("no GL renderer");
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 1280, 720);
    SDL_SetRenderTarget(sdl, target);
    {
        SdlRenderer renderer(sdl);
        // Reading one pixel back waits until the GL driver has really drawn the frame.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl, &info) == 0) state.SetLabel(info.name);
        // The bare scene's pictures come from the sheets the game scene loads.
        useAssetsIfBuilt();
        Gunner warmUp;
        buildBusyScene(warmUp);
        Scene* bare = bareScene();
        bare->retain();  // past the rebuilds of the busy scene, which drain the autorelease pool
        runFrames(state, &renderer, std::getenv("BENCH_NO_SYNC") ? nullptr : +[](void* r) {
            uint32_t pixel = 0;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(static_cast<SDL_Renderer*>(r), &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4);
        }, sdl, bare);
        bare->release();
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

BENCHMARK(BM_GameFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_GameFrameRendered)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

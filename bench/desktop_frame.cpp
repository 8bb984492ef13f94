// One real frame at 1280 x 720 through the desktop window's renderer (opengl when present, under the
// offscreen video driver when no display is named): 300 rotated, tinted sprites from one 64 x 64
// picture and 50 additive particles, stepped, drawn, read back (so the GL work is finished inside
// the measurement) and presented.
//
// Prints the usual per-iteration time and, over every frame measured, frame_median_ms and
// frame_p99_ms. Goals on the reference machine: median under 3 ms, p99 under 6 ms.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/backends/SdlRenderer.h"
#include "platform/desktop/DesktopApp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

constexpr int kSprites = 300;
constexpr int kParticles = 50;

Texture2D* ballTexture()
{
    // A soft round marble: edges with partial alpha, so blending is really exercised.
    constexpr int n = 64;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot(x - n / 2 + 0.5f, y - n / 2 + 0.5f) / (n / 2);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = uint8_t(255 * std::max(0.0f, 1 - 0.6f * d));
            p[3] = uint8_t(255 * std::clamp((1 - d) * 8, 0.0f, 1.0f));
        }
    return Texture2D::createWithPixels(n, n, px, "bench-ball");
}

Scene* buildScene()
{
    Scene* scene = Scene::create();
    Texture2D* texture = ballTexture();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(Vec2(40 + float(i % 25) * 50, 40 + float(i / 25) * 55));
        s->setRotation(float(i * 37 % 360));
        s->setColor(Color3B(uint8_t(80 + i * 53 % 176), uint8_t(80 + i * 97 % 176), uint8_t(80 + i * 31 % 176)));
        s->setOpacity(uint8_t(160 + i % 96));
        s->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        scene->addChild(s, i % 3);
    }
    ParticleSystem* glow = ParticleSystem::createWithTotalParticles(kParticles);
    glow->setTexture(texture);
    glow->setBlendAdditive(true);
    ParticleSystem::Config& c = glow->config();
    c.life = 1.0f;
    c.emissionRate = kParticles / c.life;
    c.speed = 120;
    c.angleVar = 180;
    c.startSize = 48;
    c.endSize = 8;
    c.startColor = Color4F(1.0f, 0.6f, 0.2f, 0.8f);
    c.endColor = Color4F(1.0f, 0.2f, 0.1f, 0.0f);
    glow->setPosition(Vec2(640, 360));
    scene->addChild(glow, 5);
    return scene;
}

double percentile(std::vector<double> v, double q)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}

void BM_DesktopFrame1280x720(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Director* director = Director::getInstance();
    director->reset();
    desktop::DesktopApp app{desktop::Options{}};
    if (!app.init()) {
        state.SkipWithError("no window or renderer");
        return;
    }
    SDL_Renderer* sdl = app.sdlRenderer();
    director->runWithScene(buildScene());
    const float dt = float(director->getAnimationInterval());
    // Past the roll-in: textures uploaded, particles at their steady count.
    for (int i = 0; i < 90; ++i) director->step(dt);

    std::vector<double> frames;
    uint32_t pixel = 0;
    SDL_Rect one{640, 360, 1, 1};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        director->step(dt);
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        SDL_RenderPresent(sdl);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["frame_median_ms"] = percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = percentile(frames, 0.99);
    state.counters["geometry_calls"] = app.renderer()->geometryCallsLastFrame();
    state.SetLabel(app.rendererName());
    director->reset();
}
BENCHMARK(BM_DesktopFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();

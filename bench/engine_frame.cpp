// One headless frame of a busy scene: 2,000 sprites, a quarter of them running actions, stepped
// through the scheduler and the action manager and visited into the recording renderer.
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr float kFrame = 1.0f / 60.0f;

void buildScene(Scene* scene)
{
    Texture2D* texture = Texture2D::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), "bench");
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        // Lays out 64 columns, so sprite 1999 lands in column 15, row 31, at (300, 682).
        s->setPosition(Vec2(float(i % 64) * 20, float(i / 64) * 22));
        s->setRotation(float(i % 360));
        scene->addChild(s, i % 7);
        // Every fourth sprite runs two endless actions, so 500 sprites keep 1,000 running.
        if (i % 4 == 0) {
            // The two moves cancel out, so the sprite returns to its grid place every 1.4 seconds.
            auto* wander = Sequence::create(MoveBy::create(0.7f, Vec2(30, 10)), MoveBy::create(0.7f, Vec2(-30, -10)));
            s->runAction(RepeatForever::create(wander));
            s->runAction(RepeatForever::create(RotateBy::create(1.3f, 360)));
        }
    }
}

void BM_HeadlessFrame2000Sprites(benchmark::State& state)
{
    Director* director = Director::getInstance();
    director->reset();
    RecordingRenderer renderer;
    director->setRenderer(&renderer);
    Scene* scene = Scene::create();
    buildScene(scene);
    director->runWithScene(scene);
    // One step before the loop keeps the first frame's one-off work out of the timings.
    director->step(kFrame);
    for (auto _ : state) {
        director->step(kFrame);
        benchmark::DoNotOptimize(renderer.quads.data());
    }
    state.counters["quads"] = double(renderer.quads.size());
    // The renderer is a local, so the director must let go of it before this function returns.
    director->setRenderer(nullptr);
    director->reset();
}
// Each repetition calls the function again and so builds a fresh scene.
BENCHMARK(BM_HeadlessFrame2000Sprites)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();

// Building each menu screen's scene once the program has started (the welcome menu has loaded the
// sprite sheets every screen draws from): the time from asking the scene flow for the screen to
// having its scene, with everything it makes released again. One figure per screen, the median of
// the repetitions; the bonus variants are the theme selection with its fifth page and the grid of
// levels 41 to 48. Goal on the reference machine: under 8 ms per menu screen.
//
// The generated assets are used when the build has them or MARBLE_ASSETS names them (otherwise the
// pictures are missing and the figures mean little).
#include "Classes/app/AppDelegate.h"
#include "Classes/level/LevelManager.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/SceneFlow.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/UserDefault.h"

#include "BenchAssets.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

// The first start: assets, a throwaway store, the screens' factories and the welcome menu on stage.
void startOnce()
{
    static bool done = false;
    if (done) return;
    done = true;
    useBenchAssets("bench_screens_UserDefault.xml", true);
    AppDelegate::registerScreens();
    Director::getInstance()->runWithScene(SceneFlow::build(Screen::Welcome));
    Director::getInstance()->step(1.0f / 60);
}

// Progress as the screen is built with: the bonus variants need level 41 reached.
void setUp(int smallLevel, int theme, int page)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->saveSmallLevel(smallLevel);
    profile->saveTheme(theme);
    profile->currentTheme = page;
}

int nodesUnder(const Node* node)
{
    int n = 1;
    for (const Node* c : node->getChildren()) n += nodesUnder(c);
    return n;
}

void BM_BuildScreen(benchmark::State& state, Screen screen, int smallLevel, int page, ScreenArgs args = {})
{
    startOnce();
    if (!SpriteFrameCache::getInstance()->spriteFrameByName("jklmainpagebg.png")) {
        state.SkipWithError("no generated assets: the sheets did not load");
        return;
    }
    setUp(smallLevel, smallLevel > 30 ? 4 : 1, page);
    int nodes = 0;
    for (auto _ : state) {
        Scene* scene = SceneFlow::build(screen, args);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        if (!scene) {
            state.SkipWithError("the screen could not be built");
            break;
        }
        nodes = nodesUnder(scene);
        // A game scene's level lets go of its nodes before the scene goes.
        if (screen == Screen::Game) LevelManager::purgeLevelManager();
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;  // what the build made, to tell an empty screen from a fast one
}

} // namespace

BENCHMARK_CAPTURE(BM_BuildScreen, welcome, Screen::Welcome, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScreen, help, Screen::Help, 1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScreen, theme_selection, Screen::ThemeSelect, 7, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScreen, level_grid, Screen::LevelSelect, 7, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScreen, theme_selection_bonus, Screen::ThemeSelect, 44, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScreen, level_grid_bonus, Screen::LevelSelect, 44, 5)->Unit(benchmark::kMillisecond);
// The screens around play, for comparison: a game of level 7 and the two result screens.
BENCHMARK_CAPTURE(BM_BuildScreen, game, Screen::Game, 7, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScreen, level_won, Screen::LevelWon, 7, 1, ScreenArgs{2550, 3, 0, 7})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildScreen, level_failed, Screen::LevelFailed, 7, 1, ScreenArgs{480, 0, 0})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Director::getInstance()->reset();
    LevelManager::purgeLevelManager();
    KivUserDefaultManager::purgeKivUserDefaultManager();
    return 0;
}

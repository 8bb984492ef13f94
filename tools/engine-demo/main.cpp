// Runs the engine demo scene headless: a fixed number of 1/60 s steps into the recording renderer,
// with a scripted drag and a back key, then reports what was drawn and received.
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "platform/desktop/DemoScene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

// Each step leaves its quads and strips in the recorder, which the loop reads back for the peaks
// and the last-frame tallies, while updates, touches and back keys are counted in stats. The exit
// code rests on both.
int main(int argc, char** argv)
{
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: engine-demo [--frames N]   (other options are the desktop program's and are ignored)\n");
            return 0;
        }
    }
    // atoi gives 0 for text that is no number, so "--frames abc" runs the default 300, as a zero
    // or negative count does.
    if (frames < 1) frames = 300;

    engine::Director* director = engine::Director::getInstance();
    engine::RecordingRenderer recorder;
    director->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::ExactFit);
    director->setFrameSize(1280, 720);
    director->setRenderer(&recorder);
    demo::DemoStats stats;
    director->runWithScene(demo::createDemoScene(&stats));
    std::printf("engine-demo: the engine demo scene, headless, %d frames of 1/60 s\n", frames);

    std::size_t maxQuads = 0, maxStrips = 0, additive = 0, clipped = 0;
    std::set<const engine::Texture2D*> textures;
    for (int f = 1; f <= frames && !director->isEnded(); ++f) {
        // A drag across the screen from a third of the run to its half.
        if (f == frames / 3) director->getTouchDispatcher()->touchBegan(0, engine::Vec2(200, 300));
        // With 300 frames the finger goes down on frame 100, moves on frames 101 to 149 from x 210
        // to 690, and lifts on frame 150 at x 800. Input goes in ahead of the step of the same
        // frame.
        if (f > frames / 3 && f < frames / 2) director->getTouchDispatcher()->touchMoved(0, engine::Vec2(200.0f + 10 * float(f - frames / 3), 300));
        if (f == frames / 2) director->getTouchDispatcher()->touchEnded(0, engine::Vec2(800, 300));
        director->step(1.0f / 60.0f);
        maxQuads = std::max(maxQuads, recorder.quads.size());
        maxStrips = std::max(maxStrips, recorder.strips.size());
        if (f == frames) {
            // Read only on the final frame, so these are totals of one frame and not of the run;
            // the two flags add 0 or 1 for each quad.
            for (const auto& q : recorder.quads) {
                additive += q.blend.isAdditive();
                clipped += q.clipped;
                textures.insert(q.texture);
            }
        }
    }
    const unsigned stepped = director->getTotalFrames();
    std::printf("frames stepped: %u, scene updates: %u\n", stepped, stats.updates);
    std::printf("last frame: %zu quads (%zu additive, %zu clipped), %zu strips, %zu distinct textures (null = solid)\n",
                recorder.quads.size(), additive, clipped, recorder.strips.size(), textures.size());
    std::printf("most in one frame: %zu quads, %zu strips\n", maxQuads, maxStrips);
    std::printf("touches: %d began, %d moved, %d ended\n", stats.touchesBegan, stats.touchesMoved, stats.touchesEnded);
    // Sent after the touch and frame figures are printed, so the extra step it gets is not counted
    // in them.
    director->getKeypadDispatcher()->dispatchBackClicked();
    director->step(1.0f / 60.0f);
    std::printf("back key: %d received, director %s\n", stats.backKeys, director->isEnded() ? "ended" : "still running");
    // The director is shared and holds a pointer to this local recorder, so it is detached before
    // main returns. The reset likewise comes while stats, which the scene was given, still exists.
    director->setRenderer(nullptr);
    director->reset();
    return (stats.updates > 0 && !recorder.quads.empty()) ? 0 : 1;
}

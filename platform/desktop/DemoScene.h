#pragma once
// The engine demo: a small scene of tinted, rotating textured quads, solid squares, additive glows,
// a clipped scrolling strip and a trail, all moved by the scheduler: the engine on its own, without
// the game. A touch shows a marker that follows the drag; the back key ends the director.
//
// Pure engine code (no SDL): tools/engine-demo runs it headless.
#include "engine/nodes/Scene.h"

namespace demo {

// What the demo saw; for the headless run's report.
struct DemoStats {
    int touchesBegan = 0, touchesMoved = 0, touchesEnded = 0;
    int backKeys = 0;
    unsigned updates = 0;
};

// `stats` (optional, not owned) must outlive the scene.
engine::Scene* createDemoScene(DemoStats* stats = nullptr);

} // namespace demo

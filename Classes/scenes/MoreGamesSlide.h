#pragma once
// The more-games panel as its opener holds it: made, slid up into view from below, slid back down
// and removed. A press while the panel is sliding in or out starts nothing, and a panel that cannot
// be made is not opened at all (the opener keeps no empty slot).
#include "engine/base/Geometry.h"

#include <functional>

namespace engine {
class Node;
}
class LayerMoreGames;

class MoreGamesSlide {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kPanelZ = 100000;

    // Makes the panel for `ownerKind` and adds it to `host`, scaled, at `hidden`, then slides it to
    // (0, 0). False, with a log line, when a panel is already there or it cannot be made.
    bool open(engine::Node* host, int ownerKind, engine::Vec2 hidden, float scaleX, float scaleY);
    // Slides the open panel back to where it came from and then calls `slidOut` (which calls
    // remove()). False when no panel is open or it is still sliding.
    bool close(std::function<void()> slidOut);
    // Takes the panel off its host.
    void remove();

    // The panel while it is open or sliding, else null.
    LayerMoreGames* panel() const { return panel_; }
    bool isSliding() const { return sliding_; }

private:
    engine::Node* host_ = nullptr;
    LayerMoreGames* panel_ = nullptr;  // a child of host_ while set
    engine::Vec2 hidden_;
    bool sliding_ = false;
};

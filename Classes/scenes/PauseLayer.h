#pragma once
// The overlay shown over the running level while the game is paused: a dimming sheet, the paused
// panel, three buttons (Resume, Restart, Menu) and the options button. It is a child of the game
// layer and reaches it as its parent. It handles no touches of its own: a touch that misses its buttons reaches the game
// layer as usual.
#include "engine/nodes/Layer.h"

class GameLayer;

class PauseLayer : public engine::Layer {
public:
    static PauseLayer* create();
    bool init() override;

    // Back to play, through the game layer's pause toggle.
    void menuResumeCallback(engine::Ref* sender);
    // The same level again from its start, in this scene.
    void menuReplayCallback(engine::Ref* sender);
    // Leaves the level for the menus.
    void menuMenuCallback(engine::Ref* sender);
    // The options screen over the paused level; its way back returns here.
    void menuOptionsCallback(engine::Ref* sender);

private:
    GameLayer* gameLayer() const;
};

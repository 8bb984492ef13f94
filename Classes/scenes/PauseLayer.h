#pragma once
// The overlay shown over the running level while the game is paused: a dimming sheet, the paused
// panel, three buttons (Resume, Restart, Menu), the options button and a mute switch in the panel's
// corner (all sound off; pressed again, music and effects both on). It is a child of the game layer
// and reaches it as its parent. It handles no touches of its own: a touch that misses its buttons
// reaches the game layer as usual.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"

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
    void muteCallback(engine::Ref* sender);
    // Whether the switch shows all sound off.
    bool showsMuted() const;
    // Back from the options screen, the switch shows what was chosen there.
    void onEnter() override;

private:
    GameLayer* gameLayer() const;
    void showMuteState();
    engine::Menu* soundOn_ = nullptr;   // children of this overlay
    engine::Menu* soundOff_ = nullptr;
};

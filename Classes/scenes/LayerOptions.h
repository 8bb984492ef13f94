#pragma once
// The options screen: music and effects volume, difficulty, ball symbols, fullscreen (where the
// host has a window that can fill the screen) and reset progress behind a confirmation dialog.
// Every control acts at once and stores its setting. Reached from the welcome menu (back: the
// welcome menu) and pushed over a paused level (back: pops it, the level's pause panel is there);
// over a level the difficulty is shown but not offered, since the level runs on as it started.
// Left and Right step a slider the focus ring is on; the back key closes the dialog, else leaves.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"

#include "Classes/profile/Difficulty.h"

class KivNumber;
class Slider;

class LayerOptions : public engine::Layer {
public:
    static constexpr float kBackFade = 0.5f;  // seconds, to the welcome menu
    static constexpr int kDialogZ = 1000;

    static LayerOptions* create(bool overPlay);
    static engine::Scene* scene(bool overPlay);
    bool initOverPlay(bool overPlay);

    void chooseDifficulty(Difficulty d);
    void switchSymbols();
    void switchFullscreen();
    void openResetDialog();
    void closeResetDialog();
    void confirmReset();
    void goBack();
    void keyBackClicked() override;
    bool controlPressed(engine::Control control) override;

    Slider* musicSlider() const { return music_; }
    Slider* effectsSlider() const { return effects_; }
    engine::MenuItemSprite* difficultyItem(Difficulty d) const { return choices_[int(d)]; }
    engine::MenuItemSprite* symbolsItem() const { return symbols_; }
    engine::MenuItemSprite* fullscreenItem() const { return fullscreen_; }  // null without one
    engine::MenuItemSprite* resetItem() const { return reset_; }
    engine::Layer* resetDialog() const { return dialog_; }
    engine::MenuItemSprite* dialogYesItem() const { return yes_; }
    engine::MenuItemSprite* dialogNoItem() const { return no_; }

private:
    void buildRows();
    void musicChanged(int volume, bool finished);
    void effectsChanged(int volume, bool finished);
    void showState();
    void showSwitch(engine::MenuItemSprite* item, bool on);

    bool overPlay_ = false;
    Slider* music_ = nullptr;  // children
    Slider* effects_ = nullptr;
    KivNumber* musicNumber_ = nullptr;
    KivNumber* effectsNumber_ = nullptr;
    engine::MenuItemSprite* choices_[kDifficultyCount] = {};
    engine::MenuItemSprite* symbols_ = nullptr;
    engine::MenuItemSprite* fullscreen_ = nullptr;
    engine::MenuItemSprite* reset_ = nullptr;
    engine::Layer* dialog_ = nullptr;  // a child while open
    engine::MenuItemSprite* yes_ = nullptr;
    engine::MenuItemSprite* no_ = nullptr;
};

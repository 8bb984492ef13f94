#pragma once
// The main menu and first screen. Building it loads the sprite sheets every screen draws from and
// starts the menu music. Play leads to the theme selection, Help to the help screen, Options and
// Records to theirs, Make to the level editor, More slides
// the more-games panel up; the two toggles switch music and sound effects at once and store the
// switches. The back key closes the panel, else the exit dialog, else opens the exit dialog: the
// only way to quit.
#include "Classes/scenes/ExitGameOwner.h"
#include "Classes/scenes/MoreGamesOwner.h"
#include "Classes/scenes/MoreGamesSlide.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"

class LayerExitGame;

class LayerWelcome : public engine::Layer, public MoreGamesOwner, public ExitGameOwner {
public:
    static constexpr float kPlayFade = 0.5f;  // seconds, to the theme selection
    static constexpr float kHelpFade = 0.5f;  // seconds, to the help screen
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kDialogZ = 10000;

    static LayerWelcome* create();
    static engine::Scene* scene();
    bool init() override;
    void onEnter() override;

    void menuPlayCallback(engine::Ref* sender);
    void menuHelpCallback(engine::Ref* sender);
    void menuMoreCallback(engine::Ref* sender);
    void menuOptionsCallback(engine::Ref* sender);
    void menuRecordsCallback(engine::Ref* sender);
    void menuMakeCallback(engine::Ref* sender);
    void menuBGSoundCallBack(engine::Ref* sender);  // music toggle
    void menuSoundCallBack(engine::Ref* sender);    // sound-effects toggle
    void keyBackClicked() override;

    // MoreGamesOwner: slides the open panel out (nothing when none is open or it is sliding).
    void closeShowMoreGames() override;
    void removeShowMoreGames();
    // ExitGameOwner: slides the open dialog out (nothing when none is open or it is sliding).
    void closeExitGame() override;
    void removeExitGame();
    void setKeypad(bool enabled) override;

    // The overlays while open or sliding out, else null.
    LayerMoreGames* getMoreGamesLayer() const { return moreGamesLayer.panel(); }
    LayerExitGame* getExitGameLayer() const { return exitGameLayer; }
    engine::Menu* getMusicOnMenu() const { return musicOnMenu; }
    engine::Menu* getMusicOffMenu() const { return musicOffMenu; }
    engine::Menu* getSoundOnMenu() const { return soundOnMenu; }
    engine::Menu* getSoundOffMenu() const { return soundOffMenu; }

private:
    void buildLayout();
    void showToggles();
    void openExitGame();

    engine::Menu* musicOffMenu = nullptr;  // children
    engine::Menu* musicOnMenu = nullptr;
    engine::Menu* soundOffMenu = nullptr;
    engine::Menu* soundOnMenu = nullptr;
    LayerExitGame* exitGameLayer = nullptr;  // a child while set
    MoreGamesSlide moreGamesLayer;
    bool exitSliding_ = false;
};

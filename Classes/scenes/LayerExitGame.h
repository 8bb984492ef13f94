#pragma once
// The exit dialog, opened by the welcome menu's back key: Exit ends the program, Cancel asks the
// opener to close the dialog, More opens the more-games panel inside the dialog, and the large
// picture opens one of our other games' store page. Laid out in 800 x 480 units on a full-screen
// layer (so its scale applies about the screen's centre); it takes no key input of its own.
//
// Its opener is its parent, an ExitGameOwner.
#include "Classes/scenes/MoreGamesOwner.h"
#include "Classes/scenes/MoreGamesSlide.h"

#include "engine/nodes/Layer.h"

class ExitGameOwner;

class LayerExitGame : public engine::Layer, public MoreGamesOwner {
public:
    // Null when a picture or menu of the dialog cannot be made.
    static LayerExitGame* create();
    bool init() override;

    void exitFun(engine::Ref* sender);
    void cancelFun(engine::Ref* sender);
    void gotomarketFun(engine::Ref* sender);
    void moreFun(engine::Ref* sender);

    // Slides the open panel out (nothing when none is open); it is removed when the slide ends.
    void closeShowMoreGames() override;
    void removeShowMoreGames();

    // The panel while it is open or sliding out, else null.
    LayerMoreGames* getMoreGamesLayer() const { return moreGamesLayer.panel(); }

private:
    ExitGameOwner* owner() const;

    MoreGamesSlide moreGamesLayer;
};

#pragma once
// The screen after a lost level: the level number, the score counting up from half and the level's
// best score, with Menu (Edit for a level the editor started), More (the more-games panel, slid up
// from below) and Restart. Building it records the best score. It takes no key input.
#include "Classes/scenes/MoreGamesOwner.h"
#include "Classes/scenes/MoreGamesSlide.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class LayerLevelFailed : public engine::Layer, public MoreGamesOwner {
public:
    static LayerLevelFailed* create(int score);
    // A new scene with the screen, or an empty scene when the screen cannot be made.
    static engine::Scene* scene(int score);
    bool initWithScore(int score);

    int getScore() const { return score; }
    int getLevel() const { return level_; }

    void menuFun(engine::Ref* sender);
    void moreFun(engine::Ref* sender);
    void retryFun(engine::Ref* sender);

    // Slides the open panel down and out (nothing when none is open); removed when the slide ends.
    void closeShowMoreGames() override;
    void removeShowMoreGames();

    // The panel while it is open or sliding out, else null.
    LayerMoreGames* getMoreGamesLayer() const { return moreGamesLayer.panel(); }

private:
    int score = 0;
    int level_ = 0;
    MoreGamesSlide moreGamesLayer;
};

#pragma once
// The screen after a won level: the level number, the score counting up from half, the level's best
// score, the stars flown in with their sounds, and Menu (Edit for a level the editor started),
// Restart and Next. Building it records the best score, the stars and the unlocked level and theme.
// It takes no key input.
//
// The level manager has already moved `currentLevel` on to the next level (to 1 after the last
// level); that is the level Next and the unlocking go on from.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class LayerLevelWin : public engine::Layer {
public:
    // level: the level won; stars: as starsWon counted them (kept within 1 to 3).
    static LayerLevelWin* create(int level, int score, int stars);
    // A new scene with the screen, or an empty scene when the screen cannot be made.
    static engine::Scene* scene(int level, int score, int stars);
    bool initWithScore(int level, int score, int stars);

    int getScore() const { return score; }
    int getStars() const { return stars; }
    // The level just won, as shown and stored.
    int getLevel() const { return level_; }

    void menuFun(engine::Ref* sender);
    void retryFun(engine::Ref* sender);
    void nextlevelFun(engine::Ref* sender);
    void playStarSound1();
    void playStarSound2();
    void playStarSound3();

private:
    int score = 0;
    int stars = 0;
    int level_ = 0;
};

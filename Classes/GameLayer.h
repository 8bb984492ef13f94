#pragma once
// The layer of the gameplay scene. The level manager adds the level's nodes to it and reports the
// level's progress and points to it. The full scene (background, top bar, touches) comes later.
#include "engine/Layer.h"

class GameLayer : public engine::Layer {
public:
    static GameLayer* create();
    bool init() override;

    void addScore(int points);
    void updateProgressInfo(float fraction);  // share of the level's balls already emitted, 0..1

    int currentScore = 0;
};

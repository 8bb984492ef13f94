#pragma once
// The level grid of the profile's `currentTheme`: two rows of five buttons. An unlocked level shows
// its stars and number and starts the game; a locked one shows a lock and only answers with a
// sound. On the bonus page (`currentTheme` 5) the grid holds the bonus levels, played with the
// fourth theme. Stars and locks are read once, when the grid is built.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class LevelSelectLayer : public engine::Layer {
public:
    static constexpr float kBackFade = 1.0f;  // seconds, to the theme selection
    static constexpr float kGoFade = 0.8f;    // seconds, to the game
    static constexpr int kButtonOrder = 10;
    static constexpr int kNumberOrder = 11;

    static LevelSelectLayer* create();
    static engine::Scene* scene();
    bool init() override;

    // An unlocked level's button (the sender's tag is the level).
    void levelgo(engine::Ref* sender);
    // A locked level's button.
    void levelclock(engine::Ref* sender);
    void menuBackCallback(engine::Ref* sender);
    void keyBackClicked() override;

    // The levels the grid shows (first and last, inclusive) for a theme or the bonus page.
    static int firstLevelOf(int theme);
    static int lastLevelOf(int theme);
    // Grid position of the i-th button (0-based, upper row first).
    static engine::Vec2 buttonPosition(int i);

private:
    void addLevelButton(int level, int smallLevel, engine::Vec2 position);
};

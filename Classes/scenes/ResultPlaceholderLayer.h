#pragma once
// Stands in for the result screens and the theme selection until they are built: it says what
// happened (won with its stars, failed, or left through the pause menu) with the result panel, the
// level number and the score, and leads on to play.
//
// Won: Next plays `currentLevel` (the level manager has already advanced it), Restart plays the
// level just finished again. Failed: Restart plays the same level. Menu (left the level): Play
// starts `currentLevel` again. Every screen also has a Menu button back to the first screen.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

class ResultPlaceholderLayer : public engine::Layer {
public:
    enum class Outcome { Won, Failed, LeftLevel };

    static ResultPlaceholderLayer* create(Outcome outcome, int score, int stars);
    static engine::Scene* wonScene(int score, int stars);
    static engine::Scene* failedScene(int score);
    static engine::Scene* menuScene();
    bool init(Outcome outcome, int score, int stars);

    Outcome outcome() const { return outcome_; }
    int score() const { return score_; }
    int stars() const { return stars_; }
    // The level the screen reports.
    int level() const { return level_; }

    void nextlevelFun(engine::Ref* sender);  // won: the next level
    void retryFun(engine::Ref* sender);      // the level just played, again
    void menuFun(engine::Ref* sender);       // back to the first screen

private:
    static engine::Scene* sceneFor(Outcome outcome, int score, int stars);
    void addButton(const char* normal, const char* pressed, float x, void (ResultPlaceholderLayer::*fn)(engine::Ref*));
    Outcome outcome_ = Outcome::Failed;
    int score_ = 0;
    int stars_ = 0;
    int level_ = 0;
};

#pragma once
// The editor's rating: a Rate it button below the tool column and a board beside it. Rate it has
// the computer player play the level as it is now, elsewhere (the platform's RatingRun: worker
// processes on the desktop); the board shows a bar filling as the plays come in, read every frame
// without waiting, then the casual win rate and the built-in level the level is as hard as, or a
// red mark when even the expert lost every play. Where the platform cannot rate, the board says so.
// A change to the level, or leaving the screen, stops a running rating and takes its verdict away.
// A finished rating is kept by the level's key (keepRating) for the player's list of levels.
#include "Classes/level/LevelRating.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"

#include <functional>
#include <memory>
#include <string>

class RatingPanel : public engine::Layer {
public:
    enum class State { Idle, Running, Done, Stopped, Unavailable };
    static const engine::Vec2 kButtonAt, kBoardAt;  // design units
    static constexpr float kBoardHalfWidth = 210, kBoardHalfHeight = 50;

    // `level` is asked for the level as it stands when Rate it is pressed.
    static RatingPanel* create(std::function<LevelFile()> level);
    bool init(std::function<LevelFile()> level);
    ~RatingPanel() override;

    // Rate it: starts rating the level as it is now (nothing while a rating runs or the level
    // cannot be played).
    void rate();
    // The level has changed: a running rating stops, a verdict shown goes; Rate it is on only for
    // a level that can be played.
    void levelChanged(bool playable);

    State state() const { return state_; }
    float progress() const { return tally_.progress(); }  // 0..1 of the plays in
    const LevelRatingResult& result() const { return result_; }
    engine::MenuItem* rateItem() const { return rateItem_; }
    engine::Node* board() const { return board_; }  // hidden while idle

    void update(float dt) override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

private:
    void stop(State next);
    void redraw();
    void addWords(const char* frame, float x, float y);
    void addNumber(int number, float x, float y);

    std::function<LevelFile()> level_;
    std::unique_ptr<RatingRun> run_;
    RatingTally tally_;
    LevelRatingResult result_;
    std::string ratedKey_;  // levelFileKey of the level being rated
    State state_ = State::Idle;
    bool playable_ = false;
    engine::MenuItem* rateItem_ = nullptr;  // in its menu, a child
    engine::Node* board_ = nullptr;         // child
    engine::Node* fill_ = nullptr;          // in the board while running
};

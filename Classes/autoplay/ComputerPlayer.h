#pragma once
// A computer player that plays a level the way a person does: it looks at the board (BoardView),
// waits its reaction time once the loaded ball sits in the mouth, picks a shot (ShotChooser), may
// swap by touching the shooter, and fires by touching the board along its aim, with an aim error
// drawn from its own generator. It sets nothing in the game: its touches go the way a finger's go.
//
// step() runs once per frame, before the frame; dt in seconds.
#include "Classes/autoplay/ShotChooser.h"
#include "Classes/autoplay/Skill.h"

#include "engine/base/Geometry.h"

#include <functional>
#include <random>

class LevelManager;

class ComputerPlayer {
public:
    // One finger down and up at a point in design units.
    using Tap = std::function<void(const engine::Vec2& at)>;

    // Taps go into the director's input queue (dispatched at the start of the next frame, as the
    // platform's are) unless setTap says otherwise. The seed drives the
    // player's own reaction times and aim errors only; the game's draws are not touched.
    ComputerPlayer(const Skill& skill, unsigned seed);
    void setTap(Tap tap) { tap_ = std::move(tap); }
    // A finger down and up queued on the director's input, as the platform queues one.
    static void directorTap(const engine::Vec2& at);

    void step(LevelManager& level, float dt);

    // Where a touch turns the shooter at `from` to `angle` (degrees): on the screen, outside the
    // swap square and clear of the pause button, as far out along the aim as that allows.
    static engine::Vec2 touchPointFor(const engine::Vec2& from, float angle);

    const Skill& skill() const { return skill_; }
    int shots() const { return shots_; }
    int swaps() const { return swaps_; }

private:
    enum class Phase { Waiting, Reacting, Swapping, Fired };
    void fire(const BoardView& view, const ShotChooser::Choice& choice);
    float reaction();
    float aimError();

    const Skill& skill_;
    ShotChooser chooser_;
    std::mt19937 random_;
    Tap tap_;
    Phase phase_ = Phase::Waiting;
    float timer_ = 0;
    bool discarded_ = false;  // the last shot was aimed off the board
    // The last shot slides in clearing nothing: its chain and the index of the ball it meets (-1: none).
    int quietChain_ = -1, quietIndex_ = 0;
    int shots_ = 0, swaps_ = 0;
};

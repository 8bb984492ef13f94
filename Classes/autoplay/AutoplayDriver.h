#pragma once
// The computer player at the helm of the whole program, for a person to watch: in a game scene it
// plays the level, on the won screen it taps Next and on the failed screen Retry, a moment after
// the screen has settled, so the levels follow one another in order. Runs as a per-frame step of
// the director's scheduler once started.
#include "Classes/autoplay/ComputerPlayer.h"

namespace engine {
class Director;
} // namespace engine

class AutoplayDriver {
public:
    AutoplayDriver(const Skill& skill, unsigned seed);
    ~AutoplayDriver();
    void start(engine::Director& director);
    void stop();
    void setTap(ComputerPlayer::Tap tap);

    // One frame: dt in seconds.
    void step(float dt);

    int levelsPlayed() const { return levels_; }
    ComputerPlayer& player() { return player_; }

    static constexpr float kScreenWait = 2.5f;  // seconds on a result screen before its button
    // Next on the won screen and Retry on the failed one stand at the same place.
    static constexpr float kButtonX = 795, kButtonY = 105;

private:
    ComputerPlayer player_;
    ComputerPlayer::Tap tap_;
    engine::Director* director_ = nullptr;
    float onScreen_ = 0;  // seconds on the present result screen
    bool inLevel_ = false;
    int levels_ = 0;
};

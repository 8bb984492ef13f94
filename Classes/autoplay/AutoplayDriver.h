#pragma once
// The computer player at the helm of the whole program, for a person to watch: in a game scene it
// plays the level, on the won screen it taps Next and on the failed screen Retry; where Next leads
// to the theme selection (a new theme, or the first again) it taps the card shown, and on the level
// grid the level the profile is at; a level paused from outside it resumes. Each tap comes a moment after the screen has settled, so the
// levels follow one another in order, to the won screen of the last level: there the game is done
// and onDone is called once. Runs as a per-frame step of the director's scheduler once started.
#include "Classes/autoplay/ComputerPlayer.h"

#include <functional>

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
    bool done() const { return done_; }
    // Called once the last level's won screen has been shown for a moment.
    std::function<void(const AutoplayDriver&)> onDone;
    ComputerPlayer& player() { return player_; }

    static constexpr float kScreenWait = 2.5f;  // seconds on a result screen before its button
    // Next on the won screen and Retry on the failed one stand at the same place.
    static constexpr float kButtonX = 795, kButtonY = 105;
    // Resume on the pause panel.
    static constexpr float kResumeX = 795, kResumeY = 286;
    // The middle of the theme card shown on the theme selection.
    static constexpr float kCardX = 637, kCardY = 342;

private:
    // Where to tap on the screen on stage, or false on a screen with nothing to tap.
    bool tapPoint(engine::Vec2& at);

    ComputerPlayer player_;
    ComputerPlayer::Tap tap_;
    engine::Director* director_ = nullptr;
    float onScreen_ = 0;  // seconds on the present result screen
    bool inLevel_ = false;
    bool done_ = false;
    int levels_ = 0;
};

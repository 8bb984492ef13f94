#pragma once
// The warning that the chain nears its hole. While the front ball of a chain is within kStartPlaces
// ball places of the hole, a red glow pulses on the hole, faster the nearer the front is, and the
// warning sound repeats; it all stops the moment the chain is pushed back beyond that distance.
// It only watches the level: nothing in play depends on it, so replays and the computer player run
// the same with or without it.
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

#include <functional>

class DangerCue : public engine::Node {
public:
    static constexpr float kStartPlaces = 8;      // ball places from the hole where the cue starts
    static constexpr float kSlowPulse = 1.0f;     // seconds a pulse lasts at that distance
    static constexpr float kFastPulse = 0.3f;     // and at the hole
    static constexpr float kWarningPulses = 1.5f; // the sound plays once every this many pulses
    static constexpr const char* kSound = "sound/dangersnd.mp3";

    static DangerCue* create();
    bool init() override;

    // One frame of play: `places` ball places between the nearest front and its hole, at `hole`.
    void track(float places, engine::Vec2 hole, float dt);
    // The level is paused or over: the glow and the sound stop.
    void stop();

    bool isOn() const { return on_; }
    // Seconds per pulse at this many places (kSlowPulse at kStartPlaces, kFastPulse at 0).
    static float pulsePeriod(float places);
    int warningsPlayed() const { return warnings_; }
    // Told when the cue starts (true) and stops (false): the game scene turns its progress bar red.
    std::function<void(bool)> onChanged;

private:
    void set(bool on);

    engine::Sprite* glow_ = nullptr;  // child
    bool on_ = false;
    float phase_ = 0;          // of the pulse, 0..1
    float untilWarning_ = 0;   // seconds to the next warning sound
    int warnings_ = 0;
};

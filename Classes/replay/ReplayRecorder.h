#pragma once
// Records a replay of each level played: hears the level begin (its seed) and end through the game
// scene, and every input event the director's input queue hands out in between, with the frame,
// counted from the level's start, that dispatched it. Touches the touch input drops (during a scene
// change) are left out: played back they would land.
#include "Classes/replay/Replay.h"
#include "Classes/scenes/PlayObserver.h"

#include <functional>
#include <string>

namespace engine {
class Director;
struct InputEvent;
} // namespace engine

class ReplayRecorder : public PlayObserver {
public:
    // `player` names who plays, for the file ("person" or a computer skill).
    explicit ReplayRecorder(std::string player = "person");
    ~ReplayRecorder() override;
    // Starts listening to the director's input queue and to the game scenes.
    void attach(engine::Director& director);
    void detach();

    void levelStarted(int level, std::uint32_t seed) override;
    void levelEnded(int level, bool won, int score) override;

    bool recording() const { return active_; }
    // The recording so far (frames up to the last frame run), or the last finished one.
    Replay current() const;
    // Called with each finished recording (the level ended).
    std::function<void(const Replay&)> onFinished;

private:
    void heard(const engine::InputEvent& e);

    std::string player_;
    engine::Director* director_ = nullptr;
    bool active_ = false;
    unsigned start_ = 0;
    Replay replay_;
};

#pragma once
// Plays a replay back: the next level start takes the replay's seed, and from that start on the
// recorded events go into the director's input queue one frame ahead, so each is dispatched in the
// frame it was recorded in. When the level ends the player says whether it ended as recorded; a
// recording of a level left unfinished ends with its last frame, which is then the recorded end.
#include "Classes/replay/Replay.h"
#include "Classes/scenes/PlayObserver.h"

#include <functional>
#include <string>

namespace engine {
class Director;
} // namespace engine

class ReplayPlayer : public PlayObserver {
public:
    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer() override;
    // Sets the seed of the next level start and begins listening for it.
    void attach(engine::Director& director);
    void detach();

    void levelStarted(int level, std::uint32_t seed) override;
    void levelEnded(int level, bool won, int score) override;

    bool ended() const { return ended_; }
    // The level ended as the recording did (same result and score, or still unfinished at the
    // recording's last frame); meaningful once ended().
    bool matched() const { return matched_; }
    // Ended at the last frame of a recording that stops before the level's end: the host stops too.
    bool reachedRecordingEnd() const { return ended_ && replay_.result == Replay::Result::Unfinished && !levelOver_; }
    // One line on how the level ended against the recording.
    std::string verdict() const { return verdict_; }
    // One line for a run stopped before the replay ended (by a frame limit or the watcher).
    std::string stoppedVerdict() const;
    std::function<void(const ReplayPlayer&)> onEnded;

    // The number of the level's frame 0 in the director's count, once started.
    unsigned startFrame() const { return start_; }

private:
    void feed();  // queues the events of the next frame
    void finish(const std::string& verdict);

    Replay replay_;
    engine::Director* director_ = nullptr;
    bool started_ = false, ended_ = false, matched_ = false, levelOver_ = false;
    unsigned start_ = 0;
    std::size_t next_ = 0;
    std::string verdict_;
};

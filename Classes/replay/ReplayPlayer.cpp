/*
 * Turns a stored recording back into input: each event is pushed into the director's queue one
 * frame before it is due, and the way the level ends is compared with the recorded end. attach()
 * must run before the level is built, because it plants the seed and registers for levelStarted(),
 * which fixes start_ and schedules feed() for each frame. Playback ends through finish(), called
 * by levelEnded() or by feed() at the last frame of an unfinished recording; ended_ then keeps
 * either from ending it again.
 */
#include "Classes/replay/ReplayPlayer.h"

#include "Classes/profile/KivUserDefaultManager.h"

#include "Classes/base/Random.h"
#include "Classes/scenes/GameLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/InputQueue.h"

#include <cstdio>

using engine::InputEvent;

// The recorder counts with the same function, so an event's frame offset means the same on both
// sides.
unsigned levelStartFrame(const engine::Director& d);  // ReplayRecorder.cpp

namespace {

InputEvent eventOf(const ReplayEvent& e)
{
    switch (e.kind) {
    case ReplayEvent::Kind::Began: return InputEvent::touch(InputEvent::Kind::TouchBegan, e.touchId, e.at);
    case ReplayEvent::Kind::Moved: return InputEvent::touch(InputEvent::Kind::TouchMoved, e.touchId, e.at);
    case ReplayEvent::Kind::Ended: return InputEvent::touch(InputEvent::Kind::TouchEnded, e.touchId, e.at);
    case ReplayEvent::Kind::Cancelled: return InputEvent::touch(InputEvent::Kind::TouchCancelled, e.touchId, e.at);
    case ReplayEvent::Kind::Back: return InputEvent::key(InputEvent::Kind::BackKey);
    case ReplayEvent::Kind::Menu: return InputEvent::key(InputEvent::Kind::MenuKey);
    // For controls touchId carries the control's number, as the recorder stored it.
    case ReplayEvent::Kind::Press: return InputEvent::controlEvent(engine::Control(e.touchId), true);
    case ReplayEvent::Kind::Release: return InputEvent::controlEvent(engine::Control(e.touchId), false);
    case ReplayEvent::Kind::Aim: return InputEvent::touch(InputEvent::Kind::Aim, 0, e.at);
    case ReplayEvent::Kind::Hover: return InputEvent::touch(InputEvent::Kind::Hover, e.touchId, e.at);
    }
    return InputEvent::key(InputEvent::Kind::BackKey);
}

const char* resultName(Replay::Result r)
{
    return r == Replay::Result::Won ? "won" : r == Replay::Result::Lost ? "lost" : "unfinished";
}

} // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

ReplayPlayer::~ReplayPlayer() { detach(); }

void ReplayPlayer::attach(engine::Director& director)
{
    director_ = &director;
    setNextLevelSeed(std::uint32_t(replay_.seed));
    // The chain runs as it was tuned for the recording (for this run only: nothing is stored).
    sharedKivUserDefaultManager()->difficulty = replay_.difficulty;
    GameLayer::addPlayObserver(this);
}

void ReplayPlayer::detach()
{
    // The scheduled callback captures this, so it has to go before the player does; a second
    // detach() finds no director and changes nothing.
    if (director_) director_->getScheduler()->unscheduleUpdate(this);
    director_ = nullptr;
    GameLayer::removePlayObserver(this);
}

void ReplayPlayer::levelStarted(int level, std::uint32_t seed)
{
    // Only the first level start is played; a later one must not move start_ under events already
    // queued.
    if (started_ || !director_) return;
    if (level != replay_.level || seed != replay_.seed)
        engine::log("replay: level %d seed %u started instead of level %d seed %llu", level, seed, replay_.level,
                    static_cast<unsigned long long>(replay_.seed));
    started_ = true;
    start_ = levelStartFrame(*director_);
    feed();  // events of the level's first frame
    // From now on each frame queues the next one's events; the level's own ticks run after this.
    director_->getScheduler()->scheduleUpdate(this, -1000, [this](float) { feed(); });
}

void ReplayPlayer::feed()
{
    if (!director_ || ended_) return;
    // The recording's last frame runs whole (this step comes before the level's ticks): the end is
    // declared in it, and the host stops before another frame.
    if (replay_.result == Replay::Result::Unfinished && director_->getTotalFrames() >= start_ + replay_.frames) {
        matched_ = true;
        char line[160];
        std::snprintf(line, sizeof line, "replay: level %d unfinished at frame %u; recorded: unfinished at frame %u: the same end",
                      replay_.level, director_->getTotalFrames() - start_, replay_.frames);
        finish(line);
        return;
    }
    // With start_ 100 and 149 frames counted, upcoming is 150, so an event recorded at frame 50 is
    // pushed now.
    const unsigned upcoming = director_->getTotalFrames() + 1;  // the frame the queue dispatches next
    engine::InputQueue* queue = director_->getInputQueue();
    // Events are taken in stored order from next_, so they must be sorted by frame: a late one at
    // the front would hold back those behind it. An overdue event still goes out, because the test
    // is <= and not ==.
    while (next_ < replay_.events.size() && start_ + replay_.events[next_].frame <= upcoming)
        queue->push(eventOf(replay_.events[next_++]));
}

void ReplayPlayer::levelEnded(int, bool won, int score)
{
    if (!started_ || ended_) return;
    // Set before finish(), so that reachedRecordingEnd() already tells the two endings apart when
    // onEnded runs.
    levelOver_ = true;
    const unsigned frame = director_ ? director_->getTotalFrames() - start_ : 0;
    const Replay::Result result = won ? Replay::Result::Won : Replay::Result::Lost;
    matched_ = replay_.result == result && replay_.score == score &&
               (replay_.result == Replay::Result::Unfinished || frame == replay_.frames);
    char line[256];
    std::snprintf(line, sizeof line, "replay: level %d %s with %d points at frame %u; recorded: %s with %d at frame %u: %s",
                  replay_.level, won ? "won" : "lost", score, frame, resultName(replay_.result), replay_.score,
                  replay_.frames, matched_ ? "the same end" : "a different end");
    finish(line);
}

void ReplayPlayer::finish(const std::string& verdict)
{
    // The flag and the verdict are in place before onEnded runs, since the callback can read them
    // through the player it gets.
    ended_ = true;
    verdict_ = verdict;
    if (director_) director_->getScheduler()->unscheduleUpdate(this);
    if (onEnded) onEnded(*this);
}

std::string ReplayPlayer::stoppedVerdict() const
{
    // A level built between frames has start_ one above the count; without the comparison 99 - 100
    // would wrap to a huge unsigned number.
    const unsigned frame = started_ && director_ && director_->getTotalFrames() >= start_ ? director_->getTotalFrames() - start_ : 0;
    char line[200];
    std::snprintf(line, sizeof line, "replay: level %d stopped at frame %u, before the recorded end (%s at frame %u)",
                  replay_.level, frame, resultName(replay_.result), replay_.frames);
    return line;
}

/*
 * Collects one Replay per level from two sources: the game layer's observer calls open and close
 * it, and the input queue's listener fills it with events in between. levelStarted() fixes start_,
 * from which the frame offsets are counted, and active_ stays true until levelEnded() hands the
 * result to onFinished. The listener lasts from attach() to detach() rather than for one level, so
 * it also hears input outside a level, which heard() drops.
 */
#include "Classes/replay/ReplayRecorder.h"

#include "Classes/profile/KivUserDefaultManager.h"

#include "Classes/scenes/GameLayer.h"

#include "engine/director/Director.h"
#include "engine/input/InputQueue.h"
#include "engine/input/TouchDispatcher.h"

using engine::InputEvent;

namespace {

ReplayEvent::Kind kindOf(InputEvent::Kind k)
{
    switch (k) {
    case InputEvent::Kind::TouchBegan: return ReplayEvent::Kind::Began;
    case InputEvent::Kind::TouchMoved: return ReplayEvent::Kind::Moved;
    case InputEvent::Kind::TouchEnded: return ReplayEvent::Kind::Ended;
    case InputEvent::Kind::TouchCancelled: return ReplayEvent::Kind::Cancelled;
    case InputEvent::Kind::BackKey: return ReplayEvent::Kind::Back;
    case InputEvent::Kind::MenuKey: return ReplayEvent::Kind::Menu;
    case InputEvent::Kind::ControlPressed: return ReplayEvent::Kind::Press;
    case InputEvent::Kind::ControlReleased: return ReplayEvent::Kind::Release;
    case InputEvent::Kind::Aim: return ReplayEvent::Kind::Aim;
    case InputEvent::Kind::Hover: return ReplayEvent::Kind::Hover;
    case InputEvent::Kind::Wheel:
    case InputEvent::Kind::Text: break;  // not recorded
    }
    // Wheel and Text would end up here as Back; heard() turns them away before calling, so no
    // false back key is stored.
    return ReplayEvent::Kind::Back;
}

} // namespace

// The level's frame 0 is the update its game scene was built in; built between frames (a start
// that skips the menus), it is the next update.
unsigned levelStartFrame(const engine::Director& d) { return d.getTotalFrames() + (d.isUpdating() ? 0 : 1); }

ReplayRecorder::ReplayRecorder(std::string player) : player_(std::move(player)) {}

ReplayRecorder::~ReplayRecorder() { detach(); }

void ReplayRecorder::attach(engine::Director& director)
{
    director_ = &director;
    director.getInputQueue()->setListener([this](const InputEvent& e) { heard(e); });
    GameLayer::addPlayObserver(this);
}

void ReplayRecorder::detach()
{
    if (director_) director_->getInputQueue()->setListener(nullptr);
    director_ = nullptr;
    GameLayer::removePlayObserver(this);
}

void ReplayRecorder::levelStarted(int level, std::uint32_t seed)
{
    // A recording still open is discarded here without onFinished, so a new level start begins
    // with an empty event list.
    replay_ = Replay();
    replay_.level = level;
    replay_.seed = seed;
    replay_.difficulty = sharedKivUserDefaultManager()->difficulty;
    replay_.player = player_;
    start_ = director_ ? levelStartFrame(*director_) : 0;
    active_ = true;
}

void ReplayRecorder::levelEnded(int, bool won, int score)
{
    if (!active_) return;
    // Taken while active_ is still true, because current() fills in the frame count only then.
    replay_ = current();
    replay_.result = won ? Replay::Result::Won : Replay::Result::Lost;
    replay_.score = score;
    active_ = false;
    if (onFinished) onFinished(replay_);
}

Replay ReplayRecorder::current() const
{
    Replay r = replay_;
    if (active_ && director_) r.frames = director_->getTotalFrames() >= start_ ? director_->getTotalFrames() - start_ : 0;
    return r;
}

void ReplayRecorder::heard(const InputEvent& e)
{
    // A wheel only scrolls lists of the menus and typing only names levels, never the level: nothing to keep.
    if (!active_ || e.frame < start_ || e.kind == InputEvent::Kind::Wheel || e.kind == InputEvent::Kind::Text) return;
    const ReplayEvent::Kind kind = kindOf(e.kind);
    // Relies on the touch kinds coming first in the enumeration, up to Cancelled.
    const bool touch = kind <= ReplayEvent::Kind::Cancelled;
    if (touch && director_ && !director_->getTouchDispatcher()->isDispatchEvents()) return;
    const bool control = kind == ReplayEvent::Kind::Press || kind == ReplayEvent::Kind::Release;
    // The queue's frame 150 with start_ 100 is stored as 50; a control's number travels in the
    // touch id field, where the player's eventOf() looks for it.
    replay_.events.push_back({e.frame - start_, kind, control ? int(e.control) : e.touchId, e.location});
}

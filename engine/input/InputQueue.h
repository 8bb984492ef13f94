#pragma once
// Input from the platform, held until the director's next update dispatches it: what arrives between
// two frames belongs to the next frame and reaches the handlers at its start, before its ticks and
// actions, in the order it arrived. Each event is stamped with the number of the frame that
// dispatched it (Director::getTotalFrames), and a listener sees every event as it goes out, so a
// run's input can be recorded; pushing events from elsewhere than the platform replays it.
#include "engine/base/Geometry.h"
#include "engine/input/Control.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class KeypadDispatcher;
class TouchDispatcher;

struct InputEvent {
    enum class Kind {
        TouchBegan, TouchMoved, TouchEnded, TouchCancelled, BackKey, MenuKey,
        ControlPressed, ControlReleased,  // a keyboard or gamepad control (Control.h)
        Aim,                              // a stick's direction, unit length, in `location`
        Hover,                            // the pointer moved with no button down
        Wheel,                            // the mouse wheel turned `amount` notches (up: positive) over `location`
        Text,                             // a character typed, `codepoint` (kTextErase, kTextAccept: those keys)
    };
    static constexpr char32_t kTextErase = 8, kTextAccept = 13;

    Kind kind = Kind::BackKey;
    int touchId = 0;     // touches: one id per finger
    Vec2 location;       // touches and hovers: design units, origin bottom-left, y up; aims: the direction
    unsigned frame = 0;  // the frame that dispatched it; 0 while it waits
    Control control = Control::Accept;  // controls
    float amount = 0;                   // wheels
    char32_t codepoint = 0;             // text

    static InputEvent touch(Kind kind, int id, Vec2 location) { return InputEvent{kind, id, location, 0}; }
    static InputEvent key(Kind kind) { return InputEvent{kind, 0, Vec2(), 0}; }
    static InputEvent controlEvent(Control c, bool pressed)
    {
        InputEvent e = key(pressed ? Kind::ControlPressed : Kind::ControlReleased);
        e.control = c;
        return e;
    }
    bool operator==(const InputEvent& o) const
    {
        return kind == o.kind && touchId == o.touchId && location == o.location && frame == o.frame && control == o.control &&
               amount == o.amount && codepoint == o.codepoint;
    }
};

class InputQueue {
public:
    using Listener = std::function<void(const InputEvent& event)>;

    // Queues an event for the next dispatch (its frame stamp is set then).
    void push(const InputEvent& event) { pending_.push_back(event); }
    void touchBegan(int id, Vec2 location) { push(InputEvent::touch(InputEvent::Kind::TouchBegan, id, location)); }
    void touchMoved(int id, Vec2 location) { push(InputEvent::touch(InputEvent::Kind::TouchMoved, id, location)); }
    void touchEnded(int id, Vec2 location) { push(InputEvent::touch(InputEvent::Kind::TouchEnded, id, location)); }
    void touchCancelled(int id, Vec2 location) { push(InputEvent::touch(InputEvent::Kind::TouchCancelled, id, location)); }
    void backKey() { push(InputEvent::key(InputEvent::Kind::BackKey)); }
    void menuKey() { push(InputEvent::key(InputEvent::Kind::MenuKey)); }
    void controlPressed(Control c) { push(InputEvent::controlEvent(c, true)); }
    void controlReleased(Control c) { push(InputEvent::controlEvent(c, false)); }
    // A pointer or a stick sends a stream of positions; between two frames only the latest counts,
    // so one directly after another replaces it.
    void aim(Vec2 direction) { pushLatest(InputEvent::touch(InputEvent::Kind::Aim, 0, direction)); }
    void hover(Vec2 location) { pushLatest(InputEvent::touch(InputEvent::Kind::Hover, 0, location)); }
    void wheel(Vec2 location, float notches)
    {
        InputEvent e = InputEvent::touch(InputEvent::Kind::Wheel, 0, location);
        e.amount = notches;
        push(e);
    }
    // A character typed on a keyboard, for the text entry that takes it (KeypadDelegate::textTyped).
    void text(char32_t codepoint)
    {
        InputEvent e = InputEvent::key(InputEvent::Kind::Text);
        e.codepoint = codepoint;
        push(e);
    }

    // What waits for the next dispatch, oldest first.
    const std::vector<InputEvent>& pending() const { return pending_; }
    // Drops what waits (the director's reset).
    void clear() { pending_.clear(); }

    // Called with every event as it is dispatched, before the handlers get it; null for none.
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Delivers what was queued before the call, in order, stamped with `frame`. Events queued
    // meanwhile (by a handler or the listener) wait for the next dispatch.
    void dispatch(unsigned frame, TouchDispatcher& touches, KeypadDispatcher& keys);

private:
    void pushLatest(const InputEvent& event)
    {
        if (!pending_.empty() && pending_.back().kind == event.kind) pending_.back() = event;
        else push(event);
    }

    std::vector<InputEvent> pending_;
    Listener listener_;
};

} // namespace engine

/*
 * Empties the queue in one swap, then hands each event to the listener and after it to one
 * dispatcher chosen by kind: touches to the touch dispatcher, everything else to the keypad
 * dispatcher.
 */
#include "engine/input/InputQueue.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

void InputQueue::dispatch(unsigned frame, TouchDispatcher& touches, KeypadDispatcher& keys)
{
    if (pending_.empty()) return;
    std::vector<InputEvent> batch;
    // With the events in a local vector, a handler that pushes cannot reallocate the storage `e`
    // refers to, and one that calls clear() does not stop the rest of this batch.
    batch.swap(pending_);
    for (InputEvent& e : batch) {
        e.frame = frame;
        if (listener_) listener_(e);
        switch (e.kind) {
        case InputEvent::Kind::TouchBegan: touches.touchBegan(e.touchId, e.location); break;
        case InputEvent::Kind::TouchMoved: touches.touchMoved(e.touchId, e.location); break;
        case InputEvent::Kind::TouchEnded: touches.touchEnded(e.touchId, e.location); break;
        case InputEvent::Kind::TouchCancelled: touches.touchCancelled(e.touchId, e.location); break;
        case InputEvent::Kind::BackKey: keys.dispatchBackClicked(); break;
        case InputEvent::Kind::MenuKey: keys.dispatchMenuClicked(); break;
        case InputEvent::Kind::ControlPressed: keys.dispatchControl(e.control, true); break;
        case InputEvent::Kind::ControlReleased: keys.dispatchControl(e.control, false); break;
        case InputEvent::Kind::Aim: keys.dispatchAim(e.location); break;
        case InputEvent::Kind::Hover: keys.dispatchHover(e.location); break;
        case InputEvent::Kind::Wheel: keys.dispatchWheel(e.location, e.amount); break;
        case InputEvent::Kind::Text: keys.dispatchText(e.codepoint); break;
        }
    }
    // Keep the buffer for the next frame unless something was queued meanwhile.
    if (pending_.empty()) {
        // clear() keeps the capacity, so after 3 events pending_ gets back an empty vector with
        // room for at least 3.
        batch.clear();
        pending_.swap(batch);
    }
}

} // namespace engine

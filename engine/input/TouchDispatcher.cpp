/*
 * Turns raw finger events into delegate calls, and offers keys, controls, aims, hovers, wheel
 * turns and typed text to keypad delegates. A finger id maps to one Touch until its end, and all
 * four phases run through one dispatch that asks targeted handlers first and then passes an
 * unswallowed touch to the standard ones. Both dispatchers count nested dispatches in dispatching_
 * and erase list entries only once that count is back at zero, so callbacks may remove delegates
 * during a walk. The touch side uses removed flags and pendingAdds_ for this, the keypad side null
 * slots.
 */
#include "engine/input/TouchDispatcher.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

// Frees the handlers and drops the map's reference to each finger still down. Delegates get no
// cancel call from here.
TouchDispatcher::~TouchDispatcher()
{
    removeAllDelegates();
    applyPending();
    for (auto& kv : touches_) kv.second->release();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches)
{
    addHandler(delegate, priority, swallowsTouches, true);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) { addHandler(delegate, priority, false, false); }

void TouchDispatcher::addHandler(TouchDelegate* delegate, int priority, bool swallows, bool targeted)
{
    // A second registration is ignored, so the first one keeps its priority and swallow setting. A
    // handler already flagged as removed does not count, so removing and adding again within one
    // dispatch makes a fresh handler with no claims.
    if (!delegate || hasDelegate(delegate)) return;
    pendingAdds_.push_back(new Handler{delegate, priority, swallows, targeted, ++order_, false, {}});
    if (!dispatching_) applyPending();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const
{
    for (auto* list : {&handlers_, &pendingAdds_})
        for (Handler* h : *list)
            if (h->delegate == delegate && !h->removed) return true;
    return false;
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate)
{
    // Only flags the handler, because a running dispatch may still hold a pointer to it.
    // pendingAdds_ is searched too, for a delegate added and removed within the same dispatch.
    for (auto* list : {&handlers_, &pendingAdds_})
        for (Handler* h : *list)
            if (h->delegate == delegate) h->removed = true;
    if (!dispatching_) applyPending();
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto* list : {&handlers_, &pendingAdds_})
        for (Handler* h : *list) h->removed = true;
    if (!dispatching_) applyPending();
}

std::vector<TouchDelegate*> TouchDispatcher::targetedDelegates() const
{
    std::vector<TouchDelegate*> out;
    for (const Handler* h : handlers_)
        if (h->targeted && !h->removed) out.push_back(h->delegate);
    return out;
}

void TouchDispatcher::sortHandlers()
{
    // Lower priority first; equal priorities: the later registration is asked first.
    std::stable_sort(handlers_.begin(), handlers_.end(), [](const Handler* a, const Handler* b) {
        // Targeted handlers must come first, since dispatch stops its first loop at the first
        // standard one. Targeted handlers given as (priority, order) pairs (0, 1), (-128, 2), (0,
        // 3) end up with orders 2, 3, 1.
        if (a->targeted != b->targeted) return a->targeted;
        return a->priority != b->priority ? a->priority < b->priority : a->order > b->order;
    });
}

void TouchDispatcher::applyPending()
{
    // The adds are merged before the sweep, so a handler that was added and removed during one
    // dispatch is freed here as well.
    for (Handler* h : pendingAdds_) handlers_.push_back(h);
    pendingAdds_.clear();
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](Handler* h) {
                                       if (!h->removed) return false;
                                       delete h;
                                       return true;
                                   }),
                    handlers_.end());
    sortHandlers();
}

void TouchDispatcher::touchBegan(int id, Vec2 location) { dispatch(Phase::Began, id, location); }
void TouchDispatcher::touchMoved(int id, Vec2 location) { dispatch(Phase::Moved, id, location); }
void TouchDispatcher::touchEnded(int id, Vec2 location) { dispatch(Phase::Ended, id, location); }
void TouchDispatcher::touchCancelled(int id, Vec2 location) { dispatch(Phase::Cancelled, id, location); }

void TouchDispatcher::cancelAllTouches()
{
    // Works from a copy, because each cancel erases its entry from touches_. If a callback ends
    // one of the other fingers meanwhile, its own cancel finds no entry and returns.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& kv : touches_) down.emplace_back(kv.first, kv.second->getLocation());
    for (auto& [id, location] : down) dispatch(Phase::Cancelled, id, location);
}

void TouchDispatcher::dispatch(Phase phase, int id, Vec2 location)
{
    Touch* touch = nullptr;
    auto it = touches_.find(id);
    const bool ending = phase == Phase::Ended || phase == Phase::Cancelled;
    if (phase == Phase::Began) {
        if (it != touches_.end()) {  // a lost end: finish the old touch first
            // Runs before the enabled_ check, so the old touch's claimers hear of its end even
            // while input is off. The nested call erases the entry, so the iterator must not be
            // used after it.
            dispatch(Phase::Cancelled, id, it->second->getLocation());
        }
        // Being disabled stops only new touches. A finger already down still delivers its moves
        // and its end.
        if (!enabled_) return;
        touch = new Touch(id, location);
        touches_[id] = touch;
        touch->retain();  // ours for the dispatch; the map keeps the first reference
    } else {
        if (it == touches_.end()) return;  // never began (or began while input was off)
        touch = it->second;
        touch->moveTo(location);
        // An ending touch leaves the map now, so an event for its id sent from inside a callback
        // (even a new touch with the same id) cannot end it twice; the map's reference becomes ours.
        if (ending) touches_.erase(it);
        else touch->retain();
    }

    ++dispatching_;
    bool swallowed = false;
    // Handlers are not freed while dispatching_ is above zero, so these pointers stay valid when a
    // callback removes a delegate. The removed flag is therefore checked before each call.
    const std::vector<Handler*> snapshot = handlers_;
    for (Handler* h : snapshot) {
        if (h->removed) continue;
        if (!h->targeted) break;  // targeted handlers are sorted first
        if (phase == Phase::Began) {
            // A delegate that removes itself inside touchBegan gets no claim even if it answers
            // true, and the touch goes on to the next handler.
            if (h->delegate->touchBegan(touch) && !h->removed) {
                h->claimed.insert(touch);
                if (h->swallows) swallowed = true;
            }
        } else if (h->claimed.count(touch)) {
            // Moves and ends are swallowed like the began was, so later handlers do not receive
            // the rest of a touch whose start was hidden from them.
            if (h->swallows) swallowed = true;
            if (ending) h->claimed.erase(touch);
            switch (phase) {
            case Phase::Moved: h->delegate->touchMoved(touch); break;
            case Phase::Ended: h->delegate->touchEnded(touch); break;
            default: h->delegate->touchCancelled(touch); break;
            }
        }
        if (swallowed) break;
    }
    if (!swallowed) {
        // The batch holds a single touch, because each dispatch serves one finger event.
        const std::vector<Touch*> batch{touch};
        for (Handler* h : snapshot) {
            if (h->removed || h->targeted) continue;
            switch (phase) {
            case Phase::Began: h->delegate->touchesBegan(batch); break;
            case Phase::Moved: h->delegate->touchesMoved(batch); break;
            case Phase::Ended: h->delegate->touchesEnded(batch); break;
            case Phase::Cancelled: h->delegate->touchesCancelled(batch); break;
            }
        }
    }
    --dispatching_;
    // Claims are bare Touch addresses, which a later Touch could reuse, so they are cleared before
    // the release below can free this one.
    if (ending)
        for (Handler* h : handlers_) h->claimed.erase(touch);
    // Gives up the dispatch's own reference: the one retained for a began or a move, or the one
    // taken over from the map for an ending touch.
    touch->release();
    if (!dispatching_) applyPending();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate)
{
    if (!delegate || hasDelegate(delegate)) return;
    // Goes straight into the list even during a dispatch. Both walks use indices, so a
    // reallocation here does not upset them.
    delegates_.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate)
{
    for (auto& d : delegates_)
        if (d == delegate) d = nullptr;
    compact();
}

void KeypadDispatcher::removeAllDelegates()
{
    // Emptied slots, not a cleared list: a dispatch may be walking it.
    for (auto& d : delegates_) d = nullptr;
    compact();
}

void KeypadDispatcher::compact()
{
    // Erasing during a walk would shift the slots: with A, B, C and A removed at index 0, B moves
    // to 0 and the walk would go on at 1 with C, skipping B.
    if (!dispatching_) delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), nullptr), delegates_.end());
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const
{
    // A delegate removed during the current dispatch has left only a null, so it counts as absent
    // and can be added again at once, now as the newest.
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

void KeypadDispatcher::dispatch(void (KeypadDelegate::*key)())
{
    ++dispatching_;
    // Delegates added during the dispatch wait for the next key.
    const std::size_t n = delegates_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (delegates_[i]) (delegates_[i]->*key)();
    --dispatching_;
    compact();
}

void KeypadDispatcher::dispatchBackClicked() { dispatch(&KeypadDelegate::keyBackClicked); }

template <class Call>
bool KeypadDispatcher::offer(Call&& call)
{
    ++dispatching_;
    bool used = false;
    // The test comes before the decrement, so three slots are visited as 2, 1, 0 and an empty list
    // ends at once without the unsigned index wrapping. Delegates added by a callback lie behind
    // the walk and are not asked this time.
    for (std::size_t i = delegates_.size(); i-- > 0 && !used;)
        if (delegates_[i]) used = call(*delegates_[i]);
    --dispatching_;
    compact();
    return used;
}

bool KeypadDispatcher::dispatchControl(Control control, bool pressed)
{
    const bool used = offer([&](KeypadDelegate& d) { return pressed ? d.controlPressed(control) : d.controlReleased(control); });
    // The fallback sees only presses. An unused release returns false here, as does an unused
    // press when no fallback is set.
    if (used || !pressed || !unclaimed_) return used;
    return unclaimed_(control);
}

bool KeypadDispatcher::dispatchAim(Vec2 direction)
{
    return offer([&](KeypadDelegate& d) { return d.aimDirection(direction); });
}

bool KeypadDispatcher::dispatchHover(Vec2 location)
{
    return offer([&](KeypadDelegate& d) { return d.pointerHovered(location); });
}

bool KeypadDispatcher::dispatchWheel(Vec2 location, float notches)
{
    return offer([&](KeypadDelegate& d) { return d.wheelScrolled(location, notches); });
}

bool KeypadDispatcher::dispatchText(char32_t codepoint)
{
    return offer([&](KeypadDelegate& d) { return d.textTyped(codepoint); });
}

bool KeypadDispatcher::wantsText() const
{
    // May be asked from inside a dispatch, when the list can still hold null slots.
    for (const KeypadDelegate* d : delegates_)
        if (d && d->takesText()) return true;
    return false;
}

const char* controlName(Control control)
{
    switch (control) {
    case Control::Left: return "left";
    case Control::Right: return "right";
    case Control::Up: return "up";
    case Control::Down: return "down";
    case Control::Accept: return "accept";
    case Control::Fire: return "fire";
    case Control::Swap: return "swap";
    case Control::Pause: return "pause";
    case Control::Interrupt: return "interrupt";
    }
    // Reached only by a value outside the cases above. All results are string literals, so callers
    // never free them.
    return "?";
}

void KeypadDispatcher::dispatchMenuClicked() { dispatch(&KeypadDelegate::keyMenuClicked); }

} // namespace engine

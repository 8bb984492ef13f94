#pragma once
// Routes touches to handlers.
//
// Targeted handlers are asked one touch at a time, by priority (lower first; equal priorities in the
// reverse order of registration). A handler claims a touch by answering true to touchBegan and then
// gets its moves and end; a swallowing handler that claims a touch hides it from every later handler.
// Standard handlers get all touches nobody swallowed, in batches. Handlers are added and removed by
// their layers as they enter and leave the stage; changes made during a dispatch apply after it, except
// that a removed handler is never called again.
#include "engine/base/Geometry.h"
#include "engine/input/Control.h"
#include "engine/input/Touch.h"

#include <functional>

#include <map>
#include <set>
#include <vector>

namespace engine {

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // Targeted form.
    virtual bool touchBegan(Touch*) { return false; }
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}
    // Standard form.
    virtual void touchesBegan(const std::vector<Touch*>&) {}
    virtual void touchesMoved(const std::vector<Touch*>&) {}
    virtual void touchesEnded(const std::vector<Touch*>&) {}
    virtual void touchesCancelled(const std::vector<Touch*>&) {}
};

class TouchDispatcher {
public:
    static constexpr int kMenuPriority = -128;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    // The targeted handlers in the order a new touch would ask them (the menu focus reads it to
    // find which menu a tap at a point would reach).
    std::vector<TouchDelegate*> targetedDelegates() const;
    // Off while a scene transition runs: touches are dropped.
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchEvents() const { return enabled_; }

    // Input, in design units. Each id is one finger.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Cancels every finger still down (its claimers get touchCancelled); e.g. when the app goes away.
    void cancelAllTouches();

    ~TouchDispatcher();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool targeted;
        unsigned long order;
        bool removed = false;
        std::set<Touch*> claimed;
    };
    void addHandler(TouchDelegate* delegate, int priority, bool swallows, bool targeted);
    void dispatch(Phase phase, int id, Vec2 location);
    void applyPending();
    void sortHandlers();

    std::vector<Handler*> handlers_;
    std::vector<Handler*> pendingAdds_;
    std::map<int, Touch*> touches_;
    unsigned long order_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // A keyboard or gamepad control went down or up. True: this delegate used it, and neither later
    // delegates nor the menu focus see it.
    virtual bool controlPressed(Control) { return false; }
    virtual bool controlReleased(Control) { return false; }
    // A stick held past its dead zone points this way (design space, unit length, y up).
    virtual bool aimDirection(Vec2 /*direction*/) { return false; }
    // The pointer moved with no button down (design units).
    virtual bool pointerHovered(Vec2 /*location*/) { return false; }
    // The mouse wheel turned `notches` (positive: up, away from the player) with the pointer at
    // `location` (design units).
    virtual bool wheelScrolled(Vec2 /*location*/, float /*notches*/) { return false; }
    // A character typed on a keyboard (InputEvent::kTextErase and kTextAccept for those keys).
    virtual bool textTyped(char32_t /*codepoint*/) { return false; }
    // True while this delegate takes typing: the platform then sends the keys that type as text
    // instead of as controls or the back key (Backspace erases, Space is a space).
    virtual bool takesText() const { return false; }
};

// Delivers the back key to every registered delegate, in the order they registered. Controls, aims,
// hovers and wheels go to the newest delegate first and stop at the first that uses them; controls nobody
// used go to the fallback (the director's menu focus).
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    void dispatchBackClicked();
    void dispatchMenuClicked();
    // True when a delegate (or, for a press, the fallback) used it.
    bool dispatchControl(Control control, bool pressed);
    bool dispatchAim(Vec2 direction);
    bool dispatchHover(Vec2 location);
    bool dispatchWheel(Vec2 location, float notches);
    bool dispatchText(char32_t codepoint);
    // Some delegate takes typing now.
    bool wantsText() const;
    // Gets the presses that no delegate used; returns whether it used them.
    void setUnclaimedControlHandler(std::function<bool(Control)> handler) { unclaimed_ = std::move(handler); }

private:
    void dispatch(void (KeypadDelegate::*key)());
    // Newest first, until one answers true.
    template <class Call>
    bool offer(Call&& call);
    void compact();  // drops removed slots, unless a dispatch is walking the list
    std::vector<KeypadDelegate*> delegates_;  // null marks a removed slot during a dispatch
    int dispatching_ = 0;
    std::function<bool(Control)> unclaimed_;
};

} // namespace engine

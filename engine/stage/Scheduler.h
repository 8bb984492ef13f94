#pragma once
// Per-frame updates and interval ticks, driven only by Director::step(dt) (never the wall clock).
//
// Interval ticks: a tick with interval d runs on the first frame at which at least d seconds have
// passed since its last run and receives that elapsed time; interval 0 runs every frame. The first
// frame after scheduling only starts the clock. `repeat` extra runs after the first (kRepeatForever
// for no end), the first run after `delay` seconds when delay > 0. Scheduling a key that exists changes
// its interval. Everything may be (un)scheduled from inside a callback. Targets are called in the
// order they were first scheduled, timers of one target in the order they were added.
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using TickFn = std::function<void(float dt)>;
constexpr unsigned kRepeatForever = UINT_MAX - 1;

// Key of a timer: a name, or a member-function pointer turned into bytes by selectorKey().
using SelectorKey = std::string;

template <class T>
SelectorKey selectorKey(void (T::*fn)(float))
{
    SelectorKey key(sizeof fn, '\0');
    std::memcpy(&key[0], &fn, sizeof fn);
    return key;
}

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // target: any object identity (usually a Node or a game object); paused: start paused.
    void schedule(const void* target, const SelectorKey& key, TickFn fn, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    template <class T>
    void schedule(T* target, void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0, bool paused = false)
    {
        schedule(target, selectorKey(fn), [target, fn](float dt) { (target->*fn)(dt); }, interval, repeat, delay, paused);
    }
    void unschedule(const void* target, const SelectorKey& key);
    template <class T>
    void unschedule(T* target, void (T::*fn)(float)) { unschedule(target, selectorKey(fn)); }
    bool isScheduled(const void* target, const SelectorKey& key) const;
    // Interval of a scheduled key, or -1.
    float intervalOf(const void* target, const SelectorKey& key) const;

    // Per-frame update: lower priority runs first, ties in order of registration.
    void scheduleUpdate(const void* target, int priority, TickFn fn, bool paused = false);
    void unscheduleUpdate(const void* target);

    // Removes every timer and the update of the target.
    void unscheduleAll(const void* target);
    void unscheduleEverything();
    // unscheduleAll plus forgetting the pause state: for objects that are being destroyed.
    void forgetTarget(const void* target);

    // Pauses every timer and the update of a target, including ones scheduled later, until resumed.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // One frame of dt seconds, already scaled by the director's time scale.
    void update(float dt);

private:
    struct Timer;
    struct Target;
    struct UpdateEntry;
    Target& targetFor(const void* target);
    Timer* findTimer(const void* target, const SelectorKey& key) const;
    bool targetHasUpdate(const void* target) const;
    void adoptPauseState(Target& entry, bool paused);
    void dropTimers(Target& entry);
    // False when the target had no update to drop.
    bool dropUpdates(Target& entry);
    void settle(Target& entry);
    void sweep();

    std::unordered_map<const void*, Target*> targets_;
    std::vector<std::unique_ptr<Target>> targetOrder_;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;
    std::vector<std::unique_ptr<UpdateEntry>> pendingUpdates_;
    bool updating_ = false;
    std::size_t goneTargets_ = 0;     // settled targets still in targetOrder_
    std::size_t droppedUpdates_ = 0;  // removed entries still in updates_
    uint64_t frame_ = 0;
    uint64_t sequence_ = 0;
};

} // namespace engine

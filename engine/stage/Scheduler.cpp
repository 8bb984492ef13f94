#include "engine/stage/Scheduler.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are sums of 1/60 steps: allow for rounding so an interval of 3/60 s runs on frame 3.
constexpr double kEpsilon = 1e-6;

// Lower priority first, ties in order of registration.
template <class Entry>
void insertInOrder(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> u)
{
    auto pos = std::upper_bound(list.begin(), list.end(), u, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
    });
    list.insert(pos, std::move(u));
}
} // namespace

struct Scheduler::Timer {
    SelectorKey key;
    TickFn fn;
    double interval = 0;
    double elapsed = -1;  // -1: the clock starts on the next frame
    double delay = 0;
    bool useDelay = false;
    unsigned repeat = kRepeatForever;
    unsigned timesRun = 0;
    bool removed = false;
    uint64_t addedFrame = 0;
};

struct Scheduler::Target {
    const void* id = nullptr;
    std::vector<std::unique_ptr<Timer>> timers;
    bool paused = false;
    bool removed = false;
    bool gone = false;              // out of targets_, waiting for the sweep to drop it from the order
    UpdateEntry* update = nullptr;  // its live per-frame update (a target has at most one)
};

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    int priority = 0;
    uint64_t sequence = 0;
    TickFn fn;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Target& Scheduler::targetFor(const void* target)
{
    auto it = targets_.find(target);
    if (it != targets_.end()) return *it->second;
    auto entry = std::make_unique<Target>();
    entry->id = target;
    Target* raw = entry.get();
    targetOrder_.push_back(std::move(entry));
    targets_[target] = raw;
    return *raw;
}

Scheduler::Timer* Scheduler::findTimer(const void* target, const SelectorKey& key) const
{
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (auto& t : it->second->timers)
        if (!t->removed && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(const void* target, const SelectorKey& key, TickFn fn, float interval, unsigned repeat,
                         float delay, bool paused)
{
    if (!target || !fn) {
        log("Scheduler: schedule without a target or callback ignored");
        return;
    }
    if (Timer* existing = findTimer(target, key)) {
        existing->interval = interval;
        return;
    }
    Target& entry = targetFor(target);
    adoptPauseState(entry, paused);
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0;
    timer->addedFrame = updating_ ? frame_ : 0;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const void* target, const SelectorKey& key)
{
    if (Timer* t = findTimer(target, key)) {
        t->removed = true;
        t->fn = nullptr;
        if (!updating_) settle(*targets_.find(target)->second);
    }
}

bool Scheduler::isScheduled(const void* target, const SelectorKey& key) const { return findTimer(target, key) != nullptr; }

float Scheduler::intervalOf(const void* target, const SelectorKey& key) const
{
    Timer* t = findTimer(target, key);
    return t ? float(t->interval) : -1.0f;
}

// A target that had nothing scheduled takes the pause state asked for, but a pause set on it stays
// (a paused target that unschedules and reschedules everything is still paused). A forgotten target
// starts afresh, even when its address comes back within the frame that forgot it, before the sweep.
void Scheduler::adoptPauseState(Target& entry, bool paused)
{
    if (entry.removed) {
        entry.removed = false;
        entry.paused = paused;
        return;
    }
    bool live = entry.update != nullptr;
    for (auto& t : entry.timers) live |= !t->removed;
    if (!live) entry.paused = entry.paused || paused;
}

bool Scheduler::targetHasUpdate(const void* target) const
{
    auto it = targets_.find(target);
    return it != targets_.end() && it->second->update != nullptr;
}

void Scheduler::scheduleUpdate(const void* target, int priority, TickFn fn, bool paused)
{
    if (!target || !fn) return;
    if (targetHasUpdate(target)) return;
    Target& entry = targetFor(target);
    adoptPauseState(entry, paused);
    auto u = std::make_unique<UpdateEntry>();
    entry.update = u.get();
    u->target = target;
    u->priority = priority;
    u->sequence = ++sequence_;
    u->fn = std::move(fn);
    if (updating_) pendingUpdates_.push_back(std::move(u));
    else insertInOrder(updates_, std::move(u));
}

// The marking below leaves the entries in place; sweep() drops them.
void Scheduler::dropTimers(Target& entry)
{
    for (auto& t : entry.timers) {
        t->removed = true;
        t->fn = nullptr;
    }
}

bool Scheduler::dropUpdates(Target& entry)
{
    if (!entry.update) return false;
    entry.update->removed = true;
    entry.update->fn = nullptr;
    entry.update = nullptr;
    ++droppedUpdates_;
    return true;
}

void Scheduler::unscheduleUpdate(const void* target)
{
    auto it = targets_.find(target);
    if (it != targets_.end() && dropUpdates(*it->second) && !updating_) settle(*it->second);
}

void Scheduler::forgetTarget(const void* target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    dropTimers(*it->second);
    dropUpdates(*it->second);
    it->second->paused = false;
    it->second->removed = true;
    if (!updating_) settle(*it->second);
}

void Scheduler::unscheduleAll(const void* target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    dropTimers(*it->second);
    if (dropUpdates(*it->second) && !updating_) settle(*it->second);
}

// What a change to one target outside a frame leaves behind, dropped at a cost of that target only:
// tearing down a tree of many nodes forgets each in turn, and sweeping every target each time made
// the teardown quadratic. The order lists are compacted once enough of them is dead.
void Scheduler::settle(Target& entry)
{
    auto& timers = entry.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }), timers.end());
    if (timers.empty() && !entry.update && (!entry.paused || entry.removed)) {
        targets_.erase(entry.id);
        entry.gone = true;
        ++goneTargets_;
    }
    if (goneTargets_ > targetOrder_.size() / 2 || droppedUpdates_ > updates_.size() / 2) sweep();
}

void Scheduler::unscheduleEverything()
{
    for (auto& entry : targetOrder_) {
        dropTimers(*entry);
        dropUpdates(*entry);
        entry->removed = true;
    }
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(const void* target) { targetFor(target).paused = true; }

void Scheduler::resumeTarget(const void* target)
{
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const
{
    auto it = targets_.find(target);
    return it != targets_.end() && it->second->paused;
}

void Scheduler::update(float frameDt)
{
    const double dt = frameDt;
    updating_ = true;
    ++frame_;

    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& u = *updates_[i];
        if (u.removed) continue;
        auto it = targets_.find(u.target);
        if (it != targets_.end() && it->second->paused) continue;
        TickFn fn = u.fn;  // the entry may be removed while it runs
        fn(float(dt));
    }

    // Targets added while this loop runs are appended and visited in the same pass; their timers
    // are skipped until the next frame by addedFrame.
    for (std::size_t ti = 0; ti < targetOrder_.size(); ++ti) {
        Target* target = targetOrder_[ti].get();
        for (std::size_t i = 0; i < target->timers.size(); ++i) {
            if (target->paused) break;
            Timer* t = target->timers[i].get();
            if (t->removed || t->addedFrame == frame_) continue;
            if (t->elapsed < 0) {
                t->elapsed = 0;
                continue;
            }
            t->elapsed += dt;
            const double due = t->useDelay ? t->delay : t->interval;
            if (t->elapsed + kEpsilon < due) continue;
            const double elapsed = t->elapsed;
            t->elapsed = 0;
            t->useDelay = false;
            ++t->timesRun;
            const bool last = t->repeat != kRepeatForever && t->timesRun > t->repeat;
            TickFn fn = t->fn;
            if (last) {
                t->removed = true;
                t->fn = nullptr;
            }
            fn(float(elapsed));
            // The callback may have added timers to this target: re-read through the index.
        }
    }

    updating_ = false;
    sweep();
}

void Scheduler::sweep()
{
    for (auto& entry : targetOrder_) {
        auto& timers = entry->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }), timers.end());
    }
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const auto& u) { return u->removed; }), updates_.end());
    for (auto& u : pendingUpdates_)
        if (!u->removed) insertInOrder(updates_, std::move(u));
    pendingUpdates_.clear();
    droppedUpdates_ = 0;
    // Drop targets with nothing left, unless paused (the pause must outlive an unschedule/reschedule).
    auto keep = [this](const std::unique_ptr<Target>& entry) {
        if (entry->gone) return false;  // settled: its address may already name a new target
        bool empty = entry->timers.empty() && !entry->update;
        if (empty && (!entry->paused || entry->removed)) {
            targets_.erase(entry->id);
            return false;
        }
        return true;
    };
    targetOrder_.erase(std::remove_if(targetOrder_.begin(), targetOrder_.end(), [&](const auto& e) { return !keep(e); }),
                       targetOrder_.end());
    goneTargets_ = 0;
}

} // namespace engine

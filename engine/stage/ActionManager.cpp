#include "engine/stage/ActionManager.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

struct ActionManager::Entry {
    Node* target = nullptr;
    Ref* keepAlive = nullptr;  // the same object as target
    std::vector<Action*> actions;  // null marks a removed slot until the sweep
    bool paused = false;
    bool gone = false;  // out of entries_, waiting for the sweep to drop it from the order
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::entryFor(Node* target) const
{
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, Ref* keepAlive, bool paused)
{
    if (!action || !target || !keepAlive) {
        log("ActionManager: action or target is null");
        return;
    }
    // An action keeps the state of one run; starting it on a second node would corrupt the first.
    if (action->getTarget() && action->getTarget() != target) {
        log("ActionManager: action already running on another node");
        return;
    }
    Entry* entry = entryFor(target);
    if (!entry) {
        auto fresh = std::make_unique<Entry>();
        fresh->target = target;
        fresh->keepAlive = keepAlive;
        entry = fresh.get();
        entries_[target] = entry;
        order_.push_back(std::move(fresh));
    }
    // An entry with nothing left (not swept yet, or left by a freed node at this address) takes the
    // pause state of the newcomer.
    if (std::none_of(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; })) entry->paused = paused;
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        log("ActionManager: action already running");
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::finish(Entry& entry, std::size_t index)
{
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    holes_ = true;
    action->stop();
    if (passes_ > 0)
        ended_.push_back(action);
    else
        action->release();
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    for (auto& entry : order_)
        for (std::size_t i = 0; i < entry->actions.size(); ++i)
            if (entry->actions[i] == action) {
                finish(*entry, i);
                if (!updating_) sweep();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* entry = entryFor(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            finish(*entry, i);
            break;
        }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Entry* entry = entryFor(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) finish(*entry, i);
    if (updating_) return;
    // Every node destroyed comes here: dropping its entry alone keeps tearing down a tree of many
    // nodes linear; the order is compacted once half of it is dropped entries. An action let go
    // above may have freed other nodes (and swept) or added actions here: looked up again.
    entry = entryFor(target);
    if (!entry) return;
    if (std::any_of(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; })) {
        sweep();
        return;
    }
    entries_.erase(target);
    entry->actions.clear();
    entry->gone = true;
    holes_ = true;  // the sweep drops gone entries too
    if (++gone_ > order_.size() / 2) sweep();
}

void ActionManager::removeAllActions()
{
    for (std::size_t e = 0; e < order_.size(); ++e)
        for (std::size_t i = 0; i < order_[e]->actions.size(); ++i) finish(*order_[e], i);
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const
{
    Entry* entry = entryFor(target);
    if (!entry) return nullptr;
    for (Action* a : entry->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const
{
    Entry* entry = entryFor(target);
    if (!entry) return 0;
    return unsigned(std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Entry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* entry = entryFor(target)) entry->paused = false;
}

void ActionManager::update(float dt)
{
    ++passes_;
    updating_ = true;
    // Targets whose actions ran, kept alive until the pass is over: a call-back may remove its node.
    // Taken out of the member so a pass started from inside this one keeps its own list.
    std::vector<Ref*> stepped;
    stepped.swap(stepped_);
    stepped.clear();
    for (std::size_t e = 0; e < order_.size(); ++e) {
        prefetchAhead(e);
        Entry* entry = order_[e].get();
        bool retained = false;
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->paused) break;
            Action* action = entry->actions[i];
            if (!action) continue;
            if (!retained) {
                retained = true;
                entry->keepAlive->retain();
                stepped.push_back(entry->keepAlive);
            }
            // A call-back inside the step may remove it: it is then let go of after the pass.
            action->step(dt);
            if (entry->actions[i] == action && action->isDone()) finish(*entry, i);
        }
    }
    updating_ = false;
    sweep();
    if (--passes_ == 0 && !ended_.empty()) {
        // Taken out first: letting go of an action may free a node, whose actions end here anew.
        std::vector<Action*> ended;
        ended.swap(ended_);
        for (Action* a : ended) a->release();
        ended.clear();
        if (ended.capacity() > ended_.capacity()) ended.swap(ended_);
    }
    // Released last: a node freed here removes what is left of its actions itself.
    for (Ref* n : stepped) n->release();
    stepped.clear();
    if (stepped.capacity() > stepped_.capacity()) stepped.swap(stepped_);
}

// Entries and actions were made in whatever order the game made them, scattered in memory: the
// ones a few entries ahead are asked for while this one steps (the entry, then its actions), each
// level nearer than the one it is found through.
void ActionManager::prefetchAhead(std::size_t e) const
{
    const std::size_t n = order_.size();
    if (e + 8 < n) __builtin_prefetch(order_[e + 8].get());
    if (e + 4 < n) {
        const Entry* ahead = order_[e + 4].get();
        for (const Action* a : ahead->actions) __builtin_prefetch(a);
    }
}

void ActionManager::sweep()
{
    // Slots only empty when an action finishes: most frames have nothing to sweep.
    if (!holes_) return;
    holes_ = false;
    for (auto& entry : order_) {
        auto& a = entry->actions;
        a.erase(std::remove(a.begin(), a.end(), nullptr), a.end());
    }
    // The target pointer of an emptied entry may be dangling (its node was freed in the pass): it is
    // only used as a key here.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [&](const std::unique_ptr<Entry>& entry) {
                                    if (entry->gone) return true;  // its node may have a new entry
                                    if (!entry->actions.empty()) return false;
                                    entries_.erase(entry->target);
                                    return true;
                                }),
                 order_.end());
    gone_ = 0;
}

} // namespace engine

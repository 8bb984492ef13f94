#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace engine {

namespace {
NotificationCenter* g_instance = nullptr;
}

NotificationCenter* NotificationCenter::getInstance()
{
    if (!g_instance) g_instance = new NotificationCenter;
    return g_instance;
}

void NotificationCenter::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void NotificationCenter::addObserver(const void* target, const std::string& name, NotificationCallback callback)
{
    if (!callback || hasObserver(target, name)) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
}

// Marks the removed observers first: a post in progress holds them in its own list and checks the mark.
template <class Pred>
void NotificationCenter::removeIf(Pred pred)
{
    for (auto& observer : observers_)
        if (pred(*observer)) observer->removed = true;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                     observers_.end());
}

void NotificationCenter::removeObserver(const void* target, const std::string& name)
{
    removeIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* target)
{
    removeIf([&](const Observer& o) { return o.target == target; });
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const
{
    return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    // A snapshot, so callbacks can change the observer list; shared ownership keeps a callback that
    // removes itself alive until it returns.
    std::vector<std::shared_ptr<Observer>> recipients;
    for (const auto& observer : observers_)
        if (observer->name == name) recipients.push_back(observer);
    if (recipients.empty()) return;

    RefPtr<Ref> keepAlive(object);
    for (const auto& observer : recipients)
        if (!observer->removed) observer->callback(object);
}

} // namespace engine

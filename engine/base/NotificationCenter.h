#pragma once
// Named notifications: observers register a callback for a name, postNotification calls them.
//
// Observers are called in the order they were added. A target is only an identity (usually the
// observing node); it is not retained, so an observer removes itself before it is destroyed. Adding
// the same target for the same name twice keeps the first registration. Observers may add or remove
// observers (themselves included) and post notifications from inside a callback: an observer removed
// during a post is not called afterwards in that post, one added during a post is called from the
// next post on. The posted object is kept alive (retained) until every observer has seen it.
#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using NotificationCallback = std::function<void(Ref* object)>;

class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    static void destroyInstance(); // drops every observer

    void addObserver(const void* target, const std::string& name, NotificationCallback callback);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;

    // Calls every observer of `name` with `object` (which may be null).
    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* target;
        std::string name;
        NotificationCallback callback;
        bool removed = false;
    };

    NotificationCenter() = default;
    template <class Pred>
    void removeIf(Pred pred);

    std::vector<std::shared_ptr<Observer>> observers_;
};

} // namespace engine

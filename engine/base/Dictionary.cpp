/*
 * Keeps two separate maps, one by integer and one by string, so key 1 and key "1" are different
 * entries. Setting and removing both go through put, where a null value means removal, and lookups
 * go through get, which adds no entry for an unknown key. Lookups return a borrowed pointer: a
 * caller that keeps the object retains it.
 */
#include "engine/base/Dictionary.h"

namespace engine {

namespace {
// The map is brought to its new state before the old value is released: the old value's destructor may
// run right there and must find the dictionary consistent (it may even change it).
template <class Map, class Key>
void put(Map& map, const Key& key, Ref* value)
{
    Ref* old = nullptr;
    auto it = map.find(key);
    if (it != map.end()) {
        old = it->second;
        if (value) it->second = value;
        else map.erase(it);
    } else if (value) {
        map.emplace(key, value);
    }
    // Retaining before releasing matters when the same object is set again: a count of 1 goes to 2
    // and back to 1, instead of reaching 0 while the map still points to it.
    if (value) value->retain();
    if (old) old->release();
}

template <class Map, class Key>
Ref* get(const Map& map, const Key& key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
} // namespace

Dictionary* Dictionary::create()
{
    auto* d = new Dictionary;
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Ref* value, int key) { put(ints_, key, value); }
void Dictionary::setObject(Ref* value, const std::string& key) { put(strings_, key, value); }
Ref* Dictionary::objectForKey(int key) const { return get(ints_, key); }
Ref* Dictionary::objectForKey(const std::string& key) const { return get(strings_, key); }
void Dictionary::removeObjectForKey(int key) { put(ints_, key, nullptr); }
void Dictionary::removeObjectForKey(const std::string& key) { put(strings_, key, nullptr); }

void Dictionary::removeAllObjects()
{
    // Both maps are emptied before the first release, so a destructor that calls back in finds no
    // entry for a freed object. A moved-from map has no guaranteed contents, hence the clear()
    // calls.
    auto ints = std::move(ints_);
    auto strings = std::move(strings_);
    ints_.clear();
    strings_.clear();
    for (auto& kv : ints) kv.second->release();
    for (auto& kv : strings) kv.second->release();
}

std::vector<int> Dictionary::allIntKeys() const
{
    std::vector<int> keys;
    for (auto& kv : ints_) keys.push_back(kv.first);
    return keys;
}

std::vector<std::string> Dictionary::allStringKeys() const
{
    std::vector<std::string> keys;
    for (auto& kv : strings_) keys.push_back(kv.first);
    return keys;
}

} // namespace engine

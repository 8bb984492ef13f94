#pragma once
// Engine array: an ordered list that holds one reference to each element (an element added twice is
// held twice). Null elements are never stored. Out-of-range indices are ignored, or give null.
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class Array : public Ref {
public:
    static Array* create()
    {
        auto* a = new Array;
        a->autorelease();
        return a;
    }
    ~Array() override { removeAllObjects(); }

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Null for an index outside 0..count-1.
    T* objectAtIndex(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    // Like objectAtIndex, but an index out of range is a programming error and is logged as one.
    T* operator[](std::size_t i) const
    {
        ENGINE_ASSERT(i < items_.size(), "array index out of range");
        return objectAtIndex(i);
    }
    T* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    bool containsObject(const T* o) const { return indexOfObject(o) != npos; }
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t indexOfObject(const T* o) const
    {
        auto it = std::find(items_.begin(), items_.end(), o);
        return it == items_.end() ? npos : static_cast<std::size_t>(it - items_.begin());
    }

    void addObject(T* o)
    {
        if (!o) return;
        o->retain();
        items_.push_back(o);
    }
    // An index past the end appends.
    void insertObject(T* o, std::size_t index)
    {
        if (!o) return;
        o->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), o);
    }
    // Removes the first occurrence.
    void removeObject(T* o)
    {
        std::size_t i = indexOfObject(o);
        if (i != npos) removeObjectAtIndex(i);
    }
    void removeObjectAtIndex(std::size_t i)
    {
        if (i >= items_.size()) return;
        T* o = items_[i];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        o->release();
    }
    void removeLastObject() { if (!items_.empty()) removeObjectAtIndex(items_.size() - 1); }
    void removeAllObjects()
    {
        std::vector<T*> old;
        old.swap(items_);
        for (T* o : old) o->release();
    }

    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }
    // A copy of the element list, safe to iterate while the array changes. It holds no references: an
    // element removed meanwhile may already be freed. Use retainedSnapshot() when the loop removes.
    std::vector<T*> snapshot() const { return items_; }
    // A copy that keeps every element alive until the copy is gone.
    std::vector<RefPtr<T>> retainedSnapshot() const { return std::vector<RefPtr<T>>(items_.begin(), items_.end()); }

private:
    std::vector<T*> items_;
};

} // namespace engine

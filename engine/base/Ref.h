#pragma once
// Intrusive reference counting with an autorelease pool drained once per frame.
//
// A new Ref starts with a count of 1, owned by whoever called `new`. `create` functions hand that
// reference to the pool with autorelease(), so a caller that wants to keep the object retains it.
// The live-object counter lets tests prove that tearing a scene down frees everything.
#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: every sprite frame change retains one frame and releases another, ball by ball.
    void retain()
    {
        if (refCount_ == 0) badCount("retain of a released object", "retain");
        ++refCount_;
    }
    void release()           // deletes the object when the count reaches 0
    {
        if (refCount_ == 0) {
            badCount("release of a released object", "release");
            return;
        }
        if (--refCount_ == 0) delete this;
    }
    Ref* autorelease();      // one release at the next pool drain
    unsigned referenceCount() const { return refCount_; }

    // Number of Ref objects currently alive in the process.
    static long liveCount();

private:
    static void badCount(const char* message, const char* function);  // the continuing assertion, out of the way
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    // Releases every pending object once; objects autoreleased while draining wait for the next drain.
    void drain();
    std::size_t pending() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Helper for `create` functions: autoreleases a new object whose init succeeded, deletes it (and
// returns null) when init failed. Usage: `auto* s = new Sprite; return autoreleased(s, s->init());`
template <class T>
T* autoreleased(T* object, bool ok)
{
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Keeps one reference for as long as the holder lives; the usual member type for retained objects.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(T* p) { if (p) p->retain(); if (p_) p_->release(); p_ = p; return *this; }
    RefPtr& operator=(const RefPtr& o) { return *this = o.p_; }
    RefPtr& operator=(RefPtr&& o) noexcept { if (this != &o) { if (p_) p_->release(); p_ = o.p_; o.p_ = nullptr; } return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

} // namespace engine

/*
 * Keeps the process-wide count of live objects and the one pool that holds postponed releases.
 */
#include "engine/base/Ref.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
long g_live = 0;
}

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

void Ref::badCount(const char* message, const char* function) { assertFailed(message, function, __LINE__); }

Ref* Ref::autorelease()
{
    AutoreleasePool::instance().add(this);
    return this;
}

long Ref::liveCount() { return g_live; }

AutoreleasePool& AutoreleasePool::instance()
{
    static AutoreleasePool pool;
    return pool;
}

// The pool takes no reference of its own; an object added twice is released twice.
void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain()
{
    // Releasing can run destructors that autorelease more objects; swapping first keeps those
    // additions from invalidating the loop.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

} // namespace engine

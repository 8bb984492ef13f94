#include "engine/base/Ref.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
long g_live = 0;
}

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

void Ref::retain()
{
    ENGINE_ASSERT(refCount_ > 0, "retain of a released object");
    ++refCount_;
}

void Ref::release()
{
    ENGINE_ASSERT(refCount_ > 0, "release of a released object");
    if (refCount_ == 0) return;
    if (--refCount_ == 0) delete this;
}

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

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain()
{
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

} // namespace engine

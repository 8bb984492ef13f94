/*
 * Takes the running node off its parent, passing on the cleanup choice made at creation.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/nodes/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* a = new RemoveSelf;
    a->cleanup_ = cleanup;
    return autoreleased(a, true);
}

void RemoveSelf::execute() { target_->removeFromParentAndCleanup(cleanup_); }

} // namespace engine

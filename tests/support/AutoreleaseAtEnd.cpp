// Objects a test autoreleased and never saw drained (no frame ran after them) are let go once the
// program's tests are over, as the game's next frame would: a value made outside a frame is no leak.
#if __has_include("engine/base/Ref.h")  // only the programs that link the engine
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

class DrainAutoreleasePool : public ::testing::Environment {
public:
    void TearDown() override
    {
        // Letting an object go may autorelease others; a few rounds take them too.
        for (int round = 0; round < 8 && engine::AutoreleasePool::instance().pending() > 0; ++round)
            engine::AutoreleasePool::instance().drain();
    }
};

[[maybe_unused]] ::testing::Environment* const g_drain = ::testing::AddGlobalTestEnvironment(new DrainAutoreleasePool);

} // namespace
#endif

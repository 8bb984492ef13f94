#include "engine/base/Ref.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureReleaseQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::AutoreleasePool;
using engine::Texture2D;
using engine::TextureReleaseQueue;

namespace {

using Ids = std::vector<uint64_t>;

// A texture held only by the caller.
Texture2D* heldTexture()
{
    Texture2D* t = Texture2D::createWithPixels(1, 1, {1, 2, 3, 4});
    t->retain();
    AutoreleasePool::instance().drain();
    return t;
}

// Every live queue hears of every destroyed texture, in order, and hands each id out once.
TEST(TextureReleaseQueueTest, EveryLiveQueueGetsEachIdOnceInOrder)
{
    TextureReleaseQueue first;
    Texture2D* a = heldTexture();
    Texture2D* b = heldTexture();
    const uint64_t idA = a->uniqueId(), idB = b->uniqueId();
    auto second = std::make_unique<TextureReleaseQueue>();
    TextureReleaseQueue third;
    EXPECT_TRUE(first.empty());
    b->release();
    a->release();
    EXPECT_EQ(first.take(), (Ids{idB, idA}));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(first.take(), Ids{});
    EXPECT_EQ(second->take(), (Ids{idB, idA}));

    // A queue gone from the middle leaves the others listening.
    second.reset();
    Texture2D* c = heldTexture();
    const uint64_t idC = c->uniqueId();
    c->release();
    EXPECT_EQ(first.take(), Ids{idC});
    EXPECT_EQ(third.take(), (Ids{idB, idA, idC}));
}

// Without a queue (before any renderer, or after the last one at program end) a destroyed texture
// is recorded nowhere: a queue made later starts empty.
TEST(TextureReleaseQueueTest, NothingIsKeptWhileNoQueueLives)
{
    Texture2D* early = heldTexture();
    Texture2D* late = heldTexture();
    {
        TextureReleaseQueue gone;
    }
    early->release();
    TextureReleaseQueue q;
    EXPECT_TRUE(q.empty());
    late->release();
    EXPECT_EQ(q.take().size(), 1u);
}

} // namespace

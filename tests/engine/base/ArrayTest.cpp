/*
 * Checks how Array counts references: an element gains one for each place it holds and loses one
 * when that place is removed, even if its destructor changes the array meanwhile. Items are
 * created autoreleased, so the pool is drained before checks that should see the array's share
 * alone. The fixture compares the number of live objects before and after each test, which exposes
 * a missing release as well as one too many.
 */
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The optional onDelete hook runs inside the destructor, so a test can count deletions or touch
// the array at the very moment an element dies.
struct Item : Ref {
    explicit Item(int id_) : id(id_) {}
    ~Item() override
    {
        if (onDelete) onDelete();
    }
    int id;
    std::function<void()> onDelete;
};

std::vector<int> ids(const Array<Item>* array)
{
    std::vector<int> out;
    for (Item* item : *array) out.push_back(item->id);
    return out;
}

// Every test starts and ends with an empty pool, and must leave no object alive.
class ArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Objects still waiting in the pool would die during the test and lower the live count, so
        // they must go before the starting value is taken.
        AutoreleasePool::instance().drain();
        liveAtStart = Ref::liveCount();
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        setLogQuiet(true);
    }
    void TearDown() override
    {
        // Items still in the pool would be counted as leaks, so the drain has to come before the
        // comparison.
        AutoreleasePool::instance().drain();
        EXPECT_EQ(Ref::liveCount(), liveAtStart) << "objects leaked or freed twice";
        setLogSink(nullptr);
        setLogQuiet(false);
    }
    // An autoreleased item: the array's reference is the only one left after the next drain.
    static Item* item(int id) { return static_cast<Item*>((new Item(id))->autorelease()); }

    long liveAtStart = 0;
    std::vector<std::string> logLines;
};

TEST_F(ArrayTest, addingAndInsertingRetainEachTime)
{
    auto* array = Array<Item>::create();
    Item* one = item(1);
    Item* two = item(2);
    // The ids build up as 1; 2 1; 2 1 3; 2 4 1 3; 2 4 1 3 1. The two null additions at the end
    // change nothing and log nothing.
    array->addObject(one);
    array->insertObject(two, 0);
    array->insertObject(item(3), 99); // past the end: appended
    array->insertObject(item(4), 1);
    array->addObject(one);            // a second reference to the same element
    array->addObject(nullptr);
    array->insertObject(nullptr, 0);

    EXPECT_EQ(ids(array), (std::vector<int>{2, 4, 1, 3, 1}));
    // Nothing has been drained yet, so the reference from creation, which the pool will later
    // drop, is still included.
    EXPECT_EQ(one->referenceCount(), 3u); // its own + two in the array
    EXPECT_EQ(two->referenceCount(), 2u);
    // The element sits at 2 and 4; the search gives the first place.
    EXPECT_EQ(array->indexOfObject(one), 2u);
    EXPECT_EQ(array->indexOfObject(nullptr), Array<Item>::npos);
    EXPECT_EQ(array->lastObject()->id, 1);
    // Both ways of reading past the end give null, but objectAtIndex does so silently while
    // operator[] logs a line.
    EXPECT_EQ(array->objectAtIndex(5), nullptr);
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ((*array)[5], nullptr); // out of range: logged, not a crash
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(ArrayTest, eachRemovalReleasesExactlyOnce)
{
    using Op = std::function<void(Array<Item>*, Item* shared)>;
    struct Case {
        const char* name;
        Op op;
        std::vector<int> left;
        unsigned sharedCount; // references on the element added twice, after the drain
    };
    // Each case starts from 1 2 3 1, with one object at both ends. removeObject takes it from
    // index 0 and leaves one array reference. Index 4 is just past the four elements, so nothing
    // goes. Six calls of removeLastObject empty the array with four and do nothing with the other
    // two.
    const std::vector<Case> cases = {
        {"removeObject takes the first occurrence", [](auto* a, Item* s) { a->removeObject(s); }, {2, 3, 1}, 1},
        {"removeObject of an absent element", [](auto* a, Item*) { a->removeObject(item(9)); }, {1, 2, 3, 1}, 2},
        {"removeObjectAtIndex", [](auto* a, Item*) { a->removeObjectAtIndex(1); }, {1, 3, 1}, 2},
        {"removeObjectAtIndex out of range", [](auto* a, Item*) { a->removeObjectAtIndex(4); }, {1, 2, 3, 1}, 2},
        {"removeLastObject", [](auto* a, Item*) { a->removeLastObject(); }, {1, 2, 3}, 1},
        {"removeLastObject until empty and beyond",
         [](auto* a, Item*) { for (int i = 0; i < 6; ++i) a->removeLastObject(); }, {}, 0},
        {"removeAllObjects", [](auto* a, Item*) { a->removeAllObjects(); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The RefPtrs carry the array and the shared item over the drains; with the pool's
        // reference alone they would be deleted at the first one.
        RefPtr<Array<Item>> array = Array<Item>::create();
        RefPtr<Item> shared = item(1);
        array->addObject(shared.get());
        array->addObject(item(2));
        array->addObject(item(3));
        array->addObject(shared.get());
        // From here the array alone holds items 2 and 3, while the shared item has three
        // references: two places and the RefPtr.
        AutoreleasePool::instance().drain();

        c.op(array.get(), shared.get());
        AutoreleasePool::instance().drain();
        EXPECT_EQ(ids(array.get()), c.left);
        EXPECT_EQ(shared->referenceCount(), 1u + c.sharedCount); // + the RefPtr
        for (Item* it : *array) {
            if (it != shared.get()) {
                EXPECT_EQ(it->referenceCount(), 1u) << it->id;
            }
        }
    }
}

TEST_F(ArrayTest, releasingTheArrayFreesItsElements)
{
    int deleted = 0;
    auto* array = Array<Item>::create();
    for (int i = 0; i < 5; ++i) {
        Item* it = item(i);
        it->onDelete = [&deleted] { ++deleted; };
        array->addObject(it);
    }
    array->retain(); // kept across a frame
    AutoreleasePool::instance().drain();
    // Five items plus the array itself.
    EXPECT_EQ(Ref::liveCount(), liveAtStart + 6);
    EXPECT_EQ(deleted, 0);

    array->release();
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(Ref::liveCount(), liveAtStart);
}

TEST_F(ArrayTest, elementDestructorMayChangeTheArray)
{
    RefPtr<Array<Item>> array = Array<Item>::create();
    // These plain pointers stay usable after the drain because the array holds the items.
    Item* first = item(1);
    Item* second = item(2);
    array->addObject(first);
    array->addObject(second);
    array->addObject(item(3));
    AutoreleasePool::instance().drain();
    // When the first goes, it takes the second with it (like a ball removing its partner).
    first->onDelete = [&] { array->removeObject(second); };

    // Deleting item 1 removes item 2 while this call is still running. The slot has to be gone
    // before the element is released, so that the nested removal meets a consistent array; 3 alone
    // remains.
    array->removeObjectAtIndex(0);
    EXPECT_EQ(ids(array.get()), (std::vector<int>{3}));

    Item* last = array->objectAtIndex(0);
    last->onDelete = [&] { array->addObject(item(4)); };
    array->removeAllObjects(); // the element added during the clear stays
    AutoreleasePool::instance().drain();
    EXPECT_EQ(ids(array.get()), (std::vector<int>{4}));
}

TEST_F(ArrayTest, retainedSnapshotKeepsRemovedElementsAliveDuringTheLoop)
{
    RefPtr<Array<Item>> kept = Array<Item>::create();
    for (int i = 0; i < 4; ++i) kept->addObject(item(i));
    AutoreleasePool::instance().drain();
    std::vector<int> visited;
    // The snapshot is a separate list with its own references and lives until the loop ends.
    // Removing from kept therefore cannot shift the iteration, and it->id can still be read after
    // the removal.
    for (const RefPtr<Item>& it : kept->retainedSnapshot()) {
        kept->removeObject(it.get()); // frees it, but for the snapshot
        visited.push_back(it->id);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(kept->empty());
}

} // namespace

#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Value : Ref {
    ~Value() override
    {
        if (onDelete) onDelete();
    }
    std::function<void()> onDelete;
};

// An autoreleased value: after the next drain the dictionary holds its only reference.
Value* value() { return static_cast<Value*>((new Value)->autorelease()); }

class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AutoreleasePool::instance().drain();
        liveAtStart = Ref::liveCount();
        dict = Dictionary::create();
    }
    void TearDown() override
    {
        dict = nullptr;
        AutoreleasePool::instance().drain();
        EXPECT_EQ(Ref::liveCount(), liveAtStart) << "objects leaked or freed twice";
    }
    long liveAtStart = 0;
    RefPtr<Dictionary> dict;
};

TEST_F(DictionaryTest, setReplaceAndRemoveKeepCountsRight)
{
    RefPtr<Value> a = value(), b = value();
    AutoreleasePool::instance().drain();

    dict->setObject(a.get(), 7);
    dict->setObject(a.get(), "7"); // int and string keys are separate
    EXPECT_EQ(a->referenceCount(), 3u);
    EXPECT_EQ(dict->count(), 2u);

    dict->setObject(a.get(), 7); // same value again: still one reference for the key
    EXPECT_EQ(a->referenceCount(), 3u);

    dict->setObject(b.get(), 7); // replaced: the old value released once
    EXPECT_EQ(dict->objectForKey(7), b.get());
    EXPECT_EQ(dict->objectForKey("7"), a.get());
    EXPECT_EQ(a->referenceCount(), 2u);
    EXPECT_EQ(b->referenceCount(), 2u);

    dict->removeObjectForKey("7");
    dict->removeObjectForKey("absent");
    dict->removeObjectForKey(8);
    EXPECT_EQ(a->referenceCount(), 1u);
    EXPECT_EQ(dict->objectForKey("7"), nullptr);
    EXPECT_EQ(dict->count(), 1u);

    dict->setObject(nullptr, 7); // a null value removes the key
    EXPECT_EQ(dict->objectForKey(7), nullptr);
    EXPECT_EQ(b->referenceCount(), 1u);
    EXPECT_EQ(dict->count(), 0u);
}

TEST_F(DictionaryTest, keysAreListedInOrder)
{
    for (int key : {30, -4, 12}) dict->setObject(value(), key);
    for (const char* key : {"t_2_l_13", "level5score", "t_1_l_3"}) dict->setObject(value(), key);
    EXPECT_EQ(dict->allIntKeys(), (std::vector<int>{-4, 12, 30}));
    EXPECT_EQ(dict->allStringKeys(), (std::vector<std::string>{"level5score", "t_1_l_3", "t_2_l_13"}));
}

TEST_F(DictionaryTest, releasingTheDictionaryFreesItsValues)
{
    int deleted = 0;
    for (int i = 0; i < 3; ++i) {
        Value* v = value();
        v->onDelete = [&deleted] { ++deleted; };
        dict->setObject(v, i);
        dict->setObject(v, "s" + std::to_string(i));
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deleted, 0);
    dict = nullptr;
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(Ref::liveCount(), liveAtStart);
}

// A value freed by a replacement or removal may look at or change the dictionary from its destructor;
// by then the dictionary must already be in its new state.
TEST_F(DictionaryTest, valueDestructorSeesTheDictionaryInItsNewState)
{
    struct Case {
        const char* name;
        std::function<void(Dictionary*)> drop; // frees the value under int key 1
        Ref* expectedUnderKey;                 // what the dying value must find under key 1
    };
    RefPtr<Value> replacement = value();
    const std::vector<Case> cases = {
        {"replaced", [&](Dictionary* d) { d->setObject(replacement.get(), 1); }, replacement.get()},
        {"removed", [](Dictionary* d) { d->removeObjectForKey(1); }, nullptr},
        {"set to null", [](Dictionary* d) { d->setObject(nullptr, 1); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dict->removeAllObjects();
        Value* dying = value();
        dict->setObject(dying, 1);
        dict->setObject(value(), 2);
        AutoreleasePool::instance().drain();

        Ref* seen = dying;
        dying->onDelete = [&] {
            seen = dict->objectForKey(1);
            dict->removeObjectForKey(2); // and it takes its neighbour along
        };
        c.drop(dict.get());
        EXPECT_EQ(seen, c.expectedUnderKey);
        EXPECT_EQ(dict->objectForKey(2), nullptr);
    }
}

} // namespace

/*
 * Checks which callbacks NotificationCenter runs for a post, above all when a callback changes the
 * observers or posts again. Callbacks append tags to a shared list, so the order of calls can be
 * compared as a whole. The rule the cases pin down is that a post serves the observers registered
 * when it began, skips those removed meanwhile, and leaves newly added ones to the next post. The
 * posted object is held until the post has ended.
 */
#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using Calls = std::vector<std::string>;

namespace {

// Three observers a, b, c of "event", each appending its name to `calls` when called.
class NotificationCenterTest : public ::testing::Test {
public: // the case table below reaches in from lambdas
    void SetUp() override
    {
        NotificationCenter::destroyInstance();
        center = NotificationCenter::getInstance();
    }
    // The stored callbacks capture the fixture, so the center holding them goes first.
    void TearDown() override { NotificationCenter::destroyInstance(); }
    // The tag is noted before extra runs, so anything a nested post records comes after the tag of
    // its caller. Both are captured by value because the callback outlives this call.
    void observe(const void* target, const std::string& tag, const std::string& name = "event",
                 std::function<void()> extra = nullptr)
    {
        center->addObserver(target, name, [this, tag, extra](Ref*) {
            calls.push_back(tag);
            if (extra) extra();
        });
    }

    NotificationCenter* center = nullptr;
    int a = 0, b = 0, c = 0; // their addresses are the observer targets
    Calls calls;
};

TEST_F(NotificationCenterTest, observersOfTheNameAreCalledInOrderWithTheObject)
{
    // The count of 1 from new belongs to the test. It is the same after the posts, and the release
    // at the end gives it up.
    Ref* sent = new Ref;
    std::vector<Ref*> received;
    center->addObserver(&a, "event_come_to_foreground", [&](Ref* o) { received.push_back(o); });
    center->addObserver(&b, "other", [&](Ref*) { calls.push_back("other"); });
    center->addObserver(&c, "event_come_to_foreground", [&](Ref* o) { received.push_back(o); });

    center->postNotification("event_come_to_foreground", sent);
    center->postNotification("event_come_to_foreground");
    center->postNotification("nobody listens");
    // Two observers and two posts make four entries; a post without an object delivers null.
    EXPECT_EQ(received, (std::vector<Ref*>{sent, sent, nullptr, nullptr}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sent->referenceCount(), 1u); // not kept after the post
    sent->release();
}

TEST_F(NotificationCenterTest, removalTakesOnlyWhatItNames)
{
    observe(&a, "a");
    observe(&a, "a2", "second");
    observe(&b, "b");
    observe(&b, "b2", "second");
    observe(&a, "again"); // same target and name: the first registration stays

    center->removeObserver(&b, "event");
    center->removeObserver(&c, "event"); // never observed: nothing happens
    center->postNotification("event");
    center->postNotification("second");
    // b was taken off "event" alone, so the first post reaches a, and the second still reaches
    // both a and b under the other name.
    EXPECT_EQ(calls, (Calls{"a", "a2", "b2"}));

    calls.clear();
    // This covers both names at once, so the next post of "event" finds nobody.
    center->removeAllObservers(&a);
    center->postNotification("event");
    center->postNotification("second");
    EXPECT_EQ(calls, (Calls{"b2"}));
    EXPECT_FALSE(center->hasObserver(&a, "second"));
    EXPECT_TRUE(center->hasObserver(&b, "second"));
}

TEST_F(NotificationCenterTest, callbacksMayChangeTheObserversDuringAPost)
{
    struct Case {
        const char* name;
        std::function<void(NotificationCenterTest&)> inA; // runs inside a's callback
        Calls firstPost, secondPost;
    };
    // firstPost comes from the post in which a makes its change, secondPost from the one after. A
    // removed b is skipped at once. Added back, it is a new registration at the end of the list,
    // so it waits for the next post and then follows c. The target d is static so that its address
    // stays its own after the lambda returns.
    const std::vector<Case> cases = {
        {"a removes itself", [](auto& t) { t.center->removeObserver(&t.a, "event"); },
         {"a", "b", "c"}, {"b", "c"}},
        {"a removes all of itself", [](auto& t) { t.center->removeAllObservers(&t.a); },
         {"a", "b", "c"}, {"b", "c"}},
        {"a removes b before b's turn", [](auto& t) { t.center->removeObserver(&t.b, "event"); },
         {"a", "c"}, {"a", "c"}},
        {"a removes b and c", [](auto& t) { t.center->removeAllObservers(&t.b); t.center->removeAllObservers(&t.c); },
         {"a"}, {"a"}},
        {"a adds d", [](auto& t) { static int d; t.observe(&d, "d"); },
         {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"a removes b and adds it back", [](auto& t) { t.center->removeObserver(&t.b, "event"); t.observe(&t.b, "b'"); },
         {"a", "c"}, {"a", "c", "b'"}},
        {"a posts another name", [](auto& t) { t.center->postNotification("inner"); },
         {"a", "inner", "b", "c"}, {"a", "b", "c"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new center drops the observers that earlier cases added or left behind.
        NotificationCenter::destroyInstance();
        center = NotificationCenter::getInstance();
        calls.clear();
        bool once = false;
        observe(&a, "a", "event", [&] {
            if (!once) test.inA(*this);
            // This still uses the lambda's captures after inA may have removed the registration,
            // so the center must keep a running callback alive until it returns. The flag makes
            // the change happen in the first post alone.
            once = true;
        });
        observe(&b, "b");
        observe(&c, "c");
        observe(&c, "inner", "inner");

        center->postNotification("event");
        EXPECT_EQ(calls, test.firstPost);
        calls.clear();
        center->postNotification("event");
        EXPECT_EQ(calls, test.secondPost);
    }
}

TEST_F(NotificationCenterTest, sameNotificationPostedFromItsOwnCallback)
{
    int depth = 0;
    // The calls at depth 0 and 1 post again and the one at depth 2 does not, so three posts are
    // nested. The innermost reaches b first, then the outer two continue, giving a0 a1 a2 and then
    // b three times.
    center->addObserver(&a, "event", [&](Ref*) {
        calls.push_back("a" + std::to_string(depth));
        if (depth++ < 2) center->postNotification("event");
    });
    observe(&b, "b");
    center->postNotification("event");
    EXPECT_EQ(calls, (Calls{"a0", "a1", "a2", "b", "b", "b"}));
}

TEST_F(NotificationCenterTest, objectStaysAliveWhileObserversSeeIt)
{
    const long before = Ref::liveCount();
    Ref* sent = new Ref; // the only reference, handed over to the first observer
    unsigned seenBySecond = 0;
    // This gives up the reference from new, so the post needs one of its own or the second
    // observer would get a deleted object. The count of 1 seen there is that reference, and
    // dropping it frees the object.
    center->addObserver(&a, "event", [](Ref* o) { o->release(); });
    center->addObserver(&b, "event", [&](Ref* o) { seenBySecond = o->referenceCount(); });
    center->postNotification("event", sent);
    EXPECT_EQ(seenBySecond, 1u);
    EXPECT_EQ(Ref::liveCount(), before); // freed once the post ended
}

} // namespace

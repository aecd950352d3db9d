/*
 * Drives the notification singleton through registration, posting and removal, including handlers
 * that change the observer list in the middle of a post. An observer is just an address paired
 * with a notification name, so the fixture supplies plain ints for their addresses. Handlers
 * append a tag to a shared log, and comparing that log with an expected list checks both who was
 * called and in what order. Posts run synchronously, so the log can be read as soon as a post
 * returns.
 */
#include "engine/events/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;
using Log = std::vector<std::string>;

// Reports its own destruction through a flag owned by the test, so the flag has to be declared
// before the references that may free the payload.
class Payload : public Ref {
public:
    explicit Payload(bool* freed) : _freed(freed) {}
    ~Payload() override { *_freed = true; }
    int value = 7;

private:
    bool* _freed;
};

class NotificationCenterTest : public EngineTest {
protected:
    // Looks the singleton up on each call, since a pointer kept across destroyInstance() would
    // dangle.
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    NotificationCenter::Handler logs(const std::string& name) {
        return [this, name](Ref*) { log.push_back(name); };
    }
    // Distinct observer identities.
    int a = 0, b = 0, c = 0, d = 0;
};

TEST_F(NotificationCenterTest, PostCallsEveryObserverOfTheNameInRegistrationOrder) {
    nc()->addObserver(&b, logs("b"), "boom");
    nc()->addObserver(&a, logs("a"), "boom");
    nc()->addObserver(&c, logs("c"), "other");
    // A second registration under the same observer and name is kept beside the first, so this
    // observer hears one post twice.
    nc()->addObserver(&a, logs("a again"), "boom");
    nc()->postNotification("boom");
    EXPECT_EQ(log, (Log{"b", "a", "a again"})) << "all of them, before the post returns";
    log.clear();
    nc()->postNotification("nobody listens");
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, SenderFilterHearsOnlyThatSender) {
    bool f1 = false, f2 = false;
    RefPtr<Payload> mine(new Payload(&f1));
    // Gives up the creation reference, which leaves the RefPtr as sole owner.
    mine->release();
    RefPtr<Payload> theirs(new Payload(&f2));
    theirs->release();
    nc()->addObserver(&a, logs("filtered"), "hit", mine.get());
    nc()->addObserver(&b, logs("any"), "hit");
    Ref* got = nullptr;
    nc()->addObserver(&c, [&](Ref* o) { got = o; }, "hit");
    nc()->postNotification("hit", theirs.get());
    nc()->postNotification("hit", mine.get());
    // Without a sender the filtered observer stays silent and handlers receive null, so got, set
    // by the two earlier posts, ends as null.
    nc()->postNotification("hit");
    EXPECT_EQ(log, (Log{"any", "filtered", "any", "any"}));
    EXPECT_EQ(got, nullptr);
}

TEST_F(NotificationCenterTest, RemovingOneNameOrEveryRegistrationOfAnObserver) {
    nc()->addObserver(&a, logs("a1"), "one");
    nc()->addObserver(&a, logs("a2"), "two");
    nc()->addObserver(&a, logs("a3"), "two");
    nc()->addObserver(&b, logs("b"), "two");
    EXPECT_TRUE(nc()->isObserving(&a, "one"));
    nc()->removeObserver(&a, "one");
    EXPECT_FALSE(nc()->isObserving(&a, "one"));
    EXPECT_TRUE(nc()->isObserving(&a, "two"));
    EXPECT_EQ(nc()->getObserverCount(), 3u);
    // The return value counts the registrations removed: a2 and a3 here, then none on the repeat.
    EXPECT_EQ(nc()->removeAllObservers(&a), 2);
    EXPECT_EQ(nc()->removeAllObservers(&a), 0);
    nc()->postNotification("one");
    nc()->postNotification("two");
    EXPECT_EQ(log, Log{"b"});
}

// Observer "first" runs code during the post; the others log themselves.
struct DuringPost {
    const char* what;
    std::function<void(NotificationCenter*, const void* self, const void* other)> act;
    Log expected;
};

TEST_F(NotificationCenterTest, RemovalDuringAPostIsSafeAndARemovedObserverIsNotCalled) {
    const DuringPost cases[] = {
        {"removes itself", [](NotificationCenter* n, const void* self, const void*) { n->removeObserver(self, "x"); },
         {"first", "second", "third"}},
        {"removes a later one",
         [](NotificationCenter* n, const void*, const void* other) { n->removeObserver(other, "x"); },
         {"first", "third"}},
        {"removes every registration of a later one",
         [](NotificationCenter* n, const void*, const void* other) { n->removeAllObservers(other); },
         {"first", "third"}},
    };
    for (const DuringPost& cs : cases) {
        // A fresh center for each case, or the previous case's three observers would still answer
        // to "x".
        NotificationCenter::destroyInstance();
        log.clear();
        auto act = cs.act;
        nc()->addObserver(
            &a,
            [this, act](Ref*) {
                log.push_back("first");
                act(nc(), &a, &b);
            },
            "x");
        nc()->addObserver(&b, logs("second"), "x");
        nc()->addObserver(&c, logs("third"), "x");
        nc()->postNotification("x");
        EXPECT_EQ(log, cs.expected) << cs.what;
    }
}

TEST_F(NotificationCenterTest, ObserverRemovingItselfKeepsItsHandlerAliveUntilItReturns) {
    auto state = std::make_shared<std::string>("still here");
    std::string seen;
    nc()->addObserver(
        &a,
        [this, state, &seen](Ref*) {
            nc()->removeAllObservers(&a);
            seen = *state;  // the handler's own captures after the removal
        },
        "x");
    std::weak_ptr<std::string> weak = state;
    // The handler's capture is now the last owner of the string. If removal destroyed the handler
    // at once, the read after it would touch freed memory.
    state.reset();
    nc()->postNotification("x");
    EXPECT_EQ(seen, "still here");
    EXPECT_TRUE(weak.expired()) << "released once the post is over";
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
    bool added = false;
    nc()->addObserver(
        &a,
        [&](Ref*) {
            log.push_back("a");
            // Registers b just once, although this handler runs in both posts.
            if (!added) {
                added = true;
                nc()->addObserver(&b, logs("b"), "x");
            }
        },
        "x");
    nc()->postNotification("x");
    EXPECT_EQ(log, Log{"a"});
    nc()->postNotification("x");
    EXPECT_EQ(log, (Log{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, PayloadLivesUntilEveryObserverHasSeenIt) {
    bool freed = false;
    RefPtr<Payload> holder(new Payload(&freed));
    holder->release();
    int seen = 0;
    // Drops the test's own reference mid-post, so the next observer can read the payload only if
    // the post itself holds one.
    nc()->addObserver(&a, [&](Ref*) { holder = RefPtr<Payload>(); }, "x");
    nc()->addObserver(&b, [&](Ref* o) { seen = static_cast<Payload*>(o)->value; }, "x");
    Payload* raw = holder.get();
    nc()->postNotification("x", raw);
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(freed);
}

TEST_F(NotificationCenterTest, NestedPostsRunInsideTheOuterOne) {
    nc()->addObserver(
        &a,
        [&](Ref*) {
            log.push_back("outer");
            // The nested post finishes before this handler goes on, which puts "inner" between the
            // two outer entries.
            nc()->postNotification("inner");
            log.push_back("outer done");
        },
        "outer");
    nc()->addObserver(&b, logs("inner"), "inner");
    nc()->postNotification("outer");
    EXPECT_EQ(log, (Log{"outer", "inner", "outer done"}));
}

}  // namespace
}  // namespace fl

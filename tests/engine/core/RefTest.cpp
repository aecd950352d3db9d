/*
 * Checks reference counting from bare retain and release up to the autorelease pool, the RefPtr
 * handle and the create functions. Tracked objects write their name to a vector when destroyed,
 * which turns lifetime and order of destruction into something a test can compare. A new object
 * starts with one reference; autorelease hands that reference to the pool, which gives it up when
 * a frame ends or drain is called. Node tests use the live node count for the same purpose.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/View.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;

// Records its own destruction; optionally auto-releases a companion from its destructor.
class Tracked : public Ref {
public:
    // The log is borrowed and must outlive the object, because the destructor writes to it. The
    // companion is not retained either, so its creator must leave it one reference to give away.
    explicit Tracked(std::vector<std::string>* log, std::string name, Tracked* releaseLater = nullptr)
        : _log(log), _name(std::move(name)), _later(releaseLater) {}
    ~Tracked() override {
        _log->push_back(_name);
        // Adds to the pool while the pool may be draining, the case that the drain test sets up.
        if (_later) _later->autorelease();
    }

private:
    std::vector<std::string>* _log;
    std::string _name;
    Tracked* _later;
};

class RefTest : public EngineTest {};

TEST_F(RefTest, RetainAndReleaseCountAndTheLastReleaseDeletes) {
    std::vector<std::string> gone;
    auto* obj = new Tracked(&gone, "a");
    EXPECT_EQ(obj->getReferenceCount(), 1u);
    obj->retain();
    EXPECT_EQ(obj->getReferenceCount(), 2u);
    obj->release();
    EXPECT_TRUE(gone.empty());
    obj->release();
    EXPECT_EQ(gone, std::vector<std::string>{"a"});
}

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheEndOfTheFrame) {
    std::vector<std::string> gone;
    (new Tracked(&gone, "pooled"))->autorelease();
    auto* kept = new Tracked(&gone, "kept");
    kept->autorelease();
    // The count is now 2: one reference the pool will drop and one that belongs to the test. After
    // the frame 1 is left, and the explicit release ends it.
    kept->retain();
    EXPECT_TRUE(gone.empty());
    step();
    EXPECT_EQ(gone, std::vector<std::string>{"pooled"});
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(gone, (std::vector<std::string>{"pooled", "kept"}));
}

TEST_F(RefTest, CreatedNodesAreFreedAtTheEndOfTheFrameUnlessOwned) {
    size_t before = Node::getLiveCount();
    Node::create();
    RefPtr<Node> held(Node::create());
    Node* parent = Node::create();
    parent->retain();
    parent->addChild(Node::create());
    // The four are the orphan, the held node, the parent and its child.
    EXPECT_EQ(Node::getLiveCount(), before + 4);
    step();
    EXPECT_EQ(Node::getLiveCount(), before + 3);  // the orphan went; the held one and the child stayed
    // Deletes the parent, which gives up the last reference to its child. Two nodes go and the
    // held one remains.
    parent->release();
    EXPECT_EQ(Node::getLiveCount(), before + 1);
}

TEST_F(RefTest, DrainReleasesWhatDestructorsAutoreleaseInTheSameDrain) {
    std::vector<std::string> gone;
    auto* inner = new Tracked(&gone, "inner");
    (new Tracked(&gone, "outer", inner))->autorelease();
    // Destroying "outer" puts "inner" into the pool during the drain. A drain that handled just
    // the entries present at its start would leave "inner" alive and the size at 1.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(gone, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

TEST_F(RefTest, RefPtrHoldsOneReferencePerHandle) {
    std::vector<std::string> gone;
    auto* obj = new Tracked(&gone, "x");
    {
        // The handle adds its own reference to the one from new, hence 2. The test still owns the
        // first and has to release it at the end.
        RefPtr<Tracked> a(obj);
        EXPECT_EQ(obj->getReferenceCount(), 2u);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(obj->getReferenceCount(), 3u);
        // A move hands the reference over: b becomes empty and the count stays at 3, for the test,
        // a and c.
        RefPtr<Tracked> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(obj->getReferenceCount(), 3u);
        // Assigning an empty handle drops the reference a held; c drops the last handle's share
        // when the block ends.
        a = RefPtr<Tracked>();
        EXPECT_EQ(obj->getReferenceCount(), 2u);
    }
    EXPECT_EQ(obj->getReferenceCount(), 1u);
    obj->release();
    EXPECT_EQ(gone.size(), 1u);
}

// Two-step creation: a failed init gives null and leaves nothing in the pool.
TEST_F(RefTest, CreateReturnsNullWhenInitialisationFails) {
    struct Case {
        const char* what;
        std::function<Ref*()> make;
    };
    const Case cases[] = {
        {"Repeat of null", [] { return Repeat::create(nullptr, 3); }},
        {"RepeatForever of null", [] { return RepeatForever::create(nullptr); }},
        {"EaseAction of null", [] { return EaseAction::create(nullptr, EaseType::QuadIn); }},
        {"View of zero size", [] { return View::create("v", Size(0, 480)); }},
    };
    for (const Case& c : cases) {
        // Comparing the pool size around the call shows that a half-made object was not left there
        // to be released later.
        size_t pooled = AutoreleasePool::getInstance().size();
        EXPECT_EQ(c.make(), nullptr) << c.what;
        EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled) << c.what;
    }
    size_t pooled = AutoreleasePool::getInstance().size();
    Ref* ok = Repeat::create(DelayTime::create(1), 3);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled + 2);  // the delay and the repeat
}

}  // namespace
}  // namespace fl

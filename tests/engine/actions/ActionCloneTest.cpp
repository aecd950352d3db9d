// Copies of actions: each kind's copy runs on another node from that node's
// own start state, even when the original is already half way through.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;

// Checks that cloning an action, even half way through, gives a copy with no progress, tag or node
// carried over. The table test runs each original on one node and its copy, started 30 frames
// later, on a twin node, then compares the two nodes at matching points of their runs. Further
// tests cover callbacks, endless repeats and kinds that cannot be copied. The fixture enters a
// scene first, so that actions advance with each stepped frame.
class ActionCloneTest : public EngineTest {
protected:
    void SetUp() override {
        // The base goes first: it counts the live nodes before the scene exists, and TearDown
        // expects to come back to that number.
        EngineTest::SetUp();
        scene = runScene();
    }
    Scene* scene = nullptr;
};

// Everything an action of these kinds can change.
std::vector<float> state(Node* n) {
    const Color3B& c = n->getColor();
    // The index in a failure message follows this order: 0-1 position, 2-3 scale, 4 rotation, 5
    // opacity, 6-8 colour, 9 visibility.
    return {n->getPositionX(),       n->getPositionY(),
            n->getScaleX(),          n->getScaleY(),
            n->getRotation(),        static_cast<float>(n->getOpacity()),
            static_cast<float>(c.r), static_cast<float>(c.g),
            static_cast<float>(c.b), n->isVisible() ? 1.0f : 0.0f};
}

void expectSame(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    // A size mismatch leaves only this helper, before the loop could read past the end of the
    // shorter list; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << what << " [" << i << "]";
}

// A kind that does not say how to copy itself.
class Uncopyable : public ActionInterval {
public:
    static Uncopyable* create() { return createAutoreleased<Uncopyable>(); }
    bool init() { return initWithDuration(0.5f); }
    void update(float) override {}
};

TEST_F(ActionCloneTest, ACopyStartsAfreshOnItsOwnNodeAndEndsWhereTheOriginalDid) {
    const struct {
        const char* what;
        std::function<FiniteTimeAction*()> make;  // at most one second long
    } cases[] = {
        {"move by", [] { return MoveBy::create(1, Vec2(30, -40)); }},
        {"move to", [] { return MoveTo::create(1, Vec2(100, 50)); }},
        {"scale to", [] { return ScaleTo::create(1, 2, 0.5f); }},
        {"scale by", [] { return ScaleBy::create(1, 3); }},
        {"rotate by", [] { return RotateBy::create(1, 90); }},
        {"rotate to", [] { return RotateTo::create(1, 200); }},
        {"fade to", [] { return FadeTo::create(1, 55); }},
        {"fade out", [] { return FadeOut::create(1); }},
        {"tint to", [] { return TintTo::create(1, 55, 155, 255); }},
        {"tint by", [] { return TintBy::create(1, -100, 50, 0); }},
        {"blink", [] { return Blink::create(1, 3); }},
        {"hide", [] { return Hide::create(); }},
        {"place", [] { return Place::create(Vec2(7, 8)); }},
        {"eased move", [] { return EaseAction::create(MoveBy::create(1, Vec2(0, -600)), EaseType::BackIn); }},
        {"repeat", [] { return Repeat::create(RotateBy::create(0.25f, 10), 4); }},
        {"sequence",
         [] {
             // The parts add up to one second: at frame 30 the move has just ended, and the scale
             // runs only from 0.7 s on.
             return Sequence::create(
                 {MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.2f), ScaleTo::create(0.3f, 2)});
         }},
        {"spawn",
         [] {
             return Spawn::create({MoveBy::create(1, Vec2(60, 0)), FadeTo::create(0.5f, 100)});
         }},
    };
    for (const auto& c : cases) {
        Node* a = addNode(scene);
        Node* b = addNode(scene);
        // Both nodes get the same start that differs from the defaults, so a copy that kept the
        // original's start values or skipped a property would show.
        for (Node* n : {a, b}) {
            n->setPosition(10, 20);
            n->setColor(Color3B(200, 100, 50));
            n->setScale(1.5f);
        }
        RefPtr<FiniteTimeAction> original(c.make());  // an instant one is done and dropped after one frame
        // Any tag other than kInvalidTag will do; it is there to prove that the copy does not
        // inherit it.
        original->setTag(9);
        a->runAction(original.get());
        step(30);
        // Taken before the clone starts: from here a and b run 30 frames apart, so b reaches this
        // state only after the next 30 frames.
        std::vector<float> halfOfOriginal = state(a);
        FiniteTimeAction* copy = original->clone();
        ASSERT_NE(copy, nullptr) << c.what;
        EXPECT_NE(copy, original.get()) << c.what;
        EXPECT_EQ(copy->getTag(), Action::kInvalidTag) << c.what;
        EXPECT_FLOAT_EQ(copy->getDuration(), original->getDuration()) << c.what;
        b->runAction(copy);
        step(30);
        expectSame(state(b), halfOfOriginal, std::string(c.what) + " half way");
        // By now the original has had its 60 frames, a full second, so this is its final state.
        std::vector<float> endOfOriginal = state(a);
        step(30);
        expectSame(state(b), endOfOriginal, std::string(c.what) + " at the end");
        EXPECT_EQ(b->getNumberOfRunningActions(), 0u) << c.what;
    }
}

TEST_F(ActionCloneTest, ACopiedCallbackReceivesTheCopysNode) {
    std::vector<Node*> calls;
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Sequence* original = Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([&calls](Node* n) { calls.push_back(n); })});
    Sequence* copy = original->clone();  // both auto-released, alive until the frame ends
    a->runAction(original);
    b->runAction(copy);
    // The delay of 0.1 s is six frames, so ten frames are enough for both callbacks; a was started
    // first and is expected first.
    step(10);
    EXPECT_EQ(calls, (std::vector<Node*>{a, b}));
}

TEST_F(ActionCloneTest, ACopiedEndlessRepeatKeepsGoing) {
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    RefPtr<RepeatForever> original(RepeatForever::create(RotateBy::create(0.5f, 5)));
    a->runAction(original.get());
    // Leaves the original in the middle of a turn. A copy that took over those 15 frames would end
    // near 32.5 degrees, not 30.
    step(15);
    b->runAction(original->clone());
    step(60 * 3);
    EXPECT_NEAR(b->getRotation(), 30, 1e-3) << "six turns of 5 degrees in three seconds";
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionCloneTest, AKindWithoutACopyMakesItsWholeChainUncopyable) {
    // Nothing here is run; clone() alone must return null, and a wrapper must pass on the null of
    // what it holds instead of returning a partial copy.
    EXPECT_EQ(Uncopyable::create()->clone(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Vec2(1, 0)), Uncopyable::create()})->clone(), nullptr);
    EXPECT_EQ(Spawn::create({Uncopyable::create()})->clone(), nullptr);
    EXPECT_EQ(EaseAction::create(Uncopyable::create(), EaseType::BackOut)->clone(), nullptr);
    EXPECT_EQ(RepeatForever::create(Uncopyable::create())->clone(), nullptr);
    EXPECT_EQ(Repeat::create(Uncopyable::create(), 2)->clone(), nullptr);
}

}  // namespace
}  // namespace fl

// What each kind of action does to its node, their reverses, and callbacks
// that stop the very action that runs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;

// The smallest node with a percentage, as a progress bar would have.
class ProgressBar : public Node, public ProgressTarget {
public:
    static ProgressBar* create() { return createAutoreleased<ProgressBar>(); }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    // Public, so that a test can set the starting percentage directly and read the result.
    float percent = 0;
};

class ActionKindsTest : public EngineTest {
protected:
    void SetUp() override {
        // Runs before the scene is made, because the base records the live node count that
        // TearDown compares against.
        EngineTest::SetUp();
        scene = runScene();
    }
    // Adds the new bar to the running scene at once: it is auto-released, so the scene has to hold
    // it before the next frame ends.
    ProgressBar* addBar() {
        ProgressBar* bar = ProgressBar::create();
        scene->addChild(bar);
        return bar;
    }
    // Not owned here; valid until the base TearDown destroys the director.
    Scene* scene = nullptr;
};

using Probe = std::function<std::vector<float>(Node*)>;

// This and the next four probes return plain float lists, so that one table and one comparison
// serve properties of different types and sizes.
std::vector<float> position(Node* n) {
    return {n->getPositionX(), n->getPositionY()};
}
std::vector<float> scale(Node* n) {
    return {n->getScaleX(), n->getScaleY()};
}
std::vector<float> rotation(Node* n) {
    return {n->getRotation()};
}
std::vector<float> opacity(Node* n) {
    return {static_cast<float>(n->getOpacity())};
}
std::vector<float> colour(Node* n) {
    const Color3B& c = n->getColor();
    // The bytes become floats so that colours go through the same tolerance check as the other
    // properties.
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

void expectValues(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    // Stops this helper before the loop can index past the shorter list; the test that called it
    // carries on with its next check.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance allows for the rounding that builds up when 1/60 s is added frame after frame.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << what << " [" << i << "]";
}

// One row of the table: setup gives the node its start state, make builds the action, and probe
// reads back just the property under test.
struct KindCase {
    const char* what;
    std::function<void(Node*)> setup;
    std::function<Action*()> make;  // lasts one second
    Probe probe;
    // Expected probe values after 30 and after 60 frames. For a fade from 255 to 55 they are 155
    // and 55; for a quadratic ease-in over 100 units they are 25 and 100, since 0.5 squared is
    // 0.25.
    std::vector<float> half, end;
};

TEST_F(ActionKindsTest, EachKindMovesItsPropertyToTheMiddleAndTheEnd) {
    auto none = [](Node*) {};
    const KindCase cases[] = {
        {"move by",
         [](Node* n) { n->setPosition(10, 20); },
         [] { return MoveBy::create(1, Vec2(30, -40)); },
         position,
         {25, 0},
         {40, -20}},
        {"move to",
         [](Node* n) { n->setPosition(10, 20); },
         [] { return MoveTo::create(1, Vec2(100, 50)); },
         position,
         {55, 35},
         {100, 50}},
        {"scale to", none, [] { return ScaleTo::create(1, 3); }, scale, {2, 2}, {3, 3}},
        {"scale to x and y",
         none,
         [] { return ScaleTo::create(1, 2, 0.5f); },
         scale,
         {1.5f, 0.75f},
         {2, 0.5f}},
        {"scale by multiplies",
         [](Node* n) { n->setScale(3, 2); },
         [] { return ScaleBy::create(1, 2, 0.5f); },
         scale,
         {4.5f, 1.5f},
         {6, 1}},
        {"rotate by",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateBy::create(1, 90); },
         rotation,
         {55},
         {100}},
        {"fade to", none, [] { return FadeTo::create(1, 55); }, opacity, {155}, {55}},
        {"fade in",
         [](Node* n) { n->setOpacity(55); },
         [] { return FadeIn::create(1); },
         opacity,
         {155},
         {255}},
        {"fade out",
         [](Node* n) { n->setOpacity(200); },
         [] { return FadeOut::create(1); },
         opacity,
         {100},
         {0}},
        {"tint to",
         none,
         [] { return TintTo::create(1, 55, 155, 255); },
         colour,
         {155, 205, 255},
         {55, 155, 255}},
        {"tint by",
         [](Node* n) { n->setColor(Color3B(200, 100, 50)); },
         [] { return TintBy::create(1, -100, 50, 0); },
         colour,
         {150, 125, 50},
         {100, 150, 50}},
        {"tint by clamps to a byte",
         [](Node* n) { n->setColor(Color3B(250, 10, 0)); },
         [] { return TintBy::create(1, 100, -100, 0); },
         colour,
         {255, 0, 0},
         {255, 0, 0}},
        {"eased move",
         none,
         [] { return EaseAction::create(MoveBy::create(1, Vec2(100, 0)), EaseType::QuadIn); },
         position,
         {25, 0},
         {100, 0}},
        {"spawn moves and turns together",
         none,
         [] {
             // The parts differ in length on purpose: the turn is complete at 0.5 s and has to
             // hold 30 degrees while the move goes on from 30 to 60.
             return Spawn::create({MoveBy::create(1, Vec2(60, 0)), RotateBy::create(0.5f, 30)});
         },
         [](Node* n) {
             return std::vector<float>{n->getPositionX(), n->getRotation()};
         },
         {30, 30},
         {60, 30}},
    };
    for (const KindCase& c : cases) {
        // A new node for each case, so no property or action is left over from the one before.
        Node* n = addNode(scene);
        c.setup(n);
        // The action is built and started within the same frame; it is auto-released, so only the
        // node keeps it alive through the steps below.
        n->runAction(c.make());
        step(30);
        expectValues(c.probe(n), c.half, std::string(c.what) + " at the middle");
        step(30);
        expectValues(c.probe(n), c.end, std::string(c.what) + " at the end");
        // Reaching the end value is not enough: the finished action must also have been taken off
        // the node.
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what;
    }
}

TEST_F(ActionKindsTest, ProgressActionsDriveAProgressTarget) {
    ProgressBar* a = addBar();
    // Starts at 20 whatever the bar holds, so 50 is the middle of 20 to 80.
    a->runAction(ProgressFromTo::create(1, 20, 80));
    ProgressBar* b = addBar();
    // ProgressTo starts from the bar's current value, so this has to be set before the action
    // runs; half way from 10 to 90 is again 50.
    b->percent = 10;
    b->runAction(ProgressTo::create(1, 90));
    step(30);
    EXPECT_NEAR(a->percent, 50, 1e-3);
    EXPECT_NEAR(b->percent, 50, 1e-3);
    step(30);
    EXPECT_FLOAT_EQ(a->percent, 80);
    EXPECT_FLOAT_EQ(b->percent, 90);

    // On a node without a percentage the action only warns.
    std::vector<std::string> warnings;
    // The sink refers to the local list above, so it must be taken out again before the test
    // returns.
    setLogSink([&](LogLevel l, const std::string& s) {
        if (l == LogLevel::Warn) warnings.push_back(s);
    });
    Node* plain = addNode(scene);
    plain->runAction(ProgressFromTo::create(0.5f, 0, 100));
    // The action lasts 30 frames and one more is added. A single warning in all of them shows that
    // it is given once and not on each frame.
    step(31);
    setLogSink(nullptr);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// RotateTo turns the short way; the end angle is the target modulo a full turn.
TEST_F(ActionKindsTest, RotateToTakesTheShortWay) {
    // The half-way angle tells which way the node turned. From 0 to 270 the short way is -90, so
    // the middle is -45, which is 315; 750 is the same as 30, so on the way to 60 the middle is
    // 45; -190 is the same as 170, so the middle is 85.
    struct {
        float from, to, half;
    } cases[] = {{0, 90, 45},     {350, 10, 0},  {10, 350, 0}, {0, 270, 315},
                 {-90, 180, 225}, {750, 60, 45}, {0, -190, 85}};
    // Brings an angle into one turn. fmod keeps the sign of its input, so -45 stays -45 and needs
    // the extra 360 to become 315.
    auto norm = [](float deg) {
        float d = std::fmod(deg, 360.0f);
        return d < 0 ? d + 360 : d;
    };
    // Distance round the circle, at most 180. Without the min, 359.9995 and 0 would look almost a
    // full turn apart, though they differ by only 0.0005.
    auto angleGap = [&](float a, float b) {
        float d = std::fabs(norm(a) - norm(b));
        return std::min(d, 360 - d);
    };
    for (const auto& c : cases) {
        Node* n = addNode(scene);
        n->setRotation(c.from);
        n->runAction(RotateTo::create(1, c.to));
        step(30);
        EXPECT_LT(angleGap(n->getRotation(), c.half), 1e-3) << c.from << " -> " << c.to << " half way";
        step(30);
        EXPECT_LT(angleGap(n->getRotation(), c.to), 1e-3) << c.from << " -> " << c.to << " at the end";
    }
}

TEST_F(ActionKindsTest, BlinkTogglesAndRestoresVisibility) {
    // A node that starts hidden must end hidden; its changes are not counted, only the final state
    // is checked.
    for (bool startVisible : {true, false}) {
        Node* n = addNode(scene);
        n->setVisible(startVisible);
        n->runAction(Blink::create(1, 5));
        int changes = 0;
        bool last = startVisible;
        // Steps one frame at a time, because a longer step could jump over a change. Five blinks
        // in 60 frames give 12 frames each, so each state lasts about six.
        for (int i = 0; i < 60; ++i) {
            step();
            if (n->isVisible() != last) ++changes;
            last = n->isVisible();
        }
        EXPECT_EQ(n->isVisible(), startVisible);
        if (startVisible) {
            EXPECT_EQ(changes, 10) << "five blinks: off and on again five times";
        }
    }
    // Stopped half way, it still puts the visibility back.
    Node* n = addNode(scene);
    Action* blink = n->runAction(Blink::create(1, 2));
    // Two blinks in a second last 30 frames each, so frame 5 lies within the first hidden stretch.
    step(5);
    // Makes sure the node is hidden at this point; otherwise the check after the stop would pass
    // without anything having been restored.
    ASSERT_FALSE(n->isVisible());
    n->stopAction(blink);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionKindsTest, CameraOrbitSquashesTheWidthByTheCosineAndEndsUnscaled) {
    Node* n = addNode(scene);
    n->setScale(2);
    n->runAction(CameraOrbit::create(1, 1, 0, 0, 360, 0, 0));
    // Taken at 90, 180 and 270 degrees, 15 frames apart: the cosines 0, -1 and 0 times the scale
    // of 2. The minus sign means the node is seen mirrored from behind.
    const float expected[] = {0, -2, 0};  // width factor times the node's own scale
    for (float want : expected) {
        step(15);
        // Read from the transform and not from getScaleX, because the orbit leaves the scale
        // property alone. In this matrix a is the width factor and d the height factor.
        EXPECT_NEAR(n->getNodeToParentTransform().a, want, 1e-4);
        EXPECT_NEAR(n->getNodeToParentTransform().d, 2, 1e-6)
            << "a turn about the vertical axis keeps the height";
    }
    step(15);
    EXPECT_EQ(n->getNodeToParentTransform().a, 2.0f) << "exactly unscaled after a full turn";
    EXPECT_EQ(n->getScaleX(), 2.0f) << "the node's own scale is untouched";

    Node* tilt = addNode(scene);
    tilt->runAction(CameraOrbit::create(1, 1, 0, 0, 0, 0, 120));
    // Half of the 120 degrees is 60, whose cosine is 0.5. This turn squashes the height and leaves
    // the width at 1.
    step(30);
    EXPECT_NEAR(tilt->getNodeToParentTransform().d, 0.5, 1e-4);
    EXPECT_NEAR(tilt->getNodeToParentTransform().a, 1, 1e-6);
}

TEST_F(ActionKindsTest, InstantActionsShowHideToggleAndPlace) {
    Node* n = addNode(scene);
    std::vector<std::string> seen;
    // Records visibility and x as one word, such as hidden@7, so that a single list shows both the
    // values and the order of the steps.
    auto snap = [&](Node* t) {
        seen.push_back(std::string(t->isVisible() ? "shown" : "hidden") + "@" +
                       std::to_string(static_cast<int>(t->getPositionX())));
    };
    // After Show, the toggle hides the node and Place moves it to x = 7, which gives hidden@7. The
    // reverse of Hide is a Show, so the last entry is shown@7.
    n->runAction(
        Sequence::create({Hide::create(), CallFunc::create(snap), Show::create(), CallFunc::create(snap),
                          ToggleVisibility::create(), Place::create(Vec2(7, 8)), CallFunc::create(snap),
                          Hide::create()->reverse(), CallFunc::create(snap)}));
    // One frame must do for the whole chain, since none of its steps takes any time.
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden@0", "shown@0", "hidden@7", "shown@7"}));
    EXPECT_EQ(n->getPositionY(), 8);
}

TEST_F(ActionKindsTest, CallbackReceivesTheNodeItRunsOn) {
    Node* n = addNode(scene);
    Node* got = nullptr;
    n->runAction(CallFunc::create([&](Node* t) { got = t; }));
    step();
    EXPECT_EQ(got, n);
}

TEST_F(ActionKindsTest, RemoveSelfDetachesTheNodeWithOrWithoutCleanup) {
    int after = 0;
    Node* gone = addNode(scene);
    // With its default argument RemoveSelf also cleans up the node's actions, this very sequence
    // included, so the callback after it must not run.
    gone->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    // Held by a reference, because the scene lets go of the node when it is removed and the test
    // goes on using it.
    RefPtr<Node> kept(addNode(scene));
    kept->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(false)}));
    kept->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Counted while both nodes are in the scene; after the removal only the node without a
    // reference of its own may be missing.
    size_t live = Node::getLiveCount();
    // The delay of 0.1 s is six frames, so after five both nodes are still there and the next
    // frame removes them.
    step(5);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    step(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0) << "clean-up stopped the rest of the sequence";
    EXPECT_EQ(Node::getLiveCount(), live - 1) << "the removed node is freed with the frame";
    // Without clean-up the move waits and goes on once the node is back.
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    // The position is noted and not computed, so the test does not depend on whether the move
    // still got its step in the frame of the removal.
    float x = kept->getPositionX();
    step(10);
    EXPECT_EQ(kept->getPositionX(), x);
    scene->addChild(kept.get());
    // Ten frames of a move of 60 units per second add 10 units. The time spent outside the scene
    // must not be caught up.
    step(10);
    EXPECT_NEAR(kept->getPositionX(), x + 10, 1e-3);
}

TEST_F(ActionKindsTest, SequenceSkipsNullEntries) {
    Node* n = addNode(scene);
    int calls = 0;
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel, const std::string& s) { warnings.push_back(s); });
    auto* seq = Sequence::create(
        {nullptr, MoveBy::create(0.5f, Vec2(30, 0)), nullptr, CallFunc::create([&] { ++calls; })});
    // The sink goes back before the first step, so the two warnings, one for each null, must come
    // from create itself.
    setLogSink(nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.5f);
    EXPECT_EQ(warnings.size(), 2u);
    n->runAction(seq);
    // The move takes all 30 frames, and the callback has to run in the same frame in which the
    // move ends.
    step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
}

// --- reverses ----------------------------------------------------------------------

struct ReverseCase {
    const char* what;
    // Returns a FiniteTimeAction because the test needs its duration and its reverse. None lasts
    // longer than half a second, so 30 frames complete each one.
    std::function<FiniteTimeAction*()> make;
    Probe probe;
};

// Running an action and then its reverse puts the node back where it started.
TEST_F(ActionKindsTest, ReverseUndoesTheAction) {
    // Reads everything the cases can change, so a reverse that disturbs another property fails
    // too. The cast holds because the test probes only nodes made by addBar.
    auto pose = [](Node* n) {
        const Color3B& c = n->getColor();
        return std::vector<float>{n->getPositionX(), n->getPositionY(),
                                  n->getScaleX(),    n->getScaleY(),
                                  n->getRotation(),  float(n->getOpacity()),
                                  float(c.r),        float(c.g),
                                  float(c.b),        static_cast<ProgressBar*>(n)->percent};
    };
    const ReverseCase cases[] = {
        {"move by", [] { return MoveBy::create(0.5f, Vec2(30, -12)); }, pose},
        {"scale by", [] { return ScaleBy::create(0.5f, 2, 0.25f); }, pose},
        {"rotate by", [] { return RotateBy::create(0.5f, -45); }, pose},
        {"tint by", [] { return TintBy::create(0.5f, -50, -20, -5); }, pose},
        {"fade out", [] { return FadeOut::create(0.5f); }, pose},
        {"progress from-to", [] { return ProgressFromTo::create(0.5f, 30, 70); }, pose},
        {"sequence",
         [] {
             return Sequence::create({MoveBy::create(0.25f, Vec2(10, 0)), RotateBy::create(0.25f, 90)});
         },
         pose},
        {"spawn",
         [] {
             return Spawn::create({MoveBy::create(0.5f, Vec2(0, 9)), ScaleBy::create(0.25f, 3)});
         },
         pose},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(5, 5)), 3); }, pose},
        {"eased", [] { return EaseAction::create(MoveBy::create(0.5f, Vec2(40, 0)), EaseType::BackIn); },
         pose},
    };
    for (const ReverseCase& c : cases) {
        ProgressBar* n = addBar();
        // Equal to the start value of the from-to case: its reverse ends at 30, which counts as
        // undone only if the bar held 30 before.
        n->percent = 30;
        // Leaves room for the tint, which takes 50, 20 and 5 off. Starting near 0 the channels
        // would be clamped, and the reverse could not restore them.
        n->setColor(Color3B(100, 100, 100));
        std::vector<float> start = c.probe(n);
        FiniteTimeAction* forward = c.make();
        // Made before the forward action has run, so the reverse cannot depend on anything learnt
        // from the node.
        RefPtr<FiniteTimeAction> back(forward->reverse());  // run a frame later: outlive the pool
        ASSERT_TRUE(back) << c.what;
        EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration()) << c.what;
        n->runAction(forward);
        step(30);
        // Without this check an action that does nothing, with a reverse that does nothing, would
        // pass.
        EXPECT_NE(c.probe(n), start) << c.what << " did nothing";
        n->runAction(back.get());
        step(30);
        expectValues(c.probe(n), start, std::string(c.what) + " reversed");
    }
}

TEST_F(ActionKindsTest, SequenceReverseRunsTheStepsBackwardsInReverseOrder) {
    Node* n = addNode(scene);
    FiniteTimeAction* seq = Sequence::create(
        {MoveBy::create(0.5f, Vec2(30, 0)), RotateBy::create(0.5f, 90), ScaleBy::create(0.5f, 2)});
    FiniteTimeAction* back = seq->reverse();
    // The reverse follows in the same chain, 1.5 s each way. Both halves are used within the frame
    // that made them, so no extra reference is needed.
    n->runAction(Sequence::create({seq, back}));
    // All three forward steps of 30 frames each. The checks that follow come at the end of each
    // undone step, which is what shows their order.
    step(90);
    expectValues({n->getPositionX(), n->getRotation(), n->getScale()}, {30, 90, 2}, "after the sequence");
    step(30);
    expectValues({n->getPositionX(), n->getRotation(), n->getScale()}, {30, 90, 1}, "scale undone first");
    step(30);
    expectValues({n->getPositionX(), n->getRotation(), n->getScale()}, {30, 0, 1}, "then the turn");
    step(30);
    expectValues({n->getPositionX(), n->getRotation(), n->getScale()}, {0, 0, 1}, "then the move");
}

TEST_F(ActionKindsTest, ReverseKindsAndTheActionsThatHaveNone) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    // A reversed blink is again a blink, and in the next line a reversed delay is a delay of the
    // same length.
    EXPECT_NE(dynamic_cast<Blink*>(Blink::create(1, 3)->reverse()), nullptr);
    EXPECT_FLOAT_EQ(DelayTime::create(0.7f)->reverse()->getDuration(), 0.7f);
    // The reverse must itself be an eased action, not just the reverse of the move inside.
    auto* eased = dynamic_cast<EaseAction*>(
        EaseAction::create(MoveBy::create(1, Vec2(1, 0)), EaseType::QuadIn)->reverse());
    ASSERT_NE(eased, nullptr);

    // Absolute targets cannot be undone, and neither can anything that holds one.
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 30)->reverse(), nullptr);
    EXPECT_EQ(ProgressTo::create(1, 30)->reverse(), nullptr);
    // Scaling by 0 loses the old size, and undoing it would need a factor of 1/0, so there is no
    // reverse.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    // The action that cannot be reversed comes second here and first in the spawn below, so both
    // places are covered.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Vec2(1, 0)), MoveTo::create(1, Vec2())})->reverse(),
              nullptr);
    EXPECT_EQ(Spawn::create({MoveTo::create(1, Vec2()), MoveBy::create(1, Vec2(1, 0))})->reverse(), nullptr);
    EXPECT_EQ(Repeat::create(MoveTo::create(1, Vec2()), 2)->reverse(), nullptr);
}

// --- callbacks that stop their own action -------------------------------------------------

TEST_F(ActionKindsTest, ACallbackThatStopsItsOwnActionIsSafe) {
    // Ways for the callback to stop what is running it: each action of the node, the outer action
    // by pointer or by tag, or the removal of the node itself.
    enum class Stop { All, Own, ByTag, RemoveNode };
    struct Wrap {
        const char* what;
        // Takes the sequence with the stopper and a spare callback that only the outer sequence
        // uses, as a step that must not run after the stop.
        std::function<Action*(Sequence*, CallFunc*)> wrap;
    };
    const Wrap wraps[] = {
        {"alone", [](Sequence* s, CallFunc*) { return s; }},
        {"in a repeat", [](Sequence* s, CallFunc*) { return Repeat::create(s, 3); }},
        {"in a repeat forever", [](Sequence* s, CallFunc*) { return RepeatForever::create(s); }},
        {"in a spawn",
         [](Sequence* s, CallFunc*) {
             return Spawn::create({s, DelayTime::create(2)});
         }},
        {"in an outer sequence",
         [](Sequence* s, CallFunc* outer) {
             return Sequence::create({s, outer});
         }},
        {"eased", [](Sequence* s, CallFunc*) { return EaseAction::create(s, EaseType::SineInOut); }},
    };
    for (const Wrap& w : wraps) {
        for (Stop how : {Stop::All, Stop::Own, Stop::ByTag, Stop::RemoveNode}) {
            SCOPED_TRACE(std::string(w.what) + " / stop kind " + std::to_string(static_cast<int>(how)));
            // The reference keeps the node alive after it is removed from its parent, since the
            // callback and the checks below still use it.
            RefPtr<Node> n(addNode(scene));
            std::vector<std::string> log;
            // Declared ahead of the stopper, which captures it by reference: the wrapping action
            // does not exist until the sequence holding the stopper has been built.
            Action* outer = nullptr;
            // Keeps only the pointer to the text, which is fine for the string literals passed in
            // below.
            auto note = [&log](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
            auto* stopper = CallFunc::create([&, how](Node* t) {
                log.push_back("stop");
                if (how == Stop::All) t->stopAllActions();
                if (how == Stop::Own) t->stopAction(outer);
                if (how == Stop::ByTag) t->stopActionByTag(77);
                if (how == Stop::RemoveNode) t->removeFromParent();
                // Uses a capture after the stop call, so the action and its stored function have
                // to stay alive until the callback returns, even though the node has dropped them.
                log.push_back("returned");
            });
            auto* seq = Sequence::create(
                {DelayTime::create(0.1f), note("a"), stopper, note("b"), DelayTime::create(0.1f), note("c")});
            outer = w.wrap(seq, note("outer"));
            // The tag goes on the outermost action, the one the node runs, and not on the sequence
            // inside it.
            outer->setTag(77);
            n->runAction(outer);
            n->runAction(MoveBy::create(1, Vec2(60, 0)));
            // The delay ends with frame 6. The note "b" takes no time and would follow in that
            // same frame if the sequence went on after the stopper.
            step(6);
            EXPECT_EQ(log, (std::vector<std::string>{"a", "stop", "returned"}));
            // Long enough for "b", "c", another round of a repeat or the outer callback to show
            // up, and for the move to finish if nothing stopped it.
            step(60);
            EXPECT_EQ(log.size(), 3u) << "nothing more ran";
            // The move steps after the stopper in each frame, so a stop-all catches it before frame 6's step.
            bool otherStopped = how == Stop::All || how == Stop::RemoveNode;
            EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
            // The move covers one unit per frame. Stopped before its sixth step it stands at 5;
            // left alone it reaches 60, which shows that stopping one action spares the other.
            EXPECT_NEAR(n->getPositionX(), otherStopped ? 5 : 60, 1e-3);
            // Clears the scene for the next combination; in the remove case the node has no parent
            // any more.
            if (n->getParent()) n->removeFromParent();
        }
    }
}

}  // namespace
}  // namespace fl

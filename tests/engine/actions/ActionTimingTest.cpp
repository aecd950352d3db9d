// Frame-exact timing of actions under a fixed 1/60 s step. An instant action
// due at time T fires on the first frame whose end reaches T (frame 1 for T = 0).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;
using Fired = std::vector<std::pair<std::string, int>>;

// Keeps a frame counter in step with the engine. The helpers raise the counter before they call
// step(), so a callback that reads it during the step gets the number of the frame being run, and
// the first frame is 1. A direct call to step() would leave the counter behind.
class ActionTimingTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
    }

    /// A callback that records the frame it fires on.
    CallFunc* mark(const std::string& name) {
        // The name is captured by value because the callback runs frames later, when the argument
        // passed to mark() is gone.
        return CallFunc::create([this, name] { fired.emplace_back(name, frame); });
    }

    /// Runs frames until `node` has no action left (or `limit`); returns the frame it emptied on, or -1.
    int runUntilDone(Node* node, int limit) {
        // The limit counts steps made by this call, while the result is the fixture's running
        // frame number. The two agree only when the counter starts at 0. The check comes after
        // each step, so even an action with nothing to do reports frame 1 at the earliest.
        for (int i = 0; i < limit; ++i) {
            ++frame;
            step();
            if (node->getNumberOfRunningActions() == 0) return frame;
        }
        return -1;
    }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            step();
        }
    }

    Scene* scene = nullptr;
    int frame = 0;
    Fired fired;
};

struct TimingCase {
    std::string what;
    // Actions are built by a function rather than stored, since mark() needs the running fixture
    // and one case needs the node its action runs on.
    std::function<Action*(ActionTimingTest&, Node*)> build;
    Fired expected;
    // The frame after which the node has no action left. It can be later than the last callback:
    // three 0.25 s runs that each start with an instant fire last on frame 30 but finish on frame
    // 45.
    int doneFrame;
};

std::vector<TimingCase> timingCases() {
    using T = ActionTimingTest;
    std::vector<TimingCase> cases = {
        {"a 3.2 s sequence ends on frame 192",
         [](T& t, Node*) {
             // 1.2 s and 2.0 s make 3.2 s, and 3.2 x 60 = 192. The callback shares the frame on
             // which the move ends.
             return Sequence::create({DelayTime::create(1.2f), MoveBy::create(2.0f, Vec2(10, 0)), t.mark("end")});
         },
         {{"end", 192}},
         192},
        {"eight runs of a 0.4 s sequence end at 3.2 s",
         [](T& t, Node*) { return Repeat::create(Sequence::create({DelayTime::create(0.4f), t.mark("run")}), 8); },
         {{"run", 24}, {"run", 48}, {"run", 72}, {"run", 96}, {"run", 120}, {"run", 144}, {"run", 168}, {"run", 192}},
         192},
        {"instants at the start and the end",
         [](T& t, Node*) { return Sequence::create({t.mark("a"), DelayTime::create(0.5f), t.mark("b")}); },
         {{"a", 1}, {"b", 30}},
         30},
        {"a sequence of instants only",
         [](T& t, Node*) { return Sequence::create({t.mark("a"), t.mark("b")}); },
         {{"a", 1}, {"b", 1}},
         1},
        {"instants between delays",
         [](T& t, Node*) {
             // Both a and b are due at 0.5 s, so they fire on frame 30 in list order, and neither
             // uses up time from the second delay.
             return Sequence::create({DelayTime::create(0.5f), t.mark("a"), t.mark("b"), DelayTime::create(0.5f),
                                      t.mark("c")});
         },
         {{"a", 30}, {"b", 30}, {"c", 60}},
         60},
        // 0.11 s is 6.6 frames: one clock puts the ends at 6.6, 13.2, 19.8 frames,
        // where rounding each child on its own would give 7, 14, 21.
        {"one clock across children",
         [](T& t, Node*) {
             return Sequence::create({DelayTime::create(0.11f), t.mark("a"), DelayTime::create(0.11f), t.mark("b"),
                                      DelayTime::create(0.11f), t.mark("c")});
         },
         {{"a", 7}, {"b", 14}, {"c", 20}},
         20},
        {"spawn of unequal children",
         [](T& t, Node*) {
             // Children of a spawn share one start time, so c fires on frame 1 though it is listed
             // last. The spawn lasts as long as its longest child: 1.0 s, or 60 frames.
             return Spawn::create({Sequence::create({DelayTime::create(0.25f), t.mark("a")}),
                                   Sequence::create({DelayTime::create(1.0f), t.mark("b")}), t.mark("c")});
         },
         {{"c", 1}, {"a", 15}, {"b", 60}},
         60},
        {"a sequence waits for the longest child of a spawn",
         [](T& t, Node*) {
             return Sequence::create(
                 {Spawn::create({DelayTime::create(0.2f), DelayTime::create(0.5f)}), t.mark("after")});
         },
         {{"after", 30}},
         30},
        {"nested sequence in a repeat",
         [](T& t, Node*) {
             // One run lasts 0.5 s, or 30 frames, so the second run repeats frames 15 and 30 as 45
             // and 60.
             return Repeat::create(
                 Sequence::create({DelayTime::create(0.25f),
                                   Sequence::create({t.mark("a"), DelayTime::create(0.25f), t.mark("b")})}),
                 2);
         },
         {{"a", 15}, {"b", 30}, {"a", 45}, {"b", 60}},
         60},
        {"each run of a repeat starts with its instant",
         [](T& t, Node*) { return Repeat::create(Sequence::create({t.mark("a"), DelayTime::create(0.25f)}), 3); },
         {{"a", 1}, {"a", 15}, {"a", 30}},
         45},
        {"a repeat does not round each run",
         [](T& t, Node*) { return Repeat::create(Sequence::create({DelayTime::create(0.11f), t.mark("r")}), 10); },
         {{"r", 7}, {"r", 14}, {"r", 20}, {"r", 27}, {"r", 33}, {"r", 40}, {"r", 47}, {"r", 53}, {"r", 60}, {"r", 66}},
         66},
        {"a repeat of an instant fires every run at once",
         [](T& t, Node*) { return Repeat::create(t.mark("x"), 3); },
         {{"x", 1}, {"x", 1}, {"x", 1}},
         1},
        // QuadIn reaches the middle of the inner time at t = sqrt(1/2): 0.354 s, frame 22.
        {"easing moves an inner instant but not the end",
         [](T& t, Node*) {
             // The curve still reaches 1 at the full 0.5 s, so the end stays on frame 30. Without
             // easing, the middle callback would fire on frame 15.
             return EaseAction::create(
                 Sequence::create({DelayTime::create(0.25f), t.mark("mid"), DelayTime::create(0.25f), t.mark("end")}),
                 EaseType::QuadIn);
         },
         {{"mid", 22}, {"end", 30}},
         30},
        // Added while frame 30 runs, it steps from frame 31 on: 30 frames later it ends.
        {"an action run from a callback starts with the next frame",
         [](T& t, Node* n) {
             // The new sequence is added while the outer one is still finishing, so the node is
             // not empty after frame 30 and runUntilDone() carries on to frame 60.
             return Sequence::create({DelayTime::create(0.5f), CallFunc::create([&t, n] {
                                          n->runAction(Sequence::create({DelayTime::create(0.5f), t.mark("late")}));
                                      })});
         },
         {{"late", 60}},
         60},
        {"an empty sequence is done on its first frame", [](T&, Node*) { return Sequence::create({}); }, {}, 1},
    };

    // A delay then a callback, at lengths on, off and between frame boundaries.
    const std::pair<float, int> delays[] = {{0.0f, 1},        {1.0f / 60, 1}, {0.05f, 3},  {0.1f, 6},
                                            {0.11f, 7},       {1.0f / 3, 20}, {0.5f, 30},  {0.7f, 42},
                                            {1.0f, 60},       {2.5f, 150},    {10.0f, 600}};
    // The expected frame is the length in frames rounded up, and at least 1: 0.11 s is 6.6 frames
    // and gives 7, 0.7 s is 42 exactly, and a zero delay still needs the first frame.
    for (const auto& d : delays) {
        // Copied into the lambda by value, since the case is built long after this loop has ended.
        float seconds = d.first;
        cases.push_back({"delay " + std::to_string(seconds) + " then a callback",
                         [seconds](T& t, Node*) { return Sequence::create({DelayTime::create(seconds), t.mark("cb")}); },
                         {{"cb", d.second}},
                         d.second});
    }
    return cases;
}

TEST_F(ActionTimingTest, ActionsEndOnTheExactFrame) {
    for (const TimingCase& c : timingCases()) {
        SCOPED_TRACE(c.what);
        // Each case counts its frames from its own start, because the expected values are absolute
        // frame numbers.
        frame = 0;
        fired.clear();
        Node* node = addNode(scene);
        node->runAction(c.build(*this, node));
        // The limit leaves room above the longest case, which takes 600 frames. A case that never
        // finishes gives -1 instead of hanging the test.
        int done = runUntilDone(node, 1000);
        EXPECT_EQ(done, c.doneFrame);
        EXPECT_EQ(fired, c.expected);
        // Takes away whatever a failed case may have left running, so its callbacks cannot record
        // into the next case.
        node->removeFromParent();
    }
}

// A cycle is 2 x 0.125 s = 0.25 s, or exactly 15 frames, so 600 frames hold 40 cycles. Stopping at
// 599 first shows that the last one is not early.
TEST_F(ActionTimingTest, RepeatForeverCompletesWholeCyclesWithoutDrift) {
    Node* node = addNode(scene);
    int cycles = 0;
    std::vector<int> ends;
    node->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(0.125f, Vec2(10, 0)), MoveBy::create(0.125f, Vec2(-10, 0)), CallFunc::create([&] {
             ++cycles;
             ends.push_back(frame);
         })})));
    runFrames(599);
    EXPECT_EQ(cycles, 39);
    runFrames(1);
    EXPECT_EQ(cycles, 40);
    for (size_t k = 0; k < ends.size(); ++k) EXPECT_EQ(ends[k], 15 * static_cast<int>(k + 1)) << "cycle " << k;
    // Each cycle moves 10 right and 10 left, so any distance lost or gained at a cycle boundary
    // would add up over the 40 cycles and show here.
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// A 0.11 s cycle is 6.6 frames. Without the leftover handed on, every cycle
// would take 7 frames and only 94 would complete in 11 s.
TEST_F(ActionTimingTest, RepeatForeverHandsLeftoverTimeToTheNextCycle) {
    Node* node = addNode(scene);
    std::vector<int> ends;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.11f), CallFunc::create([&] { ends.push_back(frame); })})));
    // Cycle 99 is due at 653.4 frames and cycle 100 at exactly 660, so 99 are complete after frame
    // 659 and the next single frame brings the last.
    runFrames(659);
    EXPECT_EQ(ends.size(), 99u);
    runFrames(1);
    ASSERT_EQ(ends.size(), 100u);
    // Integer form of 6.6 x k rounded up: k = 1 gives 75 / 10 = 7, k = 5 gives 339 / 10 = 33, and
    // k = 100 gives 6609 / 10 = 660.
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(ends[k - 1], (66 * k + 9) / 10) << "cycle " << k;
}

// A cycle of zero length uses up no time, so handing on the leftover alone would never end the
// step. The rule checked here is one cycle per frame.
TEST_F(ActionTimingTest, RepeatForeverOfInstantsRunsOncePerFrame) {
    Node* node = addNode(scene);
    std::vector<int> frames;
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { frames.push_back(frame); })})));
    runFrames(3);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionTimingTest, AnActionIsDoneOnlyOnItsLastFrame) {
    Node* node = addNode(scene);
    // 192 units over 192 frames is one unit per frame, so the position after frame n is simply n.
    Action* move = node->runAction(MoveBy::create(3.2f, Vec2(192, 0)));
    // The extra reference keeps the action alive after the node drops it, so its target can still
    // be read at the end. The release() on the last line balances it.
    move->retain();
    runFrames(191);
    EXPECT_FALSE(move->isDone());
    EXPECT_NEAR(node->getPositionX(), 191, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    // Compared exactly, unlike the position on frame 191: the final step has to land on the end
    // value, with no rounding left from the steps before.
    EXPECT_EQ(node->getPositionX(), 192) << "the last frame lands exactly on the end";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(move->getTarget(), nullptr);
    move->release();
}

}  // namespace
}  // namespace fl

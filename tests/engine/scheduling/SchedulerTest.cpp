/*
 * Drives Scheduler through fixed frames and compares which callbacks ran, in what order and in
 * which frame. The first half uses a bare Scheduler: callbacks are registered under a target
 * address, timers also under a key, and they append to a log or raise a counter while update()
 * moves time on. The second half goes through the director of EngineTest, where node schedules and
 * the step that moves actions share one scheduler. Within a frame updates run by rising priority
 * and timers follow; a removal made inside a callback counts at once, an addition from the next
 * frame.
 */
#include "engine/scheduling/Scheduler.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/actions/TransformActions.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;
using test::kFrame;
using Log = std::vector<std::string>;

// A scheduler of its own: targets are just addresses.
class SchedulerTest : public ::testing::Test {
protected:
    // The counter rises before update(), so a callback that reads it sees 1 in the first frame. It
    // runs on across calls: after frames(20) and frames(50) the last frame is number 70.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            s.update(kFrame);
        }
    }
    /// A per-frame update that logs its name.
    void update(const void* target, int priority, const std::string& name) {
        // The name is copied into the lambda because the caller's string is often a temporary that
        // is gone before the first frame.
        s.scheduleUpdate(target, priority, false, [this, name](float) { log.push_back(name); });
    }

    Scheduler s;
    Log log;
    int frame = 0;
    // The values are never read; the scheduler gets the addresses as keys.
    int t[8] = {};  // distinct target addresses
};

TEST_F(SchedulerTest, UpdatesRunByPriorityLowestFirstTiesInSchedulingOrder) {
    update(&t[0], 5, "5");
    update(&t[1], -3, "-3a");
    update(&t[2], 0, "0a");
    update(&t[3], INT_MAX, "max");
    update(&t[4], 0, "0b");
    update(&t[5], -3, "-3b");
    update(&t[6], INT_MIN, "min");
    frames(2);
    // Equal priorities keep the order in which they were scheduled. INT_MIN and INT_MAX are
    // included because an ordering that subtracts priorities would overflow on them.
    const Log once = {"min", "-3a", "-3b", "0a", "0b", "5", "max"};
    Log twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log, twice);
    EXPECT_EQ(s.getUpdateCount(), 7u);
}

TEST_F(SchedulerTest, SchedulingAgainReplacesTheUpdateAndItsPriority) {
    update(&t[0], 0, "a");
    update(&t[1], 1, "b");
    update(&t[0], 2, "a2");
    // "a" moved from priority 0 to 2 and so runs behind "b" at 1; had the old entry survived, the
    // log would begin with an "a".
    frames(1);
    EXPECT_EQ(log, (Log{"b", "a2"}));
    EXPECT_EQ(s.getUpdateCount(), 2u);
    // Same priority again: still one update, the new function.
    update(&t[1], 1, "b2");
    log.clear();
    frames(1);
    EXPECT_EQ(log, (Log{"b2", "a2"}));
}

TEST_F(SchedulerTest, RemovalInsideACallbackTakesEffectAtOnce) {
    struct Case {
        const char* what;
        int victim;  // index of the target whose update is removed by "a"
        Log firstFrame, secondFrame;
    };
    // Order: a (0), b (1), c (2); "a" removes the victim in the first frame.
    const Case cases[] = {
        {"a later update", 2, {"a", "b"}, {"a", "b"}},
        {"itself", 0, {"a", "b", "c"}, {"b", "c"}},
    };
    for (const Case& c : cases) {
        // A fresh scheduler for each case, so that no schedule of the case before is left to run.
        Scheduler sched;
        Log got;
        bool done = false;
        int victim = c.victim;
        sched.scheduleUpdate(&t[0], 0, false, [&](float) {
            got.push_back("a");
            // When the victim is 0 this lambda removes itself and then still writes to done
            // through its captures, so the scheduler has to keep the function alive until it
            // returns.
            if (!done) sched.unscheduleUpdate(&t[victim]);
            done = true;
        });
        sched.scheduleUpdate(&t[1], 1, false, [&](float) { got.push_back("b"); });
        sched.scheduleUpdate(&t[2], 2, false, [&](float) { got.push_back("c"); });
        sched.update(kFrame);
        EXPECT_EQ(got, c.firstFrame) << c.what;
        got.clear();
        sched.update(kFrame);
        EXPECT_EQ(got, c.secondFrame) << c.what;
    }
}

TEST_F(SchedulerTest, TimerRemovedByAnUpdateDoesNotFireThatFrame) {
    int fired = 0;
    s.schedule(&t[1], "tick", 0, Scheduler::kForever, 0, false, [&](float) { ++fired; });
    // The timer is due in the very first frame and was scheduled first, so a count of 0 shows that
    // updates run ahead of timers.
    s.scheduleUpdate(&t[0], 0, false, [&](float) { s.unscheduleAllForTarget(&t[1]); });
    frames(3);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(s.isScheduled(&t[1], "tick"));
    EXPECT_EQ(s.getTimerCount(), 0u);
}

TEST_F(SchedulerTest, AdditionsInsideACallbackStartWithTheNextFrame) {
    bool added = false;
    s.scheduleUpdate(&t[0], 0, false, [&](float) {
        log.push_back("a@" + std::to_string(frame));
        if (added) return;
        added = true;
        // Lower priority than the running one, so it would come first next time.
        update(&t[1], -5, "early");
        s.schedule(&t[2], "timer", 0, Scheduler::kForever, 0, false,
                   [&](float) { log.push_back("timer@" + std::to_string(frame)); });
    });
    frames(2);
    // Frame 1 logs a@1 alone, although the timer with interval 0 was added during it. In frame 2
    // "early" at -5 comes before "a" at 0, and the timer comes last.
    EXPECT_EQ(log, (Log{"a@1", "early", "a@2", "timer@2"}));
}

TEST_F(SchedulerTest, ReschedulingInsideACallbackMovesTheUpdateFromTheNextFrame) {
    bool moved = false;
    update(&t[1], 1, "b");
    s.scheduleUpdate(&t[0], 0, false, [&](float) {
        log.push_back("a");
        if (moved) return;
        moved = true;
        update(&t[1], -1, "b-moved");  // b had not run yet this frame
    });
    frames(1);
    EXPECT_EQ(log, Log{"a"}) << "the replaced update does not run later in the same frame";
    log.clear();
    frames(1);
    EXPECT_EQ(log, (Log{"b-moved", "a"}));
    EXPECT_EQ(s.getUpdateCount(), 2u);
}

TEST_F(SchedulerTest, ReschedulingItselfInsideItsCallbackSkipsNoFrame) {
    int calls = 0;
    // A named std::function captured by reference, so that the callback can schedule itself again
    // while it runs. The new entry must wait for the next frame: run in the same frame it would
    // never end, and started a frame late it would give fewer than 5 calls.
    std::function<void(float)> self = [&](float) {
        ++calls;
        s.scheduleUpdate(&t[0], 0, false, self);
    };
    s.scheduleUpdate(&t[0], 0, false, self);
    frames(5);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(s.getUpdateCount(), 1u);
}

struct TimerCase {
    const char* what;
    float interval;
    // Counts the firings after the first one, so 2 gives three.
    unsigned repeat;
    // A delay takes the place of the first interval: 0.5 s with a delay of 1 s fires first at
    // frame 60, not 90. With 0 the first firing waits for one interval.
    float delay;
    int frames;
    // Frame numbers counted from 1. A number that appears twice means the timer fired twice within
    // one update() call, as an interval of half a frame requires.
    std::vector<int> fires;
};

TEST_F(SchedulerTest, TimersFireAfterTheDelayThenEveryIntervalRepeatPlusOneTimes) {
    const TimerCase cases[] = {
        {"every frame", 0, Scheduler::kForever, 0, 5, {1, 2, 3, 4, 5}},
        {"every half second", 0.5f, Scheduler::kForever, 0, 100, {30, 60, 90}},
        {"repeat 2 fires 3 times", 0.5f, 2, 0, 200, {30, 60, 90}},
        {"repeat 0 fires once", 0.1f, 0, 0, 100, {6}},
        {"after a delay", 0.5f, 2, 1.0f, 200, {60, 90, 120}},
        {"once after a delay", 0, 0, 0.25f, 100, {15}},
        {"every frame after a delay", 0, 3, 0.5f, 100, {30, 31, 32, 33}},
        // 0.11 s is 6.6 frames: the remainder carries over instead of rounding up each time.
        {"off the frame grid", 0.11f, 4, 0, 100, {7, 14, 20, 27, 33}},
        {"twice per frame", 1.0f / 120, 5, 0, 10, {1, 1, 2, 2, 3, 3}},
    };
    // In the case off the frame grid the firings are due at 6.6, 13.2, 19.8, 26.4 and 33 frames,
    // and each lands on the first frame that reaches its time: 7, 14, 20, 27 and 33.
    for (const TimerCase& c : cases) {
        Scheduler sched;
        std::vector<int> fires;
        // Declared outside the loop because the callback reads it by reference to learn the
        // current frame.
        int f = 0;
        sched.schedule(&t[0], "k", c.interval, c.repeat, c.delay, false, [&](float) { fires.push_back(f); });
        for (f = 1; f <= c.frames; ++f) sched.update(kFrame);
        EXPECT_EQ(fires, c.fires) << c.what;
        // The cases with a limited repeat all get enough frames to finish, so afterwards just the
        // endless timers may still be scheduled.
        bool forever = c.repeat == Scheduler::kForever;
        EXPECT_EQ(sched.isScheduled(&t[0], "k"), forever) << c.what << ": a finished timer is gone";
    }
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyChangesTheIntervalAndKeepsElapsedTime) {
    std::vector<int> fires;
    auto fn = [&](float) { fires.push_back(frame); };
    s.schedule(&t[0], "k", 1.0f, Scheduler::kForever, 0, false, fn);
    frames(20);
    // Twenty frames have passed and the new interval is 30, so the timer fires at 30 and then at
    // 60. Had the elapsed time been reset, the first firing would come at 50.
    s.schedule(&t[0], "k", 0.5f, Scheduler::kForever, 0, false, fn);
    frames(50);
    EXPECT_EQ(fires, (std::vector<int>{30, 60}));
    EXPECT_EQ(s.getTimerCount(), 1u);
}

TEST_F(SchedulerTest, PausedTargetKeepsItsSchedulesAndItsTimeStandsStill) {
    std::vector<int> fires;
    int updates = 0, others = 0;
    s.schedule(&t[0], "k", 0.5f, Scheduler::kForever, 0, false, [&](float) { fires.push_back(frame); });
    s.scheduleUpdate(&t[0], 0, false, [&](float) { ++updates; });
    s.scheduleUpdate(&t[1], 0, false, [&](float) { ++others; });
    frames(15);
    s.pauseTarget(&t[0]);
    EXPECT_TRUE(s.isTargetPaused(&t[0]));
    frames(100);
    EXPECT_TRUE(fires.empty());
    EXPECT_EQ(updates, 15);
    EXPECT_EQ(others, 115);
    s.resumeTarget(&t[0]);
    frames(15);
    // Fifteen frames before the pause and fifteen after it make up the half second. The frame
    // counter ran on through the 100 paused frames, hence 15 + 100 + 15 = 130.
    EXPECT_EQ(fires, std::vector<int>{130});
    EXPECT_EQ(updates, 30);
}

TEST_F(SchedulerTest, ScheduledPausedStartsOnlyWhenResumed) {
    int calls = 0;
    // The third argument registers the update as paused. Frames missed while paused are not made
    // up, so the count ends at 3 and not 6.
    s.scheduleUpdate(&t[0], 0, true, [&](float) { ++calls; });
    frames(3);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&t[0]);
    frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, UnscheduleOneOrAllForATarget) {
    int a = 0, b = 0, c = 0, other = 0;
    s.schedule(&t[0], "a", 0, Scheduler::kForever, 0, false, [&](float) { ++a; });
    s.schedule(&t[0], "b", 0, Scheduler::kForever, 0, false, [&](float) { ++b; });
    s.scheduleUpdate(&t[0], 0, false, [&](float) { ++c; });
    s.schedule(&t[1], "a", 0, Scheduler::kForever, 0, false, [&](float) { ++other; });
    frames(1);
    s.unschedule(&t[0], "a");
    EXPECT_FALSE(s.isScheduled(&t[0], "a"));
    EXPECT_TRUE(s.isScheduled(&t[1], "a")) << "keys belong to their target";
    frames(1);
    s.unscheduleAllForTarget(&t[0]);
    EXPECT_FALSE(s.isUpdateScheduled(&t[0]));
    frames(1);
    // "a" ran in the first frame only, "b" and the update in two, and the other target in all
    // three.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(other, 3);
    s.unscheduleAll();
    EXPECT_EQ(s.getTimerCount() + s.getUpdateCount(), 0u);
}

TEST_F(SchedulerTest, ATimerThatUnschedulesItsWholeTargetStopsTheRest) {
    int later = 0;
    // Both timers are due in the same frame. The first drops the whole target, itself included,
    // and the second must then be skipped even though that frame is still being worked through.
    s.schedule(&t[0], "first", 0, Scheduler::kForever, 0, false, [&](float) { s.unscheduleAllForTarget(&t[0]); });
    s.schedule(&t[0], "second", 0, Scheduler::kForever, 0, false, [&](float) { ++later; });
    frames(3);
    EXPECT_EQ(later, 0);
}

// --- through the director ----------------------------------------------------------------------

class DirectorSchedulingTest : public EngineTest {};

// Notes its X position at each update, which tells a test both how many updates ran and how far an
// action had moved the node by then.
class Recorder : public Node {
public:
    static Recorder* create() { return createAutoreleased<Recorder>(); }
    void update(float) override { seen.push_back(getPositionX()); }
    std::vector<float> seen;
};

TEST_F(DirectorSchedulingTest, ActionsStepBeforeEveryGameUpdate) {
    Scene* scene = runScene();
    auto* r = Recorder::create();
    scene->addChild(r);
    // This leaves just INT_MIN ahead of the node. The move covers 60 units in 60 frames, so an
    // update that runs after the action step reads 1 in the first frame rather than 0.
    r->scheduleUpdateWithPriority(INT_MIN + 1);
    r->runAction(MoveBy::create(1, Vec2(60, 0)));
    step(3);
    ASSERT_EQ(r->seen.size(), 3u);
    EXPECT_NEAR(r->seen[0], 1, 1e-4) << "the update sees this frame's move";
    EXPECT_NEAR(r->seen[2], 3, 1e-4);
}

TEST_F(DirectorSchedulingTest, NodeUpdatesFollowTheirPriority) {
    Scene* scene = runScene();
    auto* late = test::LoggingNode::create("late", &log);
    auto* dflt = test::LoggingNode::create("default", &log);
    auto* early = test::LoggingNode::create("early", &log);
    // The nodes are added in the reverse of the expected order, so running them in child order
    // would fail the test.
    scene->addChild(late);
    scene->addChild(dflt);
    scene->addChild(early);
    late->scheduleUpdateWithPriority(1);
    dflt->scheduleUpdate();
    early->scheduleUpdateWithPriority(-1);
    log.clear();
    step();
    EXPECT_EQ(log, (Log{"update early", "update default", "update late"}));
}

TEST_F(DirectorSchedulingTest, PausedDirectorRunsNoUpdatesAndNoActions) {
    Scene* scene = runScene();
    auto* r = Recorder::create();
    scene->addChild(r);
    r->scheduleUpdate();
    r->runAction(MoveBy::create(1, Vec2(60, 0)));
    int ticks = 0;
    // A quarter second is 15 frames: ten before the pause give no tick, the 100 paused ones add
    // nothing, and the five after it complete the first tick.
    r->schedule([&](float) { ++ticks; }, "tick", 0.25f);
    step(10);
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    uint64_t frames = director()->getTotalFrames();
    step(100);
    EXPECT_EQ(director()->getTotalFrames(), frames + 100) << "frames still run";
    EXPECT_EQ(r->seen.size(), 10u);
    EXPECT_NEAR(r->getPositionX(), 10, 1e-4);
    EXPECT_EQ(ticks, 0);
    director()->resume();
    step(5);
    EXPECT_EQ(r->seen.size(), 15u);
    EXPECT_NEAR(r->getPositionX(), 15, 1e-4);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorSchedulingTest, PausingANodeStopsOnlyThatNode) {
    Scene* scene = runScene();
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Node* child = addNode(a);
    int na = 0, nb = 0, nc = 0;
    a->schedule([&](float) { ++na; }, "u");
    b->schedule([&](float) { ++nb; }, "u");
    child->schedule([&](float) { ++nc; }, "u");
    a->runAction(MoveBy::create(1, Vec2(60, 0)));
    // Pausing holds the node's schedule and its action alike. Neither catches up on resume, so
    // after 20 frames the node stands at 10, not 20.
    a->pause();
    step(10);
    EXPECT_EQ(na, 0);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(nb, 10);
    EXPECT_EQ(nc, 10) << "children are not paused with their parent";
    a->resume();
    step(10);
    EXPECT_EQ(na, 10);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-4);
}

// Clearing every game schedule must leave the engine's own action step running.
TEST_F(DirectorSchedulingTest, UnscheduleAllKeepsTheActionStep) {
    Scene* scene = runScene();
    Node* n = addNode(scene);
    int updates = 0;
    n->schedule([&](float) { ++updates; }, "u");
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    step(10);
    director()->getScheduler()->unscheduleAll();
    EXPECT_FALSE(n->isScheduled("u"));
    step(10);
    EXPECT_EQ(updates, 10);
    EXPECT_NEAR(n->getPositionX(), 20, 1e-4) << "actions still step";
    // A second scene shows that the action step also outlives a scene change. The move of 30 units
    // in half a second is complete after 30 frames.
    director()->replaceScene(Scene::create());
    step();
    Node* later = addNode(director()->getRunningScene());
    later->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(30);
    EXPECT_NEAR(later->getPositionX(), 30, 1e-4);
}

// A node freed while scheduled must never be called again.
TEST_F(DirectorSchedulingTest, FreedNodeIsNeverCalledAgain) {
    Scene* scene = runScene();
    auto* r = Recorder::create();
    scene->addChild(r);
    r->scheduleUpdate();
    // The lambda holds a raw pointer, so a call made after the node is freed would write into dead
    // memory.
    r->schedule([r](float) { r->seen.push_back(-1); }, "timer");
    step(2);
    r->removeFromParentAndCleanup(false);  // keeps its schedules, but nobody owns it any more
    step(3);
    // By now r may no longer be touched, so the result is read from the scheduler's counts instead
    // of from the node.
    EXPECT_EQ(director()->getScheduler()->getUpdateCount(), 1u) << "only the action step is left";
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
}

}  // namespace
}  // namespace fl

/*
 * Checks how the director orders the work of a frame and what survives a scene change, a stop or a
 * shutdown. A scene change is a request that takes effect at the start of the next frame, before
 * that frame's updates; queued work from other threads also waits for a frame. The tests therefore
 * make a request, check that nothing has happened yet, call step and compare the log or counters.
 * LoggingNode children write their enter and exit events into the fixture's log, which shows the
 * order. Two tests destroy the director themselves to look at ownership and reset.
 */
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scheduling/Scheduler.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;
using test::LoggingNode;
using Log = std::vector<std::string>;

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, FirstSceneEntersAtTheStartOfTheNextFrame) {
    Scene* scene = Scene::create();
    scene->addChild(LoggingNode::create("child", &log));
    director()->runWithScene(scene);
    // Asking for the first scene enters nothing by itself; code that needs a running scene must
    // let a frame pass first.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(scene->isRunning());
    step();
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
    EXPECT_EQ(log, Log{"enter child"});
    step(5);
    EXPECT_EQ(log.size(), 1u) << "entered once";
}

TEST_F(DirectorTest, ReplaceSceneSwitchesNextFrameOldExitsBeforeNewEnters) {
    // The handle keeps the old scene alive after the switch, so the test can still ask it whether
    // it is running.
    RefPtr<Scene> first(Scene::create());
    first->addChild(LoggingNode::create("old", &log));
    director()->runWithScene(first.get());
    step();
    int oldUpdates = 0, newUpdates = 0;
    // Scheduled after the first frame and before the switch. Were updates to run before the scene
    // change, this counter would reach 1.
    first->schedule([&](float) { ++oldUpdates; }, "u");

    auto* second = Scene::create();
    second->addChild(LoggingNode::create("new", &log));
    second->schedule([&](float) { ++newUpdates; }, "u");
    log.clear();
    director()->replaceScene(second);
    EXPECT_EQ(director()->getRunningScene(), first.get()) << "nothing changes before the next frame";
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_EQ(log, (Log{"exit old", "enter new"}));
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(oldUpdates, 0) << "the old scene's schedules are cleaned up before the frame's updates";
    EXPECT_EQ(newUpdates, 1) << "the new scene updates in the frame it entered";
}

// The old scene's handlers call replaceScene and then keep using their scene
// and nodes; nothing may be freed under them.
class ReplacingScene : public Scene {
public:
    // The child pointer is plain and stays valid because addChild makes the scene its owner.
    static ReplacingScene* create(Log* log) {
        auto* s = createAutoreleased<ReplacingScene>();
        s->_log = log;
        s->_child = Node::create();
        s->addChild(s->_child);
        return s;
    }
    void update(float) override {
        Director::getInstance()->replaceScene(Scene::create());
        // Reading the child after the request is the point: a director that switched scenes inside
        // replaceScene could have freed it already.
        _log->push_back("update after replace sees " + std::to_string(_child->getReferenceCount()) + " ref");
    }
    void onExit() override {
        // The base call comes first, so the child has already left the stage when its running flag
        // is logged as 0.
        Scene::onExit();
        _child->setPosition(1, 2);  // the child is still there while its scene exits
        _log->push_back("exit, child running=" + std::to_string(_child->isRunning()));
    }
    ~ReplacingScene() override { _log->push_back("freed"); }

private:
    Log* _log = nullptr;
    Node* _child = nullptr;
};

TEST_F(DirectorTest, OldSceneStaysAliveUntilItsHandlersReturn) {
    auto* scene = ReplacingScene::create(&log);
    director()->runWithScene(scene);
    step();
    // Updates start after the first frame on purpose. In that frame the pool still holds its
    // reference to the child, and the update would see 2 references, not 1.
    scene->scheduleUpdate();
    auto* listener = SingleTouchListener::create();
    listener->onTouchBegan = [this, scene](Touch*) {
        // A second request before the next frame. The old scene must still exit and be freed just
        // once.
        director()->replaceScene(Scene::create());
        log.push_back("touch handler still has children: " + std::to_string(scene->getChildrenCount()));
        return true;
    };
    director()->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, scene);
    log.clear();
    step();  // the update asks for a new scene
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 0, Vec2(5, 5));
    EXPECT_EQ(log, (Log{"update after replace sees 1 ref", "touch handler still has children: 1"}));
    log.clear();
    // The switch happens in this frame: the old scene exits with its child intact and is then
    // freed, as no one else holds it.
    step();
    EXPECT_EQ(log, (Log{"exit, child running=0", "freed"}));
}

TEST_F(DirectorTest, ReplacingWithTheRunningSceneChangesNothing) {
    Scene* scene = Scene::create();
    scene->addChild(LoggingNode::create("n", &log));
    director()->runWithScene(scene);
    step();
    director()->replaceScene(scene);
    step();
    // No "exit n" and no second "enter n": the request for the scene already on stage is dropped,
    // not carried out as a restart.
    EXPECT_EQ(log, Log{"enter n"});
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrameAtAll) {
    Scene* scene = runScene();
    Node* n = addNode(scene);
    int updates = 0, queued = 0;
    n->schedule([&](float) { ++updates; }, "u");
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    step(2);
    uint64_t frames = director()->getTotalFrames();
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    director()->performInMainThread([&] { ++queued; });
    auto* next = Scene::create();
    director()->replaceScene(next);
    // Counted after the next scene is made, so the one extra node expected below is the unowned
    // node of the following line.
    size_t live = Node::getLiveCount();
    Node::create();  // would be freed by a frame's end
    step(50);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(updates, 2);
    // Two frames ran before the stop. At 60 units a second, 2 units mean each frame advanced 1/60
    // second; the fifty later steps add nothing.
    EXPECT_NEAR(n->getPositionX(), 2, 1e-4);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(Node::getLiveCount(), live + 1);
    director()->startAnimation();
    // One frame catches up on what had waited: the queued work runs and the pending scene takes
    // the stage.
    step();
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(DirectorTest, PausedDirectorStillDrawsAndDispatchesTouches) {
    Scene* scene = runScene();
    int draws = 0, touches = 0;
    // Called once per frame, so three steps while paused give three draws.
    director()->setDrawHandler([&](Scene* s) {
        EXPECT_EQ(s, scene);
        ++draws;
    });
    auto* l = SingleTouchListener::create();
    l->onTouchBegan = [&](Touch*) {
        ++touches;
        return false;
    };
    director()->getEventDispatcher()->addListenerWithFixedPriority(l, 1);
    director()->pause();
    step(3);
    director()->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 0, Vec2(1, 1));
    EXPECT_EQ(draws, 3);
    EXPECT_EQ(touches, 1);
    // Drawing has its own switch, apart from pause: the next two frames leave the count at 3.
    director()->setDrawEnabled(false);
    step(2);
    EXPECT_EQ(draws, 3);
}

TEST_F(DirectorTest, WindowSizeAndVisibleAreaComeFromTheView) {
    EXPECT_EQ(director()->getWinSize(), Size(960, 640));
    EXPECT_EQ(director()->getVisibleSize(), Size(960, 640));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
    // A new scene takes its size from the window at the time it is created.
    EXPECT_EQ(Scene::create()->getContentSize(), Size(960, 640));
    director()->getView()->setFrameSize(Size(480, 320));
    EXPECT_EQ(director()->getWinSize(), Size(480, 320));
    // Without a view the window size falls back to zero and the call does not fail.
    director()->setView(nullptr);
    EXPECT_EQ(director()->getWinSize(), Size(0, 0));
}

TEST_F(DirectorTest, PurgeCallsEveryHandlerInOrder) {
    Log calls;
    director()->addPurgeHandler([&] { calls.push_back("textures"); });
    director()->addPurgeHandler([&] {
        calls.push_back("sounds");
        // A handler registering another must not disturb the purge in progress.
        for (int i = 0; i < 20; ++i) director()->addPurgeHandler([&] { calls.push_back("late"); });
    });
    director()->purgeCachedData();
    EXPECT_EQ(calls, (Log{"textures", "sounds"})) << "handlers added during a purge join the next one";
    calls.clear();
    director()->purgeCachedData();
    // The second purge runs the two first handlers and the twenty added during the first purge.
    // The twenty it adds in turn wait for a third.
    EXPECT_EQ(calls.size(), 2u + 20u);
}

TEST_F(DirectorTest, WorkFromOtherThreadsRunsAtTheStartOfTheNextFrameInOrder) {
    Scene* scene = runScene();
    Log order;
    scene->schedule([&](float) { order.push_back("update"); }, "u");
    constexpr int kThreads = 4, kEach = 200;
    // One list per thread. The worker threads just queue the lambdas, and step later runs them on
    // the test's thread, so these lists need no lock; the director's queue is what the threads
    // share.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                director()->performInMainThread([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // All threads must finish queueing before the frame, or the full counts below could not be
    // expected.
    for (auto& th : threads) th.join();
    director()->performInMainThread([&] {
        order.push_back("work");
        // Work queued by running work waits for the following frame, so work that queues itself
        // again cannot hold a frame up forever.
        director()->performInMainThread([&] { order.push_back("queued by work"); });
    });
    for (const auto& s : seen) EXPECT_TRUE(s.empty()) << "nothing runs before the frame";
    step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        // The order is promised within one thread; how the four threads interleave is not checked.
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i) << "thread " << t;
    }
    step();
    EXPECT_EQ(order, (Log{"work", "update", "queued by work", "update"}));
}

// Off-scene nodes owned only by callbacks (a pool of paused bullets, say) are
// freed while the director shuts down; their remaining actions must not be
// stopped on freed memory. Blink touches its node when it stops.
TEST_F(DirectorTest, ShutdownWhileCallbacksOwnNodesWithActionsIsSafe) {
    // The callback captures its own node, which makes a ring: node, action, callback, node.
    // Shutdown breaks it by stopping the actions, and doing so frees nodes whose own actions are
    // still to be stopped.
    runScene();
    RefPtr<Node> byListener(Node::create());
    RefPtr<Node> holder(Node::create());
    RefPtr<Node> byAction(Node::create());
    // The holder's action keeps itself and the other node alive; it starts first,
    // so it is stopped first.
    holder->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(1), CallFunc::create([holder, byAction] { byAction->setTag(1); })})));
    byAction->runAction(Blink::create(1, 3));
    byListener->runAction(Blink::create(1, 3));
    auto* l = KeyboardListener::create();
    // Here the owner is an event listener, so this node goes when the dispatcher lets go of its
    // listeners and not when actions stop.
    l->onKeyPressed = [byListener](KeyCode) { byListener->setTag(2); };
    director()->getEventDispatcher()->addListenerWithFixedPriority(l, 1);
    step();
    size_t live = Node::getLiveCount();
    // From here no handle of the test is left, and nothing below may use the three nodes.
    byListener = RefPtr<Node>();
    holder = RefPtr<Node>();
    byAction = RefPtr<Node>();
    EXPECT_EQ(Node::getLiveCount(), live) << "the callbacks own them now";
    Director::destroyInstance();
    EXPECT_EQ(Node::getLiveCount(), live - 4) << "the scene and the three nodes are gone";
}

TEST_F(DirectorTest, FramesAreCountedAndDestroyResetsEverything) {
    Scene* scene = runScene();
    Node* n = addNode(scene);
    n->schedule([](float) {}, "u");
    step(4);
    // Running the scene took one frame and step added four.
    EXPECT_EQ(director()->getTotalFrames(), 5u);
    Scheduler* before = director()->getScheduler();
    EXPECT_EQ(before->getTimerCount(), 1u);
    Director::destroyInstance();
    // peekInstance reports the absence without making a director, whereas getInstance below
    // creates a fresh one. The old scheduler pointer must not be used after this point.
    EXPECT_EQ(Director::peekInstance(), nullptr);
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getScheduler()->getTimerCount(), 0u);
    EXPECT_FALSE(fresh->isPaused());
}

}  // namespace
}  // namespace fl

/*
 * Checks the node tree from several sides: child order and lookup, transforms, inherited opacity
 * and colour, enter and exit hooks, schedules and actions. The shared fixture supplies the running
 * scene, the log and step(), which advances the engine by whole frames. Many tests depend on the
 * frame boundary: a removed node stays readable until the frame ends and is freed then unless
 * something holds it. For that reason a node that must outlive a step while detached is kept in a
 * RefPtr or retained. The timing tests count in frames, sixty to the second.
 */
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/scheduling/Scheduler.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

using test::EngineTest;
using test::kFrame;
using test::LoggingNode;
using Log = std::vector<std::string>;

class NodeTest : public EngineTest {};

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->getName());
    return out;
}

// The node comes from create() and is owned only by the pool, so it has to be added to a parent
// before the next frame ends.
Node* named(const char* name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// --- tree -----------------------------------------------------------------------

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    Node* root = Node::create();
    root->addChild(named("a"), 2);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 0);
    root->addChild(named("d"), 0);
    root->addChild(named("e"), -1);
    root->addChild(named("f"), 2);
    EXPECT_EQ(namesOf(root->getChildren()), (std::vector<std::string>{"b", "e", "c", "d", "a", "f"}));

    // A new z moves the child among its new peers.
    root->getChildByName("f")->setLocalZOrder(-5);
    // Moving to z 0 puts "b" behind "c" and "d", which were there before it: a changed z counts as
    // a new arrival, and the old place is not remembered.
    root->getChildByName("b")->setLocalZOrder(0);
    EXPECT_EQ(namesOf(root->getChildren()), (std::vector<std::string>{"f", "e", "c", "d", "b", "a"}));
    EXPECT_EQ(root->getChildByName("f")->getLocalZOrder(), -5);
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndName) {
    Node* root = Node::create();
    Node* late = named("late");
    Node* early = named("early");
    // Both children get tag 7. The one added first has the higher z, so the test can tell drawing
    // order from order of arrival.
    root->addChild(late, 5, 7);
    root->addChild(early, 1, 7);
    Node* other = named("other");
    other->setTag(3);
    root->addChild(other);
    EXPECT_EQ(other->getTag(), 3);  // addChild without a tag keeps the child's own
    EXPECT_EQ(root->getChildByTag(7), early) << "first in drawing order";
    EXPECT_EQ(root->getChildByTag(3), other);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    EXPECT_EQ(root->getChildByName("late"), late);
    EXPECT_EQ(root->getChildByName("nobody"), nullptr);
    // Only the first match is removed, which is why the same tag now finds the other child.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), late);
    EXPECT_EQ(early->getParent(), nullptr);
}

TEST_F(NodeTest, RemoveAllChildrenDetachesExitsAndFreesThem) {
    Scene* scene = runScene();
    Node* parent = addNode(scene);
    parent->addChild(LoggingNode::create("x", &log));
    parent->addChild(LoggingNode::create("y", &log));
    Node* x = parent->getChildByName("x");
    log.clear();
    // Counted before the removal, so that the difference at the end is exactly the two children.
    size_t live = Node::getLiveCount();
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(x->getParent(), nullptr);
    EXPECT_FALSE(x->isRunning());
    EXPECT_EQ(log.size(), 2u);
    // The children are still alive up to here, which is what lets the lines above read "x" after
    // its removal. The end of the frame frees them.
    step();
    EXPECT_EQ(Node::getLiveCount(), live - 2);
}

TEST_F(NodeTest, UserDataAndUserObjectTravelWithTheNode) {
    // User data is a bare pointer that the node hands back as it got it; the caller keeps the
    // value alive. A user object, below, is held by reference count.
    int payload = 42;
    Node* n = Node::create();
    n->setUserData(&payload);
    EXPECT_EQ(n->getUserData(), &payload);
    Node* companion = Node::create();
    n->setUserObject(companion);
    EXPECT_EQ(n->getUserObject(), companion);
    EXPECT_EQ(companion->getReferenceCount(), 2u);  // pooled + held
    // Without this the step below would drop the pool's reference, the only one, and free the node
    // together with its companion.
    n->retain();
    step();
    EXPECT_EQ(companion->getReferenceCount(), 1u);
    size_t live = Node::getLiveCount();
    // The last reference goes here, so both nodes are freed at once with no frame in between.
    n->release();
    EXPECT_EQ(Node::getLiveCount(), live - 2) << "the companion goes with the node";
}

// Removing without clean-up pauses the node; adding it again resumes its actions
// and schedules where they were. With clean-up they are gone for good.
TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReaddingResumes) {
    Scene* scene = runScene();
    // The RefPtr keeps the node alive while it is off the scene for 100 frames.
    RefPtr<Node> n(addNode(scene));
    int updates = 0, ticks = 0;
    n->schedule([&](float) { ++updates; }, "every frame");
    n->schedule([&](float) { ++ticks; }, "tick", 0.5f);
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Ten frames are a sixth of a second, so a move of 60 units per second has covered 10 units,
    // and the half-second timer is not due yet.
    step(10);
    ASSERT_EQ(updates, 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);

    n->removeFromParentAndCleanup(false);
    step(100);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    // The action is paused, not stopped, so it is still counted while the node is away.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    scene->addChild(n.get());
    // Only the frames spent on the scene add up: 10 + 20 = 30, which is half a second. So the move
    // is at 30 units and the timer fires for the first time.
    step(20);
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(ticks, 1) << "the half-second timer had run 10 frames before and 20 after";
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndSchedulesForGood) {
    Scene* scene = runScene();
    RefPtr<Node> n(addNode(scene));
    Node* child = addNode(n.get());
    int updates = 0, childUpdates = 0;
    n->schedule([&](float) { ++updates; }, "u");
    child->schedule([&](float) { ++childUpdates; }, "u");
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    step(10);
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("u"));
    EXPECT_FALSE(child->isScheduled("u")) << "clean-up reaches the whole subtree";
    // Putting the node back shows that the work is gone and not merely paused: ten more frames
    // leave the counts and the position where they were.
    scene->addChild(n.get());
    step(10);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(childUpdates, 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
}

// --- geometry -------------------------------------------------------------------

void expectNear(const Vec2& got, const Vec2& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// Compares with a small tolerance, because rotated boxes are worked out in floating point and
// seldom land on whole numbers.
void expectRectNear(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3) << what;
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorPositionScaleAndRotation) {
    struct Case {
        const char* what;
        Vec2 anchor;
        // When false, the node's corner and not its anchor is placed at the position, while scale
        // and rotation still use the anchor.
        bool anchorMoves;
        float sx, sy, rotation;
        Rect box;
    };
    // A 100 x 50 node placed at (200, 100).
    const Case cases[] = {
        {"corner anchor", {0, 0}, true, 1, 1, 0, {200, 100, 100, 50}},
        {"centre anchor", {0.5f, 0.5f}, true, 1, 1, 0, {150, 75, 100, 50}},
        {"top-right anchor", {1, 1}, true, 1, 1, 0, {100, 50, 100, 50}},
        {"anchor ignored for placement", {0.5f, 0.5f}, false, 1, 1, 0, {200, 100, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, true, 2, 0.5f, 0, {100, 87.5f, 200, 25}},
        {"negative x scale mirrors", {0, 0}, true, -1, 1, 0, {100, 100, 100, 50}},
        // Clockwise: the +x edge points down after a quarter turn about the corner.
        {"quarter turn clockwise", {0, 0}, true, 1, 1, 90, {200, 0, 50, 100}},
        {"half turn about the centre", {0.5f, 0.5f}, true, 1, 1, 180, {150, 75, 100, 50}},
    };
    // For the scaled case the size becomes 200 x 25 about the centre (200, 100), so the corner is
    // at 200 - 100 = 100 and 100 - 12.5 = 87.5. In the quarter turn the 100-long side runs down
    // from y 100 to 0, and the 50-long side runs right from x 200 to 250.
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(100, 50));
        n->setPosition(200, 100);
        n->setAnchorPoint(c.anchor);
        n->setAnchorAffectsPosition(c.anchorMoves);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRectNear(n->getBoundingBox(), c.box, c.what);
    }
}

TEST_F(NodeTest, ScenesAndLayersFillTheWindowPlacedByTheirCorner) {
    // The casts give the braced list a single element type, which it needs before the loop can
    // walk it.
    for (Node* n : {static_cast<Node*>(Scene::create()), static_cast<Node*>(Layer::create())}) {
        EXPECT_EQ(n->getBoundingBox(), Rect(0, 0, 960, 640));
        // Halving about the corner leaves the box at (0, 0); about the centre it would start at
        // (240, 160).
        n->setScale(0.5f);
        EXPECT_EQ(n->getBoundingBox(), Rect(0, 0, 480, 320)) << "scaled about the corner, not the centre";
    }
}

TEST_F(NodeTest, ChangingAPropertyAfterReadingTheTransformTakesEffect) {
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    // Reading the box after each setter matters: any transform kept from that read has to be
    // thrown away by the next setter, or the old box would come back.
    EXPECT_EQ(n->getBoundingBox(), Rect(0, 0, 10, 10));
    n->setPosition(5, 5);
    EXPECT_EQ(n->getBoundingBox(), Rect(5, 5, 10, 10));
    n->setScaleX(3);
    EXPECT_EQ(n->getBoundingBox(), Rect(5, 5, 30, 10));
    // The right edge is now at x 5 and the scaled width is 10 x 3 = 30, so the box starts at 5 -
    // 30 = -25.
    n->setAnchorPoint(Vec2(1, 0));
    EXPECT_EQ(n->getBoundingBox(), Rect(-25, 5, 30, 10));
    // The anchor is a fraction of the size, so a wider node shifts too: 20 x 3 = 60 and 5 - 60 =
    // -55.
    n->setContentSize(Size(20, 10));
    EXPECT_EQ(n->getBoundingBox(), Rect(-55, 5, 60, 10));
}

TEST_F(NodeTest, WorldConversionMatchesHandComputedPoints) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);
    // In the parent, (10, 0) turns clockwise to (0, -10) in the world.
    expectNear(parent->convertToWorldSpace(Vec2(10, 0)), Vec2(100, 90), "parent point");
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 90), "child origin");
    // The child's +x unit, doubled and turned, points down.
    expectNear(child->convertToWorldSpace(Vec2(1, 0)), Vec2(100, 88), "child unit x");
    // A clockwise quarter turn takes (x, y) to (y, -x). The child's (0, 1) doubles to (0, 2) and
    // turns to (2, 0), which is added to the child's origin at (100, 90).
    expectNear(child->convertToWorldSpace(Vec2(0, 1)), Vec2(102, 90), "child unit y");
    expectNear(child->convertToNodeSpace(Vec2(100, 88)), Vec2(1, 0), "back to the child");

    // The anchor needs a size to have any effect: half of 4 x 4 puts it at (2, 2) inside the
    // child. The anchor-relative calls measure from that point, so their (0, 0) is the child's
    // position in its parent.
    child->setContentSize(Size(4, 4));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(100, 90), "the anchor sits on the position");
    expectNear(child->convertToNodeSpaceAR(Vec2(100, 90)), Vec2(0, 0), "anchor-relative back");
}

TEST_F(NodeTest, WorldToNodeRoundTripsThroughARotatedScaledAnchoredChain) {
    Node* a = Node::create();
    a->setContentSize(Size(300, 200));
    a->setAnchorPoint(Vec2(0.5f, 0.5f));
    a->setPosition(480, 320);
    a->setRotation(30);
    a->setScale(1.5f);
    Node* b = Node::create();
    b->setContentSize(Size(80, 40));
    b->setAnchorPoint(Vec2(0.2f, 0.8f));
    b->setPosition(40, -25);
    b->setRotation(-70);
    // Uneven and, further down, negative scales are mixed with rotation because an inverse that
    // undoes the steps in the wrong order can still pass when the scale is uniform.
    b->setScale(0.5f, 2.0f);
    a->addChild(b);
    Node* c = Node::create();
    c->setContentSize(Size(10, 10));
    c->setAnchorPoint(Vec2(1, 0));
    c->setAnchorAffectsPosition(false);
    c->setPosition(7, 3);
    c->setRotation(200);
    c->setScale(-1.25f, 0.75f);
    b->addChild(c);

    for (Vec2 world : {Vec2(0, 0), Vec2(480, 320), Vec2(-37.5f, 911), Vec2(1000, -250)}) {
        // Checking all three nodes shows at which depth a wrong inverse first appears, as each one
        // adds its own transform to the chain above it.
        for (Node* n : {a, b, c}) {
            expectNear(n->convertToWorldSpace(n->convertToNodeSpace(world)), world, "world -> node -> world");
        }
    }
    // Composition: c's world transform is its own then b's then a's.
    Vec2 local(3, 4);
    // The innermost transform is applied first. "a" has no parent, so the space its transform
    // leads to is the world.
    Vec2 viaParents = a->getNodeToParentTransform().apply(
        b->getNodeToParentTransform().apply(c->getNodeToParentTransform().apply(local)));
    expectNear(c->convertToWorldSpace(local), viaParents, "chain composition");
    // The parent's point where b is placed is b's anchor.
    expectNear(b->convertToWorldSpace(b->getAnchorPointInPoints()), a->convertToWorldSpace(b->getPosition()),
               "anchor lands on the position");
}

// --- appearance -------------------------------------------------------------------

TEST_F(NodeTest, VisibilityOfAnAncestorHidesTheSubtree) {
    Node* root = Node::create();
    Node* mid = addNode(root);
    Node* leaf = addNode(mid);
    EXPECT_TRUE(leaf->isVisibleInTree());
    mid->setVisible(false);
    // Hiding a parent leaves the child's own flag alone, so showing the parent again brings the
    // leaf back without touching it.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
    std::vector<Node*> drawn;
    root->visitInDrawOrder([&](Node* n) { drawn.push_back(n); });
    // The walk stops at the hidden node, so neither it nor the leaf below it is visited.
    EXPECT_EQ(drawn, std::vector<Node*>{root});
    mid->setVisible(true);
    EXPECT_TRUE(leaf->isVisibleInTree());
}

TEST_F(NodeTest, DrawOrderPutsNegativeChildrenBehindTheParent) {
    Node* root = named("root");
    root->addChild(named("front"), 1);
    root->addChild(named("back"), -1);
    Node* mid = named("mid");
    root->addChild(mid, 0);
    mid->addChild(named("mid-back"), -3);
    mid->addChild(named("mid-front"), 0);
    std::vector<std::string> order;
    // The rule applies at each level by itself: "mid-back" has the lowest z of all, yet comes
    // after "root", since it only goes behind its own parent.
    root->visitInDrawOrder([&](Node* n) { order.push_back(n->getName()); });
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "mid-back", "mid", "mid-front", "front"}));
}

TEST_F(NodeTest, OpacityCascadesMultiplyingDownTheTree) {
    Node* root = Node::create();
    Node* mid = addNode(root);
    Node* leaf = addNode(mid);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    mid->setOpacity(128);
    EXPECT_EQ(mid->getOpacity(), 128);
    // Opacities multiply as parts of 255: 128 x 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    // A child added later picks up what is displayed above it.
    Node* late = Node::create();
    late->setOpacity(255);
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);

    // The switch governs what a node hands down, not what it receives. So "mid" keeps showing 64
    // while the leaf falls back to its own 255.
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64) << "mid still receives from root";
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    root->setOpacity(0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
}

TEST_F(NodeTest, ColourCascadesMultiplyingEachChannel) {
    Node* root = Node::create();
    Node* leaf = addNode(root);
    root->setColor(Color3B(255, 128, 0));
    leaf->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(leaf->getColor(), Color3B(128, 255, 255));
    // Each channel is multiplied by itself: red is 255 x 128 / 255 = 128, green 128 x 255 / 255 =
    // 128, and blue 0 x 255 / 255 = 0.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 128, 0));
    root->setCascadeColorEnabled(false);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, ADetachedChildStopsShowingItsOldParentsTint) {
    Node* root = Node::create();
    root->setOpacity(100);
    root->setColor(Color3B(0, 0, 255));
    // Held here because the root is the only other lasting owner and gives the leaf up below.
    RefPtr<Node> leaf(addNode(root));
    leaf->setOpacity(200);
    // The whole-number result is 78, since the fraction is cut off. It shows that the root's
    // opacity had really reached the leaf before the removal.
    ASSERT_EQ(leaf->getDisplayedOpacity(), 200 * 100 / 255);
    root->removeChild(leaf.get());
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::white());
}

// --- life cycle ---------------------------------------------------------------------

TEST_F(NodeTest, EnterAndExitWalkTheTreeParentFirstInDrawingOrder) {
    Scene* scene = Scene::create();
    LoggingNode* a = LoggingNode::create("a", &log);
    // "a" is added before "b" but has the higher z, and "a2" before "a1" likewise, so a walk in
    // order of arrival would give a different log.
    scene->addChild(a, 1);
    a->addChild(LoggingNode::create("a2", &log), 0);
    a->addChild(LoggingNode::create("a1", &log), -1);
    scene->addChild(LoggingNode::create("b", &log), 0);
    director()->runWithScene(scene);
    EXPECT_TRUE(log.empty()) << "nothing enters before the scene runs";
    step();
    EXPECT_EQ(log, (Log{"enter b", "enter a", "enter a1", "enter a2"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->getChildByName("a1")->isRunning());

    log.clear();
    // Exit goes parent first as well. No frame follows, so "a" can still be read through the bare
    // pointer afterwards.
    scene->removeChild(a);
    EXPECT_EQ(log, (Log{"exit a", "exit a1", "exit a2"}));
    EXPECT_FALSE(a->isRunning());
}

TEST_F(NodeTest, HooksRunOnlyWhileInTheRunningScene) {
    Scene* scene = runScene();
    // This parent is never put on a scene, so children may join and leave it without a single hook
    // running.
    Node* offstage = Node::create();
    offstage->addChild(LoggingNode::create("off", &log));
    // The node is taken off the scene and used again further down, so the test holds it itself.
    RefPtr<LoggingNode> n(LoggingNode::create("n", &log));
    n->addChild(LoggingNode::create("kid", &log));
    offstage->removeAllChildren();
    EXPECT_TRUE(log.empty()) << "no hooks away from the running scene";

    scene->addChild(n.get());
    EXPECT_EQ(log, (Log{"enter n", "enter kid"}));
    log.clear();
    // A child joining a running parent enters at once; a subtree leaving exits once.
    n->addChild(LoggingNode::create("late", &log));
    EXPECT_EQ(log, Log{"enter late"});
    log.clear();
    // The hooks follow the running state, not the clean-up: leaving without clean-up still calls
    // exit on the whole subtree, once per node.
    n->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (Log{"exit n", "exit kid", "exit late"}));
    log.clear();
    n->removeFromParent();  // no parent: nothing to do
    n->addChild(LoggingNode::create("while-off", &log));
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, NothingRunsForANodeOutsideTheRunningScene) {
    runScene();
    RefPtr<Node> n(Node::create());
    int updates = 0;
    // Schedules and actions are accepted while the node is off the scene, but they wait there
    // until it joins.
    n->schedule([&](float) { ++updates; }, "u");
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(10);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(n->getPositionX(), 0);
    director()->getRunningScene()->addChild(n.get());
    // Time starts counting when the node joins. The ten earlier frames are not made up for: 30
    // frames give 30 updates, and half a second just completes the move.
    step(30);
    EXPECT_EQ(updates, 30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-4);
}

// --- schedules ------------------------------------------------------------------------

class Counter : public Node {
public:
    static Counter* create() { return createAutoreleased<Counter>(); }
    // Keeps the number of calls and the sum of the frame times apart, so a test can tell a skipped
    // frame from a wrong time step.
    void update(float dt) override {
        ++calls;
        total += dt;
    }
    int calls = 0;
    double total = 0;
};

TEST_F(NodeTest, ScheduledUpdateRunsOncePerFrameWithTheFrameTime) {
    Scene* scene = runScene();
    auto* c = Counter::create();
    scene->addChild(c);
    c->scheduleUpdate();
    EXPECT_TRUE(c->isUpdateScheduled());
    // Sixty frames should make sixty calls whose times add up to one second.
    step(60);
    EXPECT_EQ(c->calls, 60);
    EXPECT_NEAR(c->total, 1.0, 1e-5);
    c->unscheduleUpdate();
    EXPECT_FALSE(c->isUpdateScheduled());
    step(5);
    EXPECT_EQ(c->calls, 60);
}

TEST_F(NodeTest, TimersFireOnTimeAndUnscheduleByKeyOrAll) {
    Scene* scene = runScene();
    Node* n = addNode(scene);
    std::vector<std::string> fired;
    n->schedule([&](float) { fired.push_back("half"); }, "half", 0.5f);
    n->scheduleOnce([&](float) { fired.push_back("once"); }, 0.25f, "once");
    n->schedule([&](float) { fired.push_back("third"); }, "third", 1.0f / 3);
    // Thirty frames are half a second: "once" is due at frame 15, "third" at frame 20 and "half"
    // at frame 30. The order of the log follows from that and not from the order of scheduling.
    step(30);
    EXPECT_EQ(fired, (std::vector<std::string>{"once", "third", "half"}));
    // A one-time callback removes its own key once it has fired.
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_TRUE(n->isScheduled("half"));
    n->unschedule("half");
    fired.clear();
    // "third" kept its rhythm through the change: in frames 31 to 60 it is due at frames 40 and
    // 60, hence twice.
    step(30);
    EXPECT_EQ(fired, (std::vector<std::string>{"third", "third"}));
    n->scheduleUpdate();
    // This reaches the per-frame update too, not only the callbacks that have a key.
    n->unscheduleAllCallbacks();
    EXPECT_FALSE(n->isScheduled("third"));
    EXPECT_FALSE(n->isUpdateScheduled());
    fired.clear();
    step(60);
    EXPECT_TRUE(fired.empty());
}

// --- actions ------------------------------------------------------------------------------

TEST_F(NodeTest, ActionsAreFoundAndStoppedByTag) {
    Scene* scene = runScene();
    Node* n = addNode(scene);
    auto tagged = [](int tag) {
        // Ten seconds is far longer than the test runs, so no action can end by itself and spoil
        // the counts.
        Action* a = MoveBy::create(10, Vec2(1, 0));
        a->setTag(tag);
        return a;
    };
    Action* first = n->runAction(tagged(1));
    Action* second = n->runAction(tagged(1));
    Action* other = n->runAction(tagged(2));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(n->getActionByTag(1), first);
    EXPECT_EQ(n->getActionByTag(2), other);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    // Stops one action, the first found with the tag, which leaves the second as the next match.
    n->stopActionByTag(1);
    EXPECT_EQ(n->getActionByTag(1), second);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    // Brings the number of actions with tag 1 back to two, so that stopping all of them differs
    // from stopping one.
    n->runAction(tagged(1));
    n->stopAllActionsByTag(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->getActionByTag(2), other);
    n->stopAction(other);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->runAction(tagged(4));
    n->runAction(tagged(5));
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // No frame has run before this one, so any movement would come from an action that was still
    // active after being stopped.
    step();
    EXPECT_EQ(n->getPositionX(), 0);
}

// A node whose only owner is its parent removes itself from inside its own
// callbacks and keeps using its members; it must stay alive until the frame ends.
class SelfRemover : public Node {
public:
    // The flag is written from the destructor, so the caller's variable has to live longer than
    // the node.
    static SelfRemover* create(bool cleanup, bool* destroyed) {
        auto* n = createAutoreleased<SelfRemover>();
        n->_cleanup = cleanup;
        n->_destroyed = destroyed;
        return n;
    }
    ~SelfRemover() override { *_destroyed = true; }
    void update(float) override { leave("update"); }
    // The removal comes first on purpose. It may drop the last lasting reference, and the next
    // line then needs the node's string to be intact.
    void leave(const char* from) {
        removeFromParentAndCleanup(_cleanup);
        trail += from;  // touches this node after the removal
    }
    std::string trail;

private:
    bool _cleanup = true;
    bool* _destroyed = nullptr;
};

TEST_F(NodeTest, NodeRemovingItselfInItsOwnCallbackLivesUntilTheFrameEnds) {
    enum class From { Update, Timer, Action };
    // Runs six combinations, as the engine calls the node from three different places and each
    // must keep it alive, with clean-up and without.
    for (From from : {From::Update, From::Timer, From::Action}) {
        for (bool cleanup : {true, false}) {
            Scene* scene = runScene();
            bool destroyed = false;
            auto* n = SelfRemover::create(cleanup, &destroyed);
            scene->addChild(n);
            if (from == From::Update) n->scheduleUpdate();
            // The callbacks capture a bare pointer. A counted one would be a second owner and keep
            // the node alive past the moment under test.
            if (from == From::Timer) n->schedule([n](float) { n->leave("timer"); }, "t", 0.1f);
            if (from == From::Action) {
                n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([n] { n->leave("action"); }),
                                               CallFunc::create([n] { n->trail += "+after"; })}));
            }
            bool seenAlive = false;
            // A timer later in the same frame still finds the removed node intact.
            scene->schedule(
                [&](float) {
                    // The flag is tested first, so a node that has been freed is never read. In
                    // later frames the condition is false and the earlier result stands.
                    if (!destroyed && n->getParent() == nullptr) seenAlive = !n->trail.empty();
                },
                "watch");
            // Six frames are the 0.1 second that the timer and the delay wait for, so they fire in
            // the last frame, whose end must free the node. The update variant already leaves in
            // the first frame.
            step(6);
            EXPECT_TRUE(destroyed) << "freed once the frame ended";
            EXPECT_TRUE(seenAlive);
        }
    }
}

}  // namespace
}  // namespace fl

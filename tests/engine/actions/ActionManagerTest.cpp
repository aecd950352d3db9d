// The action manager when many targets come and go outside a frame.
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

class ActionManagerTest : public test::EngineTest {};

// Stopping a's only action empties that target between steps, so it loses its place, and its next
// action queues it behind b and c. The callback for c is added before the one for b, yet b fires
// first: a target keeps the place its first action gave it, whatever is added later.
TEST_F(ActionManagerTest, ATargetEmptiedOutsideAFrameStartsAgainAtTheEndOfTheOrder) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    Node* a = addNode(scene);
    Node* b = addNode(scene);
    Node* c = addNode(scene);
    // The 100 s delays outlast the single step, so b and c stay occupied and hold their places
    // until the callbacks run.
    for (Node* n : {a, b, c}) n->runAction(DelayTime::create(100));
    a->stopAllActions();
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(a), 0u);
    a->runAction(CallFunc::create([&] { order.push_back("a"); }));
    c->runAction(CallFunc::create([&] { order.push_back("c"); }));
    b->runAction(CallFunc::create([&] { order.push_back("b"); }));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a"}))
        << "targets step in the order of their first action";
}

TEST_F(ActionManagerTest, RemovingTheActionsOfManyTargetsLeavesTheOthersRunning) {
    Scene* scene = runScene();
    ActionManager* manager = director()->getActionManager();
    // Later counts are compared with this baseline, so actions already running in the scene do not
    // disturb them.
    const size_t before = manager->getNumberOfRunningActions();
    std::vector<Node*> nodes;
    for (int i = 0; i < 20000; ++i) {
        Node* n = addNode(scene);
        n->runAction(DelayTime::create(100));
        n->runAction(DelayTime::create(50));
        nodes.push_back(n);
    }
    EXPECT_EQ(manager->getNumberOfRunningActions(), before + 40000);
    // Every other node goes, as the nodes of a map do when it is torn down.
    for (size_t i = 0; i < nodes.size(); i += 2) nodes[i]->removeFromParent();
    EXPECT_EQ(manager->getNumberOfRunningActions(), before + 20000);
    // The loop above removed the even indexes, so the odd ones must still hold both of their
    // delays.
    for (size_t i = 1; i < nodes.size(); i += 2)
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(nodes[i]), 2u);
    int fired = 0;
    // A callback on a survivor shows that the manager still steps its targets after the mass
    // removal, not just that its counts add up.
    nodes[1]->runAction(CallFunc::create([&] { ++fired; }));
    step();
    EXPECT_EQ(fired, 1);
    scene->removeAllChildren();
    EXPECT_EQ(manager->getNumberOfRunningActions(), before);
}

}  // namespace
}  // namespace fl

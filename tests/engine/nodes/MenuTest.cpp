/*
 * Drives a menu with touches sent through the director's dispatcher and checks which item is shown
 * as pressed and which callback runs. A touch that begins on an item selects it, moves change the
 * selection, and the release runs the callback of the item under the finger. Callbacks write to
 * the fixture's log, so a test reads the outcome there and the state in between from the menu and
 * its items. Touches are handled as they are dispatched, so a frame is stepped only to start the
 * scene or to let removed nodes go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"

namespace fl {
namespace {

class MenuTest : public ::testing::Test {
protected:
    // The menu sits at the origin so that item positions are window positions. The closing step()
    // is what starts the scene; until then the menu would not be running.
    void SetUp() override {
        Director::getInstance()->setView(View::create("menu", Size(960, 640)));
        scene = Scene::create();
        menu = Menu::create();
        menu->setPosition(Vec2(0, 0));
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        step();
    }
    // The pool is drained after both singletons are gone, so nothing they autorelease on the way
    // out is carried into the next test.
    void TearDown() override {
        Director::destroyInstance();
        NotificationCenter::destroyInstance();
        AutoreleasePool::getInstance().drain();
    }
    static void step() { Director::getInstance()->mainLoop(1.0f / 60); }
    static void touch(TouchPhase phase, int id, float x, float y) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, Vec2(x, y));
    }

    // A 100 x 50 item centred at (x, y) that records its activations.
    SpriteMenuItem* addItem(const std::string& name, float x, float y) {
        Node* normal = Node::create();
        normal->setContentSize(Size(100, 50));
        Node* pressed = Node::create();
        pressed->setContentSize(Size(100, 50));
        // The name is copied into the callback because the argument does not live until the touch.
        // The null stands for the disabled image, which these items lack.
        auto* item = SpriteMenuItem::create(normal, pressed, nullptr,
                                            [this, name](MenuItem*) { log.push_back(name); });
        item->setPosition(Vec2(x, y));
        menu->addChild(item);
        return item;
    }

    Scene* scene = nullptr;
    Menu* menu = nullptr;
    std::vector<std::string> log;
};

TEST_F(MenuTest, PressShowsPressedImageAndReleaseActivates) {
    SpriteMenuItem* a = addItem("a", 200, 200);
    // The item covers x 150 to 250 and y 175 to 225, so a point off its centre must count as a hit
    // too.
    touch(TouchPhase::Began, 0, 210, 205);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getPressedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(log.empty());
    touch(TouchPhase::Ended, 0, 210, 205);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST_F(MenuTest, PressFollowsTheFingerAndReleaseActivatesTheItemUnderIt) {
    SpriteMenuItem* a = addItem("a", 200, 200);
    SpriteMenuItem* b = addItem("b", 400, 200);
    touch(TouchPhase::Began, 0, 200, 200);
    // "a" ends at x 250 and "b" starts at x 350, so x 300 touches neither.
    touch(TouchPhase::Moved, 0, 300, 200);  // between the two: nothing pressed
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch(TouchPhase::Moved, 0, 400, 210);
    EXPECT_TRUE(b->isSelected());
    touch(TouchPhase::Ended, 0, 400, 210);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, ReleaseOffEveryItemAndCancelActivateNothing) {
    addItem("a", 200, 200);
    touch(TouchPhase::Began, 0, 200, 200);
    touch(TouchPhase::Moved, 0, 700, 600);
    touch(TouchPhase::Ended, 0, 700, 600);
    // The second touch never leaves the item, so only the cancelled phase can keep the callback
    // from running.
    touch(TouchPhase::Began, 0, 200, 200);
    touch(TouchPhase::Cancelled, 0, 200, 200);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

TEST_F(MenuTest, DisabledItemsAndHiddenOrDisabledMenusTakeNoTouch) {
    struct Case {
        const char* name;
        void (*setup)(Menu*, MenuItem*);
    } cases[] = {
        {"disabled item", [](Menu*, MenuItem* i) { i->setEnabled(false); }},
        {"hidden item", [](Menu*, MenuItem* i) { i->setVisible(false); }},
        {"disabled menu", [](Menu* m, MenuItem*) { m->setEnabled(false); }},
        {"hidden menu", [](Menu* m, MenuItem*) { m->setVisible(false); }},
        {"hidden ancestor", [](Menu* m, MenuItem*) { m->getParent()->setVisible(false); }},
    };
    // The cases share one scene, so the end of the loop undoes every change: a new item replaces
    // the altered one, and the menu and scene flags are set back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteMenuItem* a = addItem("a", 200, 200);
        c.setup(menu, a);
        touch(TouchPhase::Began, 0, 200, 200);
        touch(TouchPhase::Ended, 0, 200, 200);
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(a->isSelected());
        // reset for the next case
        menu->removeAllChildren();
        menu->setEnabled(true);
        menu->setVisible(true);
        scene->setVisible(true);
    }
}

TEST_F(MenuTest, DisabledImageShowsWhileDisabled) {
    Node* normal = Node::create();
    Node* disabled = Node::create();
    auto* item = SpriteMenuItem::create(normal, nullptr, disabled);
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(MenuTest, ItemRemovedByItsOwnCallbackIsSafe) {
    SpriteMenuItem* a = addItem("a", 200, 200);
    a->setCallback([this](MenuItem* self) {
        // The callback goes on to use its capture after the item has left the menu, so the item
        // that stores the callback must not be freed before the call returns.
        self->removeFromParent();
        log.push_back("removed");
    });
    touch(TouchPhase::Began, 0, 200, 200);
    touch(TouchPhase::Ended, 0, 200, 200);
    step();
    EXPECT_EQ(log, std::vector<std::string>{"removed"});
    EXPECT_EQ(menu->getChildrenCount(), 0u);
}

TEST_F(MenuTest, MenuOnTopTakesTheTouchFirstAndSwallowsIt) {
    SpriteMenuItem* below = addItem("below", 200, 200);
    Menu* top = Menu::create();
    top->setPosition(Vec2(0, 0));
    // The z order of 1 draws this menu above the fixture's own, and the upper menu is offered the
    // touch first.
    scene->addChild(top, 1);
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    auto* over = SpriteMenuItem::create(n, nullptr, nullptr, [this](MenuItem*) { log.push_back("top"); });
    over->setPosition(Vec2(200, 200));
    top->addChild(over);
    touch(TouchPhase::Began, 0, 200, 200);
    touch(TouchPhase::Ended, 0, 200, 200);
    EXPECT_EQ(log, std::vector<std::string>{"top"});
    EXPECT_FALSE(below->isSelected());
}

TEST_F(MenuTest, ToggleShowsTheNextSubItemBeforeItsCallback) {
    auto* off = MenuItem::create();
    // Plain items have no image to take a size from, so they are given one; otherwise the touches
    // at (500, 300) would have nothing to hit.
    off->setContentSize(Size(80, 80));
    auto* on = MenuItem::create();
    on->setContentSize(Size(80, 80));
    std::vector<unsigned> seen;
    ToggleMenuItem* toggle = ToggleMenuItem::create({off, on}, [&seen](MenuItem* item) {
        seen.push_back(static_cast<ToggleMenuItem*>(item)->getSelectedIndex());
    });
    toggle->setPosition(Vec2(500, 300));
    menu->addChild(toggle);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    // Starting at index 0 with two sub-items, three presses give 1, 0 and 1. The callback reads
    // the index itself, so it would see 0 first if the switch came after it.
    for (int i = 0; i < 3; ++i) {
        touch(TouchPhase::Began, 0, 500, 300);
        touch(TouchPhase::Ended, 0, 500, 300);
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), on);
    // Only the sub-item on show is a child of the toggle; the other one has no parent while it
    // waits.
    EXPECT_EQ(on->getParent(), toggle);
    EXPECT_EQ(off->getParent(), nullptr);
    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
}

TEST_F(MenuTest, LeavingTheSceneWhileTrackingUnpressesTheItem) {
    SpriteMenuItem* a = addItem("a", 200, 200);
    touch(TouchPhase::Began, 0, 200, 200);
    ASSERT_TRUE(a->isSelected());
    // Leaving without clean-up must still end the tracking. No frame runs afterwards, so the
    // removed menu can still be read through its pointer.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    // The finger lifts after the menu has gone, and this late release must not reach the item.
    touch(TouchPhase::Ended, 0, 200, 200);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace fl

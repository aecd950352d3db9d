// Keyboard focus over opted-in menus: reading order, the top-most menu's
// scope, presses through the menu's own rule, back, the dispatcher's switch,
// the visible frame and what a touch does to it. Keys go in as real key
// events through the director's dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"

namespace fl {
namespace {

// Runs each test against a fresh director with a 960 x 640 view and one running scene. Tests build
// menus with addMenu() and addItem(), send input through the dispatcher, then read the result from
// the focus object or from pressedNames.
class MenuFocusTest : public ::testing::Test {
protected:
    // The scene only starts on the next turn of the main loop, hence the step(). Without it the
    // menus a test adds would hang on a scene that is not running yet.
    void SetUp() override {
        Director::getInstance()->setView(View::create("focus", Size(960, 640)));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step();
    }
    // The director goes first, as it holds the scene. The pool is drained last so that objects
    // autoreleased by the test or by the teardown itself are let go before the next test starts.
    void TearDown() override {
        Director::destroyInstance();
        NotificationCenter::destroyInstance();
        AutoreleasePool::getInstance().drain();
    }
    static void step() { Director::getInstance()->mainLoop(1.0f / 60); }
    static EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    // Sends the press and the release back to back with no frame between them. A test that looks
    // at something updated per frame has to call step() itself.
    static void key(KeyCode k) {
        events()->dispatchKey(k, true);
        events()->dispatchKey(k, false);
    }
    static MenuFocus* focus() { return Director::getInstance()->getMenuFocus(); }

    Menu* addMenu(Node* parent, bool focusable = true) {
        Menu* m = Menu::create();
        // With the menu at the origin, and its parent there too, an item's position is also its
        // window position, so tests can use the same numbers for items and touches.
        m->setPosition(Vec2(0, 0));
        m->setFocusable(focusable);
        parent->addChild(m);
        return m;
    }
    // A 100 x 50 item centred at (x, y) that records its activations.
    SpriteMenuItem* addItem(Menu* menu, const std::string& name, float x, float y) {
        Node* normal = Node::create();
        normal->setContentSize(Size(100, 50));
        Node* pressed = Node::create();
        pressed->setContentSize(Size(100, 50));
        // The callback keeps its own copy of the name, since the argument is gone by the time a
        // press comes. It reaches the list through the fixture, which outlives the director and
        // its nodes.
        auto* item = SpriteMenuItem::create(normal, pressed, nullptr,
                                            [this, name](MenuItem*) { pressedNames.push_back(name); });
        item->setPosition(Vec2(x, y));
        item->setName(name);
        menu->addChild(item);
        return item;
    }
    // Gives "-" when nothing has the focus, so a failed comparison prints a readable value where
    // calling getName() on null would crash.
    std::string focusedName() {
        MenuItem* item = focus()->getFocusedItem();
        return item ? item->getName() : "-";
    }
    std::vector<std::string> orderNames() {
        std::vector<std::string> out;
        for (MenuItem* item : focus()->getFocusOrder()) out.push_back(item->getName());
        return out;
    }

    Scene* scene = nullptr;
    std::vector<std::string> pressedNames;
};

TEST_F(MenuFocusTest, ReadingOrderIsRowsFromTheTopThenLeftToRightAcrossTheScopesMenus) {
    Menu* low = addMenu(scene);
    Menu* high = addMenu(scene);
    // Naming the same scope node joins the two menus into one order. Left apart, only the top-most
    // menu would have the keys.
    low->setFocusScope(scene);
    high->setFocusScope(scene);
    // Added out of order, in two menus; "b" sits 20 lower than "a" but in its row.
    addItem(low, "d", 500, 100);
    addItem(high, "b", 600, 480);
    addItem(low, "c", 100, 100);
    addItem(high, "a", 200, 500);
    // Items are 50 high, so "a" spans y 475 to 525 and "b" 455 to 505: they overlap and share a
    // row, where x 200 comes before 600. In the lower row "c" at x 100 comes before "d" at 500.
    EXPECT_EQ(orderNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(MenuFocusTest, ArrowsStepThroughEveryItemAndBackAgain) {
    Menu* m = addMenu(scene);
    addItem(m, "a", 200, 500);
    addItem(m, "b", 600, 500);
    addItem(m, "c", 200, 100);
    addItem(m, "d", 600, 100);
    EXPECT_FALSE(focus()->isFocusShown());
    key(KeyCode::Right);  // the first key only shows the focus
    EXPECT_TRUE(focus()->isFocusShown());
    std::vector<std::string> seen{focusedName()};
    // Three presses reach "d" and the fourth wraps round to "a". Going left, the first press wraps
    // from "a" back to "d", and the fourth ends on "a" again.
    for (int i = 0; i < 4; ++i) {
        key(KeyCode::Right);
        seen.push_back(focusedName());
    }
    for (int i = 0; i < 4; ++i) {
        key(KeyCode::Left);
        seen.push_back(focusedName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d", "a", "d", "c", "b", "a"}));
}

TEST_F(MenuFocusTest, UpAndDownGoToTheNearestItemAboveOrBelow) {
    Menu* m = addMenu(scene);
    addItem(m, "topLeft", 200, 500);
    addItem(m, "topRight", 700, 500);
    addItem(m, "bottomRight", 700, 100);
    // This key is spent on showing the focus, so the cases below start from the first item in
    // reading order and not from one further on.
    key(KeyCode::Down);
    ASSERT_EQ(focusedName(), "topLeft");
    struct Case {
        KeyCode key;
        const char* expected;
    };
    const Case cases[] = {
        {KeyCode::Down, "bottomRight"},  // the only item below
        {KeyCode::Up, "topRight"},       // straight above beats the far corner
        {KeyCode::Up, "topLeft"},        // none above: one step back in reading order
        {KeyCode::Down, "bottomRight"},
        {KeyCode::Down, "topLeft"},  // none below: one step on, round to the start
    };
    // The cases form one walk: each starts where the one before it ended, so their order matters.
    // In the second, from (700, 100), "topRight" is 400 away while "topLeft" is about 640 away.
    for (const Case& c : cases) {
        key(c.key);
        EXPECT_EQ(focusedName(), c.expected) << keyCodeName(c.key);
    }
}

TEST_F(MenuFocusTest, OnlyEnabledVisibleOnScreenItemsOfOptedInMenusTakeFocus) {
    Menu* m = addMenu(scene);
    Menu* plain = addMenu(scene, false);
    addItem(m, "shown", 200, 300);
    // Each item from here on fails a single condition while the others hold, so a condition that
    // is dropped shows up as one extra name in the order.
    addItem(m, "disabled", 400, 300)->setEnabled(false);
    addItem(m, "hidden", 600, 300)->setVisible(false);
    // Centred at y -200 and 50 high, this item ends at y -175, wholly outside the window.
    addItem(m, "below the window", 200, -200);
    addItem(m, "shrunk", 800, 300)->setScale(0);
    addItem(plain, "not opted in", 300, 500);
    EXPECT_EQ(orderNames(), std::vector<std::string>{"shown"});
}

TEST_F(MenuFocusTest, TheTopMostMenuWithAnItemHasTheKeys) {
    Menu* screen = addMenu(scene);
    addItem(screen, "screen", 200, 300);
    Node* dialog = Node::create();
    // The z order of 10 puts the dialog above the first menu, which was added at the default. The
    // panel inside it takes its rank from the dialog.
    scene->addChild(dialog, 10);
    Menu* panel = addMenu(dialog);
    SpriteMenuItem* ok = addItem(panel, "ok", 480, 320);
    // Enter presses at once although no focus has been shown yet; it is the first arrow key that
    // is spent on showing it.
    key(KeyCode::Enter);
    EXPECT_EQ(pressedNames, std::vector<std::string>{"ok"});
    // A dialog whose items cannot take focus gives the keys back.
    ok->setEnabled(false);
    key(KeyCode::Enter);
    EXPECT_EQ(pressedNames, (std::vector<std::string>{"ok", "screen"}));
    // So does one that is hidden or leaves.
    ok->setEnabled(true);
    dialog->setVisible(false);
    // No frame runs between a change and the next key, so the menu that has the keys must be
    // worked out when the key arrives. A choice kept from the last frame would still press "ok"
    // here.
    key(KeyCode::Enter);
    dialog->setVisible(true);
    key(KeyCode::Enter);
    dialog->removeFromParent();
    key(KeyCode::Enter);
    EXPECT_EQ(pressedNames, (std::vector<std::string>{"ok", "screen", "screen", "ok", "screen"}));
}

TEST_F(MenuFocusTest, InitialFocusIsTheChosenItemAndNeverARefusedOne) {
    struct Case {
        const char* name;
        bool refuseFirst;
        const char* chosen;
        const char* expected;
    };
    const Case cases[] = {
        {"first in reading order", false, nullptr, "a"},
        {"the first refuses", true, nullptr, "b"},
        {"chosen", false, "c", "c"},
    };
    // All three cases use the same layout and scene, so each removes its menu at the end. A menu
    // left behind would compete for the keys in the next case.
    for (const Case& c : cases) {
        Menu* m = addMenu(scene);
        SpriteMenuItem* a = addItem(m, "a", 200, 300);
        addItem(m, "b", 400, 300);
        SpriteMenuItem* cItem = addItem(m, "c", 600, 300);
        a->setFirstFocusRefused(c.refuseFirst);
        // The string only acts as a switch here: when it is not null, the item "c" is chosen.
        if (c.chosen) m->setInitialFocusItem(cItem);
        EXPECT_EQ(focusedName(), c.expected) << c.name;
        m->removeFromParent();
        step();
    }
}

TEST_F(MenuFocusTest, EnterAndSpacePressLikeAFingerAndAHeldFingerRefusesThem) {
    Menu* m = addMenu(scene);
    SpriteMenuItem* a = addItem(m, "a", 200, 300);
    key(KeyCode::Enter);
    key(KeyCode::Space);
    EXPECT_EQ(pressedNames, (std::vector<std::string>{"a", "a"}));
    // A key press has no held phase: once the key has been handled the item must not stay in its
    // pressed look.
    EXPECT_FALSE(a->isSelected());
    // A finger on the menu: the key waits its turn.
    events()->dispatchTouch(TouchPhase::Began, 0, Vec2(200, 300));
    key(KeyCode::Enter);
    // The refused key is dropped, not saved up: the count stays at 2 here, and the release below
    // adds exactly one press.
    EXPECT_EQ(pressedNames.size(), 2u);
    events()->dispatchTouch(TouchPhase::Ended, 0, Vec2(200, 300));
    EXPECT_EQ(pressedNames.size(), 3u);  // the finger's own press
    // A disabled menu presses nothing.
    m->setEnabled(false);
    // Called directly and not through a key, because only the direct call returns whether anything
    // was pressed.
    EXPECT_FALSE(focus()->activate());
    EXPECT_EQ(pressedNames.size(), 3u);
}

TEST_F(MenuFocusTest, BackRunsTheScopesBackCallbackForEveryBackKey) {
    Menu* m = addMenu(scene);
    addItem(m, "a", 200, 300);
    int backs = 0;
    m->setBackCallback([&backs] { ++backs; });
    for (KeyCode k : {KeyCode::Escape, KeyCode::Backspace, KeyCode::Back}) key(k);
    EXPECT_EQ(backs, 3);
    // A null callback takes the back action away again, and back() then reports that it did
    // nothing.
    m->setBackCallback(nullptr);
    EXPECT_FALSE(focus()->back());
}

TEST_F(MenuFocusTest, NothingHappensWhileTheDispatcherIsOff) {
    Menu* m = addMenu(scene);
    addItem(m, "a", 200, 300);
    int backs = 0;
    m->setBackCallback([&backs] { ++backs; });
    // The switch belongs to the dispatcher, but the focus object has to obey it as well, since its
    // methods can be called without any key event.
    events()->setEnabled(false);
    // Both paths: keys, and the calls a controller makes.
    key(KeyCode::Enter);
    key(KeyCode::Escape);
    EXPECT_FALSE(focus()->activate());
    EXPECT_FALSE(focus()->back());
    EXPECT_FALSE(focus()->navigate(MenuFocus::Direction::Right));
    EXPECT_TRUE(pressedNames.empty());
    EXPECT_EQ(backs, 0);
    events()->setEnabled(true);
    // Turning the dispatcher on is enough for the next call to work. The single press counted
    // below also shows that the Enter sent while it was off is not replayed.
    EXPECT_TRUE(focus()->activate());
    EXPECT_EQ(pressedNames.size(), 1u);
}

TEST_F(MenuFocusTest, TheFrameFollowsTheFocusAndATouchHidesIt) {
    Menu* m = addMenu(scene);
    SpriteMenuItem* a = addItem(m, "a", 200, 300);
    SpriteMenuItem* b = addItem(m, "b", 600, 300);
    step();
    EXPECT_EQ(a->getChildByTag(MenuFocus::kFrameTag), nullptr);
    key(KeyCode::Right);
    // The tests look for the frame only after a step, as moving the focus and updating the frame
    // node need not happen together.
    step();
    ASSERT_NE(a->getChildByTag(MenuFocus::kFrameTag), nullptr);
    // The frame is a child of the item, so its box is in the item's own space and can be compared
    // with the content size of 100 directly.
    Rect frame = a->getChildByTag(MenuFocus::kFrameTag)->getBoundingBox();
    EXPECT_GT(frame.size.width, a->getContentSize().width);  // it rings the item
    key(KeyCode::Right);
    step();
    EXPECT_EQ(a->getChildByTag(MenuFocus::kFrameTag), nullptr);
    EXPECT_NE(b->getChildByTag(MenuFocus::kFrameTag), nullptr);
    // This point is far from both items, which end at x 650 and y 325. So it is the touch itself
    // that hides the focus, not a press on an item.
    events()->dispatchTouch(TouchPhase::Began, 0, Vec2(900, 600));
    events()->dispatchTouch(TouchPhase::Ended, 0, Vec2(900, 600));
    step();
    EXPECT_FALSE(focus()->isFocusShown());
    EXPECT_EQ(b->getChildByTag(MenuFocus::kFrameTag), nullptr);
}

TEST_F(MenuFocusTest, AnItemRemovedByItsOwnPressIsSafeAndTheFocusMovesOn) {
    Menu* m = addMenu(scene);
    SpriteMenuItem* a = addItem(m, "a", 200, 300);
    addItem(m, "b", 600, 300);
    // The callback removes the whole menu, not only the item, while the menu is still in the
    // middle of handling that press.
    a->setCallback([](MenuItem* self) { self->getParent()->removeFromParent(); });
    key(KeyCode::Right);
    key(KeyCode::Enter);  // the menu goes away inside its own press
    step();
    EXPECT_EQ(focus()->getFocusedItem(), nullptr);
    Menu* next = addMenu(scene);
    addItem(next, "c", 300, 300);
    // This step puts the frame on the new item. No key has been sent since the old menu went, so
    // the shown state must survive the time without any item.
    step();
    EXPECT_EQ(focusedName(), "c");
    EXPECT_NE(focus()->getFocusedItem()->getChildByTag(MenuFocus::kFrameTag), nullptr)
        << "a player who used the keys sees the focus on the next screen at once";
}

TEST_F(MenuFocusTest, AChosenFirstItemThatGrowsInLateStillGetsTheFocus) {
    // One scope over several screens, as a scene that builds its screens inside itself.
    Menu* bar = addMenu(scene);
    bar->setFocusScope(scene);
    addItem(bar, "bar", 100, 50);
    Menu* first = addMenu(scene);
    first->setFocusScope(scene);
    addItem(first, "old", 500, 300);
    // "old" at y 300 is above "bar" at y 50, so it comes first in reading order.
    key(KeyCode::Right);  // shown on "old"
    key(KeyCode::Right);  // the player moves to "bar"
    ASSERT_EQ(focusedName(), "bar");
    first->removeFromParent();

    // The next screen's buttons grow from nothing; the chosen one arrives last.
    Menu* next = addMenu(scene);
    next->setFocusScope(scene);
    SpriteMenuItem* wanted = addItem(next, "wanted", 300, 400);
    SpriteMenuItem* other = addItem(next, "other", 700, 400);
    next->setInitialFocusItem(wanted);
    // At scale 0 an item cannot take the focus, so for now the chosen item has to be passed over.
    wanted->setScale(0);
    other->setScale(0);
    // This takes away the focused item and forces a new choice. The player's move to "bar"
    // belonged to the old screen and must not count as a move on this one.
    bar->removeAllChildren();  // the old screen's last button leaves too
    step();
    other->setScale(1);
    step();
    EXPECT_EQ(focusedName(), "other") << "the only item there is";
    wanted->setScale(1);
    step();
    EXPECT_EQ(focusedName(), "wanted") << "the player has not moved on this screen";
    // From here the player has moved, which ends the chosen item's claim: a later arrival no
    // longer shifts the focus.
    key(KeyCode::Right);
    EXPECT_EQ(focusedName(), "other");
    addItem(next, "late", 500, 100);
    step();
    EXPECT_EQ(focusedName(), "other") << "once moved, the focus stays where the player put it";
}

}  // namespace
}  // namespace fl

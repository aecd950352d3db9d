// Exclusive-touch menus, driven through the director's event dispatcher as
// real fingers would drive them.

#include <string>
#include <vector>

#include "GameFixture.h"
#include "components/PerfectMenu.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"

namespace gametest {
namespace {

// Sets two PerfectMenus, a with two items and b with one, against each other and checks which of
// them reacts to fingers and keys. The outcome is read from the static flag
// PerfectMenu::isTouched, the menus' states, the items' selection and the names that item
// callbacks push into activated. SetUp builds a fresh scene for each test, but the flag outlives
// scenes, so it is cleared on both sides of a test. The id passed to touch() ties a Began to its
// later Moved and Ended, which lets a test interleave several fingers.
class PerfectMenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PerfectMenu::isTouched = false;  // one flag for the whole program
        scene = fl::Scene::create();
        a = addMenu();
        b = addMenu();
        a1 = addItem(a, "a1", 200, 200);
        a2 = addItem(a, "a2", 400, 200);
        b1 = addItem(b, "b1", 200, 500);
        fl::Director::getInstance()->runWithScene(scene);
        step();
    }
    void TearDown() override {
        // Some tests finish with the flag set, such as the one that leaves b holding its finger,
        // and the next test must not inherit that.
        PerfectMenu::isTouched = false;
        GameTest::TearDown();
    }

    PerfectMenu* addMenu(fl::Node* parent = nullptr) {
        PerfectMenu* m = PerfectMenu::create();
        // With the menu at the origin, an item's position is also the screen point that touches
        // it.
        m->setPosition(fl::Vec2(0, 0));
        (parent ? parent : scene)->addChild(m);
        return m;
    }
    // A 100 x 50 item centred at (x, y) that records its activations.
    fl::MenuItem* addItem(fl::Menu* menu, const std::string& name, float x, float y) {
        // The name is captured by value because the parameter may refer to a temporary made from a
        // literal, which is gone when this call returns.
        fl::MenuItem* item = fl::MenuItem::create([this, name](fl::MenuItem*) { activated.push_back(name); });
        item->setContentSize(fl::Size(100, 50));
        item->setPosition(fl::Vec2(x, y));
        menu->addChild(item);
        return item;
    }
    static void touch(fl::TouchPhase phase, int id, float x, float y) {
        fl::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, fl::Vec2(x, y));
    }

    fl::Scene* scene = nullptr;
    PerfectMenu* a = nullptr;
    PerfectMenu* b = nullptr;
    fl::MenuItem* a1 = nullptr;
    fl::MenuItem* a2 = nullptr;
    fl::MenuItem* b1 = nullptr;
    // Names are kept in order of activation with repeats, so one comparison checks which items
    // fired, how often and in what sequence.
    std::vector<std::string> activated;
};

using Phase = fl::TouchPhase;

TEST_F(PerfectMenuTest, ASecondFingerOnAnotherMenuIsIgnored) {
    touch(Phase::Began, 0, 200, 200);
    EXPECT_TRUE(a1->isSelected());
    EXPECT_TRUE(PerfectMenu::isTouched);
    touch(Phase::Began, 1, 200, 500);
    EXPECT_FALSE(b1->isSelected());
    EXPECT_EQ(b->getState(), fl::Menu::State::Waiting);
    // The refused finger lifts while finger 0 still holds a1. Its end must neither activate b1 nor
    // disturb the first hold, which the next release proves.
    touch(Phase::Ended, 1, 200, 500);
    EXPECT_TRUE(activated.empty());
    touch(Phase::Ended, 0, 200, 200);
    EXPECT_EQ(activated, (std::vector<std::string>{"a1"}));
    EXPECT_FALSE(PerfectMenu::isTouched);

    // A plain menu shares nothing: the flag stays with the PerfectMenus.
    fl::Menu* plain = fl::Menu::create();
    plain->setPosition(fl::Vec2(0, 0));
    scene->addChild(plain);
    addItem(plain, "plain", 700, 500);
    touch(Phase::Began, 0, 200, 200);
    touch(Phase::Began, 1, 700, 500);
    // The flag is set here, since finger 0 holds a1, yet the plain menu still activates. Its
    // finger lifts first, so "plain" comes before the second "a1".
    touch(Phase::Ended, 1, 700, 500);
    touch(Phase::Ended, 0, 200, 200);
    EXPECT_EQ(activated, (std::vector<std::string>{"a1", "plain", "a1"}));
}

TEST_F(PerfectMenuTest, SlidingOffEveryItemLetsAnotherMenuTakeATouch) {
    touch(Phase::Began, 0, 200, 200);
    touch(Phase::Moved, 0, 600, 400);  // over no item of its menu
    EXPECT_FALSE(PerfectMenu::isTouched);
    EXPECT_FALSE(a1->isSelected());
    // The flag follows the held item, not the tracked touch: the menu goes on tracking its finger
    // after giving the flag up, which is what allows the finger to slide back.
    EXPECT_EQ(a->getState(), fl::Menu::State::Tracking);

    touch(Phase::Began, 1, 200, 500);
    EXPECT_TRUE(b1->isSelected());
    EXPECT_TRUE(PerfectMenu::isTouched);
    touch(Phase::Ended, 1, 200, 500);
    touch(Phase::Ended, 0, 600, 400);
    EXPECT_EQ(activated, (std::vector<std::string>{"b1"})) << "the first finger had no item left to activate";
    EXPECT_FALSE(PerfectMenu::isTouched);
    EXPECT_EQ(a->getState(), fl::Menu::State::Waiting);
}

TEST_F(PerfectMenuTest, SlidingBackOntoAnItemTakesTheFlagAgain) {
    touch(Phase::Began, 0, 200, 200);
    touch(Phase::Moved, 0, 600, 400);
    touch(Phase::Moved, 0, 400, 200);  // onto the menu's other item
    EXPECT_TRUE(PerfectMenu::isTouched);
    EXPECT_TRUE(a2->isSelected());
    EXPECT_FALSE(a1->isSelected());
    touch(Phase::Began, 1, 200, 500);
    EXPECT_FALSE(b1->isSelected());
    touch(Phase::Ended, 1, 200, 500);
    // The release activates the item under the finger at that moment, a2, and not a1 where the
    // touch began.
    touch(Phase::Ended, 0, 400, 200);
    EXPECT_EQ(activated, (std::vector<std::string>{"a2"}));
}

TEST_F(PerfectMenuTest, AnUnreachableItemNeverTakesATouchAndLeavesTheFlagAlone) {
    fl::Node* hiddenParent = fl::Node::create();
    scene->addChild(hiddenParent);
    PerfectMenu* underHidden = addMenu(hiddenParent);
    addItem(underHidden, "under hidden", 700, 500);
    hiddenParent->setVisible(false);
    PerfectMenu* hiddenMenu = addMenu();
    addItem(hiddenMenu, "hidden menu", 700, 300);
    hiddenMenu->setVisible(false);
    PerfectMenu* disabledMenu = addMenu();
    addItem(disabledMenu, "disabled menu", 700, 100);
    disabledMenu->setEnabled(false);
    PerfectMenu* open = addMenu();
    fl::MenuItem* disabledItem = addItem(open, "disabled item", 850, 500);
    disabledItem->setEnabled(false);
    fl::MenuItem* hiddenItem = addItem(open, "hidden item", 850, 300);
    hiddenItem->setVisible(false);
    step();

    const struct {
        const char* what;
        float x, y;
    } cases[] = {{"under an invisible parent", 700, 500},
                 {"of an invisible menu", 700, 300},
                 {"of a disabled menu", 700, 100},
                 {"disabled", 850, 500},
                 {"invisible", 850, 300}};
    // Both flag values are needed. Starting from false shows that a refused touch does not take
    // the flag; starting from true shows that its end does not clear a hold belonging to another
    // menu.
    for (bool flag : {false, true}) {
        for (const auto& c : cases) {
            // The flag is set by hand with no finger down, standing for a hold somewhere else.
            PerfectMenu::isTouched = flag;
            touch(Phase::Began, 3, c.x, c.y);
            EXPECT_EQ(PerfectMenu::isTouched, flag) << c.what;
            touch(Phase::Ended, 3, c.x, c.y);
            EXPECT_EQ(PerfectMenu::isTouched, flag) << c.what << ": an end it never took changes nothing";
        }
    }
    EXPECT_TRUE(activated.empty());
    EXPECT_FALSE(disabledItem->isSelected());
}

TEST_F(PerfectMenuTest, ACancelledTouchActivatesNothingAndClearsTheFlag) {
    touch(Phase::Began, 0, 200, 200);
    fl::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    EXPECT_FALSE(PerfectMenu::isTouched);
    EXPECT_FALSE(a1->isSelected());
    EXPECT_TRUE(activated.empty());
    // No Ended is sent for the cancelled finger. That b accepts a new one shows the cancel alone
    // was enough to free the menus.
    touch(Phase::Began, 1, 200, 500);
    touch(Phase::Ended, 1, 200, 500);
    EXPECT_EQ(activated, (std::vector<std::string>{"b1"}));
}

// A button taken away under the finger (a screen change) must not lock the others.
TEST_F(PerfectMenuTest, AMenuRemovedWhileHeldGivesTheFlagBack) {
    touch(Phase::Began, 0, 200, 200);
    ASSERT_TRUE(PerfectMenu::isTouched);
    a->removeFromParent();
    // Checked without a step in between: the flag has to be back as soon as the menu leaves its
    // parent.
    EXPECT_FALSE(PerfectMenu::isTouched);
    touch(Phase::Began, 1, 200, 500);
    EXPECT_TRUE(b1->isSelected());
    touch(Phase::Ended, 1, 200, 500);
    // This finger's menu is already gone, so its end must not add "a1" to the list.
    touch(Phase::Ended, 0, 200, 200);
    EXPECT_EQ(activated, (std::vector<std::string>{"b1"}));

    // Removed after its finger slid off, it leaves another menu's hold alone.
    PerfectMenu* c = addMenu();
    addItem(c, "c1", 600, 100);
    step();
    touch(Phase::Began, 0, 600, 100);
    touch(Phase::Moved, 0, 900, 600);
    touch(Phase::Began, 1, 200, 500);
    ASSERT_TRUE(PerfectMenu::isTouched);
    // By now c has given up the flag and b has taken it. Clearing it on every removal, without
    // asking who holds it, would break b's exclusive hold.
    c->removeFromParent();
    EXPECT_TRUE(PerfectMenu::isTouched) << "b still holds its finger";
}

TEST_F(PerfectMenuTest, EveryFactoryTakesItsItemsInOrder) {
    auto three = [] {
        return std::vector<fl::MenuItem*>{fl::MenuItem::create(), fl::MenuItem::create(),
                                          fl::MenuItem::create()};
    };
    // Compares pointers, count and order against the menu's children; a null menu counts as a
    // failure. The items are copied into a vector of Node pointers so that the two sides have the
    // same type.
    auto holds = [](fl::Menu* m, const std::vector<fl::MenuItem*>& items) {
        return m && std::vector<fl::Node*>(items.begin(), items.end()) == m->getChildren();
    };
    EXPECT_EQ(PerfectMenu::create()->getChildrenCount(), 0u);
    std::vector<fl::MenuItem*> listed = three();
    // The closing null ends the argument list and must not become a child, since the comparison
    // expects exactly three.
    EXPECT_TRUE(holds(PerfectMenu::create(listed[0], listed[1], listed[2], nullptr), listed));
    std::vector<fl::MenuItem*> one = {fl::MenuItem::create()};
    EXPECT_TRUE(holds(PerfectMenu::createWithItem(one[0]), one));
    std::vector<fl::MenuItem*> array = three();
    EXPECT_TRUE(holds(PerfectMenu::createWithArray(array), array));
}

TEST_F(PerfectMenuTest, AKeyPressWaitsWhileAFingerHoldsAnyExclusiveMenu) {
    // The key's target is b while the finger is on a, so only the shared flag can hold the key
    // back.
    b->setFocusable(true);
    fl::EventDispatcher* events = fl::Director::getInstance()->getEventDispatcher();
    touch(Phase::Began, 0, 200, 200);  // a finger holds a1 of the other menu
    events->dispatchKey(fl::KeyCode::Enter, true);
    EXPECT_TRUE(activated.empty()) << "the key would start a second screen change";
    touch(Phase::Ended, 0, 200, 200);
    // The same key works once the finger is up, so the earlier refusal came from the hold and not
    // from the focus setup.
    events->dispatchKey(fl::KeyCode::Enter, true);
    EXPECT_EQ(activated, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_FALSE(PerfectMenu::isTouched) << "a key press never holds the flag";
}

}  // namespace
}  // namespace gametest

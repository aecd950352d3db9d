// The bomb button: its place, pressing and sliding off, touches that pass
// through, a cancelled touch, and switching it off by event or lasting flag.

#include <vector>

#include "GameEvents.h"
#include "engine/events/EventListener.h"
#include "engine/events/NotificationCenter.h"
#include "game/ControlsFixture.h"

namespace gametest {
namespace {

using fl::TouchPhase;

class BomberButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Whatever lies under the button: it hears every touch that the button does not claim.
        below = fl::SingleTouchListener::create();
        below->onTouchBegan = [this](fl::Touch*) {
            ++belowBegan;
            return true;
        };
        fl::Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(below, 1);
    }

    fl::SingleTouchListener* below = nullptr;
    int belowBegan = 0;
};

TEST_F(BomberButtonTest, SitsInsideTheBottomRightCorner) {
    BomberButton* button = addBombButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), fl::Vec2(960, 0));
    EXPECT_EQ(button->getAnchorPoint(), fl::Vec2(1, 0));
    EXPECT_TRUE(shows(button, "bomb_up.png"));
}

TEST_F(BomberButtonTest, PressShowsPressedAndReleaseAnywhereRestores) {
    BomberButton* button = addBombButton();
    const struct {
        float liftX, liftY;
    } lifts[] = {{910, 50}, {400, 400}, {0, 0}};  // on the button, slid far off, in the other corner
    for (const auto& l : lifts) {
        SCOPED_TRACE(testing::Message() << l.liftX << "," << l.liftY);
        touch(TouchPhase::Began, 1, 910, 50);
        EXPECT_TRUE(shows(button, "bomb_down.png"));
        touch(TouchPhase::Moved, 1, l.liftX, l.liftY);
        EXPECT_TRUE(shows(button, "bomb_down.png"));
        touch(TouchPhase::Ended, 1, l.liftX, l.liftY);
        EXPECT_TRUE(shows(button, "bomb_up.png"));
    }
    EXPECT_EQ(belowBegan, 0);  // every press was swallowed
}

TEST_F(BomberButtonTest, TouchOutsideTheButtonPassesThrough) {
    BomberButton* button = addBombButton();
    for (const fl::Vec2& p : {fl::Vec2(859, 50), fl::Vec2(910, 101), fl::Vec2(100, 100)}) {
        touch(TouchPhase::Began, 2, p.x, p.y);
        touch(TouchPhase::Ended, 2, p.x, p.y);
    }
    EXPECT_EQ(belowBegan, 3);
    EXPECT_TRUE(shows(button, "bomb_up.png"));
}

TEST_F(BomberButtonTest, CancelledTouchRestoresTheReadyPicture) {
    BomberButton* button = addBombButton();
    touch(TouchPhase::Began, 1, 910, 50);
    ASSERT_TRUE(shows(button, "bomb_down.png"));
    fl::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    EXPECT_TRUE(shows(button, "bomb_up.png"));
    // The button is ready for the next press.
    touch(TouchPhase::Began, 1, 910, 50);
    EXPECT_TRUE(shows(button, "bomb_down.png"));
}

TEST_F(BomberButtonTest, DisableEventSwitchesItOffForGood) {
    BomberButton* button = addBombButton();
    touch(TouchPhase::Began, 1, 910, 50);  // pressed when the door opens
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kDisableBombButton);
    EXPECT_TRUE(button->isDisabled());
    EXPECT_TRUE(shows(button, "bomb_down.png"));
    EXPECT_TRUE(GameManager::getInstance()->getBombButtonDisabled());
    touch(TouchPhase::Ended, 1, 910, 50);
    EXPECT_TRUE(shows(button, "bomb_down.png"));
    touch(TouchPhase::Began, 3, 910, 50);
    touch(TouchPhase::Ended, 3, 910, 50);
    EXPECT_TRUE(shows(button, "bomb_down.png"));
    EXPECT_EQ(belowBegan, 1);  // no longer claimed: it passes to what lies below
}

TEST_F(BomberButtonTest, LastingFlagSwitchesOffAButtonMadeAfterTheEvent) {
    // The door posted before the button observed: only the game state remembers.
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kDisableBombButton);
    GameManager::getInstance()->setBombButtonDisabled(true);
    BomberButton* button = addBombButton();
    EXPECT_TRUE(button->isDisabled());
    EXPECT_TRUE(shows(button, "bomb_down.png"));
    touch(TouchPhase::Began, 1, 910, 50);
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(BomberButtonTest, StopsObservingWhenItLeaves) {
    BomberButton* button = addBombButton();
    button->retain();
    button->removeFromParent();
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kDisableBombButton);
    EXPECT_FALSE(button->isDisabled());
    button->release();
}

TEST_F(BomberButtonTest, MissingPictureMakesNoButton) {
    fl::SpriteFrameCache::getInstance()->removeSpriteFrameByName("bomb_up.png");
    EXPECT_EQ(BomberButton::create(), nullptr);
}

}  // namespace
}  // namespace gametest

// Keys, the controller's stick and the scripted input steer through the pad
// and the bomb button, by the routing rule; the same angle gives the same
// direction whatever the device.

#include <vector>

#include "engine/events/EventListener.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/MenuItem.h"
#include "engine/platform/InputScript.h"
#include "game/ControlsFixture.h"
#include "platform/desktop/DesktopSteering.h"

namespace gametest {
namespace {

constexpr int kUp = 0, kLeft = 1, kRight = 2, kDown = 3;
using fl::KeyCode;

class DesktopSteeringTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        pad = addPad();
        button = addBombButton();
        steering = std::make_unique<DesktopSteering>(fl::Director::getInstance());
        // The engine's keyboard listeners: menus and the pause key.
        heard = fl::KeyboardListener::create();
        heard->onKeyPressed = [this](KeyCode k) { listenerKeys.push_back(k); };
        events()->addListenerWithFixedPriority(heard, 1);
    }

    void TearDown() override {
        steering.reset();
        ControlsTest::TearDown();
    }

    static fl::EventDispatcher* events() { return fl::Director::getInstance()->getEventDispatcher(); }
    static void key(KeyCode k, bool down) { events()->dispatchKey(k, down); }

    bool knobOnCircleAt(float degrees) const {
        const fl::Vec2 p = knob(pad)->getPosition();
        const fl::Vec2 want = pad->getLimitPos(onPad(degrees, 80) - fl::Vec2(kPadCentre, kPadCentre));
        return std::fabs(p.x - want.x) <= 1 && std::fabs(p.y - want.y) <= 1 && knob(pad)->getOpacity() == 255;
    }
    bool padIdle() const {
        return knob(pad)->getPosition() == fl::Vec2(0, 0) && knob(pad)->getOpacity() == 128 &&
               pad->getTrackedTouch() == -1;
    }

    DirectionButton* pad = nullptr;
    BomberButton* button = nullptr;
    std::unique_ptr<DesktopSteering> steering;
    fl::KeyboardListener* heard = nullptr;
    std::vector<KeyCode> listenerKeys;
};

TEST_F(DesktopSteeringTest, EachSteeringKeyHoldsTheKnobOnItsCircle) {
    const struct {
        KeyCode key;
        float degrees;
        int arrow;
    } cases[] = {
        {KeyCode::Up, 90, kUp},      {KeyCode::W, 90, kUp},    {KeyCode::PadUp, 90, kUp},
        {KeyCode::Down, -90, kDown}, {KeyCode::S, -90, kDown}, {KeyCode::PadDown, -90, kDown},
        {KeyCode::Left, 180, kLeft}, {KeyCode::A, 180, kLeft}, {KeyCode::PadLeft, 180, kLeft},
        {KeyCode::Right, 0, kRight}, {KeyCode::D, 0, kRight},  {KeyCode::PadRight, 0, kRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fl::keyCodeName(c.key));
        key(c.key, true);
        EXPECT_TRUE(knobOnCircleAt(c.degrees));
        EXPECT_EQ(litArrow(pad), c.arrow);
        EXPECT_EQ(pad->getTrackedTouch(), DesktopSteering::kPadTouchId);
        key(c.key, false);
        EXPECT_TRUE(padIdle());
    }
    EXPECT_TRUE(listenerKeys.empty());  // steering keys are the pad's alone
}

TEST_F(DesktopSteeringTest, KeysSteerByTheirPlaceOnTheKeyboard) {
    // An AZERTY keyboard: the key in W's place types "z" and steers up.
    events()->dispatchKey(KeyCode::Z, true, KeyCode::W);
    EXPECT_EQ(litArrow(pad), kUp);
    EXPECT_TRUE(listenerKeys.empty());
    events()->dispatchKey(KeyCode::Z, false, KeyCode::W);
    EXPECT_TRUE(padIdle());
    // The key in Q's place types "a" and does not steer.
    events()->dispatchKey(KeyCode::A, true, KeyCode::Q);
    EXPECT_TRUE(padIdle());
    EXPECT_EQ(listenerKeys, std::vector<KeyCode>{KeyCode::A});
}

TEST_F(DesktopSteeringTest, LastPressedWinsAndTheOneStillHeldTakesOver) {
    key(KeyCode::Right, true);
    key(KeyCode::Up, true);
    EXPECT_EQ(litArrow(pad), kUp);
    key(KeyCode::A, true);
    EXPECT_EQ(litArrow(pad), kLeft);
    key(KeyCode::Up, false);  // not the newest: nothing changes
    EXPECT_EQ(litArrow(pad), kLeft);
    key(KeyCode::A, false);
    EXPECT_EQ(litArrow(pad), kRight);
    EXPECT_TRUE(knobOnCircleAt(0));
    key(KeyCode::Right, false);
    EXPECT_TRUE(padIdle());
}

TEST_F(DesktopSteeringTest, OtherKeysStillReachTheListeners) {
    key(KeyCode::Right, true);
    key(KeyCode::Escape, true);
    key(KeyCode::P, true);
    EXPECT_EQ(listenerKeys, (std::vector<KeyCode>{KeyCode::Escape, KeyCode::P}));
    EXPECT_EQ(litArrow(pad), kRight);
}

TEST_F(DesktopSteeringTest, BombKeysPressAndReleaseTheButton) {
    for (KeyCode k : {KeyCode::Space, KeyCode::Enter, KeyCode::PadA}) {
        SCOPED_TRACE(fl::keyCodeName(k));
        key(k, true);
        EXPECT_TRUE(shows(button, "bomb_down.png"));
        key(k, false);
        EXPECT_TRUE(shows(button, "bomb_up.png"));
    }
    // Two bomb keys: the button comes up with the last of them.
    key(KeyCode::Space, true);
    key(KeyCode::Enter, true);
    key(KeyCode::Space, false);
    EXPECT_TRUE(shows(button, "bomb_down.png"));
    key(KeyCode::Enter, false);
    EXPECT_TRUE(shows(button, "bomb_up.png"));
    EXPECT_TRUE(listenerKeys.empty());
}

TEST_F(DesktopSteeringTest, KeysGoToTheListenersWhenTheGameDoesNotSteer) {
    struct Case {
        const char* why;
        std::function<void()> leave, back;
    };
    const Case cases[] = {
        {"paused", [] { fl::Director::getInstance()->pause(); },
         [] { fl::Director::getInstance()->resume(); }},
        {"game over", [] { GameManager::getInstance()->setIsGameOver(true); },
         [] { GameManager::getInstance()->setIsGameOver(false); }},
        {"no pad", [this] { layer->removeChild(pad); }, [this] { layer->addChild(pad); }},
    };
    fl::RefPtr<DirectionButton> keep(pad);  // off the scene for a while, not gone
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        listenerKeys.clear();
        c.leave();
        EXPECT_FALSE(steering->isSteering());
        key(KeyCode::Right, true);
        key(KeyCode::Space, true);
        EXPECT_EQ(listenerKeys, (std::vector<KeyCode>{KeyCode::Right, KeyCode::Space}));
        EXPECT_TRUE(shows(button, "bomb_up.png"));
        key(KeyCode::Right, false);
        key(KeyCode::Space, false);
        c.back();
        EXPECT_TRUE(steering->isSteering());
    }
}

TEST_F(DesktopSteeringTest, AKeyAlreadyDownWhenSteeringBeginsDoesNotSteer) {
    fl::Director::getInstance()->pause();
    key(KeyCode::Right, true);
    key(KeyCode::Enter, true);  // a menu's choice, held into the level
    fl::Director::getInstance()->resume();
    step();
    EXPECT_TRUE(padIdle());
    key(KeyCode::Enter, false);
    EXPECT_TRUE(shows(button, "bomb_up.png"));
}

TEST_F(DesktopSteeringTest, PauseLetsGoAndResumeTakesTheHeldKeyAgain) {
    key(KeyCode::Down, true);
    key(KeyCode::Space, true);
    fl::Director::getInstance()->pause();
    key(KeyCode::Escape, true);  // the pause key: heard by the listeners, and the controls let go
    EXPECT_TRUE(padIdle());
    EXPECT_TRUE(shows(button, "bomb_up.png"));  // cancelled: no bomb
    fl::Director::getInstance()->resume();
    step();
    EXPECT_EQ(litArrow(pad), kDown);
    EXPECT_TRUE(knobOnCircleAt(-90));
    key(KeyCode::Space, false);
    EXPECT_TRUE(shows(button, "bomb_up.png"));
}

TEST_F(DesktopSteeringTest, FingerOnTheKnobKeepsItAgainstKeys) {
    touch(fl::TouchPhase::Began, 1, kPadCentre, kPadCentre);
    touch(fl::TouchPhase::Moved, 1, kPadCentre, kPadCentre + 60);
    key(KeyCode::Left, true);
    step(3);
    EXPECT_EQ(pad->getTrackedTouch(), 1);
    EXPECT_EQ(litArrow(pad), kUp);
    touch(fl::TouchPhase::Ended, 1, kPadCentre, kPadCentre + 60);
    step();  // the key still held takes the free knob
    EXPECT_EQ(pad->getTrackedTouch(), DesktopSteering::kPadTouchId);
    EXPECT_EQ(litArrow(pad), kLeft);
}

TEST_F(DesktopSteeringTest, StickPastTheDeadZoneSteersAtItsAngle) {
    events()->dispatchStick(0.15f, 0.15f);  // within the dead zone
    EXPECT_TRUE(padIdle());
    events()->dispatchStick(0.7f, 0.7f);  // 45 degrees: up, as a finger there
    EXPECT_EQ(litArrow(pad), kUp);
    EXPECT_TRUE(knobOnCircleAt(45));
    events()->dispatchStick(0.0f, -0.9f);
    EXPECT_EQ(litArrow(pad), kDown);
    events()->dispatchStick(0.1f, 0.0f);
    EXPECT_TRUE(padIdle());
}

TEST_F(DesktopSteeringTest, EveryDeviceWalksTheDirectionAFingerWalksAtTheSameAngle) {
    // Finger offsets from the knob's centre in whole points; the stick is pushed the same way.
    // The diagonals are the table's boundaries, reached exactly by both.
    const struct {
        float dx, dy;
    } cases[] = {{60, 0},   {60, 35}, {50, 50},  {35, 60},  {0, 60},  {-35, 60},  {-50, 50},
                 {-60, 10}, {-60, 0}, {60, -35}, {50, -50}, {0, -60}, {-50, -50}, {-60, -35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        touch(fl::TouchPhase::Began, 1, kPadCentre, kPadCentre);
        touch(fl::TouchPhase::Moved, 1, kPadCentre + c.dx, kPadCentre + c.dy);
        const int byFinger = litArrow(pad);
        touch(fl::TouchPhase::Ended, 1, kPadCentre + c.dx, kPadCentre + c.dy);
        const float length = std::hypot(c.dx, c.dy);
        events()->dispatchStick(c.dx / length, c.dy / length);
        EXPECT_EQ(litArrow(pad), byFinger);
        events()->dispatchStick(0, 0);
        EXPECT_TRUE(padIdle());
        key(KeyCode::Right, true);  // another direction in between, so each case is chosen afresh
        key(KeyCode::Right, false);
    }
}

TEST_F(DesktopSteeringTest, ScriptedKeysAndStickTakeTheSamePath) {
    fl::InputScript script = fl::InputScript::parse(
        "0 key-down d\n1 key-down pad-up\n2 key-up pad-up\n3 key-up d\n4 stick -1 0\n5 key-down space\n",
        "test");
    ASSERT_TRUE(script.getProblems().empty());
    const int arrows[] = {kRight, kUp, kRight, -1, kLeft, kLeft};
    for (uint64_t frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        script.dispatchUpTo(frame, *events());
        if (arrows[frame] < 0) {
            EXPECT_TRUE(padIdle());
        } else {
            EXPECT_EQ(litArrow(pad), arrows[frame]);
        }
    }
    EXPECT_TRUE(shows(button, "bomb_down.png"));
}

TEST_F(DesktopSteeringTest, OutsidePlayTheControllerMovesThroughTheMenus) {
    std::vector<std::string> pressed;
    fl::Menu* menu = fl::Menu::create();
    menu->setPosition(fl::Vec2(0, 0));
    menu->setFocusable(true);
    for (const char* name : {"first", "second"}) {
        fl::Node* look = fl::Node::create();
        look->setContentSize(fl::Size(100, 50));
        auto* item = fl::SpriteMenuItem::create(look, nullptr, nullptr,
                                                [&pressed, name](fl::MenuItem*) { pressed.push_back(name); });
        item->setPosition(fl::Vec2(name[0] == 'f' ? 300.f : 500.f, 400));
        menu->addChild(item);
    }
    bool wentBack = false;
    layer->addChild(menu);
    menu->setBackCallback([&wentBack] { wentBack = true; });
    step();
    // In play the d-pad steers and A lays a bomb: the menu hears nothing.
    key(KeyCode::PadRight, true);
    key(KeyCode::PadRight, false);
    key(KeyCode::PadA, true);
    key(KeyCode::PadA, false);
    EXPECT_TRUE(pressed.empty());
    // Paused (the pause dialog's menus): the same buttons move the focus and press.
    fl::Director::getInstance()->pause();
    key(KeyCode::PadRight, true);  // shows the focus
    key(KeyCode::PadRight, true);
    key(KeyCode::PadA, true);
    EXPECT_EQ(pressed, std::vector<std::string>{"second"});
    key(KeyCode::PadB, true);
    EXPECT_TRUE(wentBack);
    EXPECT_TRUE(padIdle());
    EXPECT_TRUE(listenerKeys.empty());  // used by the focus, so not passed on
    fl::Director::getInstance()->resume();
}

TEST_F(DesktopSteeringTest, GoneSteeringLeavesTheDispatcherAlone) {
    steering.reset();
    key(KeyCode::Right, true);
    EXPECT_TRUE(padIdle());
    EXPECT_EQ(listenerKeys, std::vector<KeyCode>{KeyCode::Right});
}

}  // namespace
}  // namespace gametest

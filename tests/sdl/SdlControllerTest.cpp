// Game controllers through SDL's own game-controller path, on SDL's virtual
// joystick: plugged in while the translator runs, buttons as the Pad keys,
// the left stick with y up, and a pulled plug letting go of what it held.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputFilter.h"
#include "engine/sdl/SdlEventTranslator.h"
#include "tests/sdl/SdlTestSupport.h"

namespace fl {
namespace test {
namespace {

// Hears what reaches the input filter, as the desktop's steering would.
class HeardFilter : public InputFilter {
public:
    bool filterKey(KeyCode key, KeyCode physical, bool pressed) override {
        keys.push_back(std::string(pressed ? "+" : "-") + keyCodeName(key) + "@" + keyCodeName(physical));
        return false;
    }
    void filterStick(float x, float y) override { sticks.push_back(Vec2(x, y)); }
    std::vector<std::string> keys;
    std::vector<Vec2> sticks;
};

class SdlControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDisplaylessDrivers();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        dispatcher.setInputFilter(&filter);
        pump();
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        pump();
        translator.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        AutoreleasePool::getInstance().drain();
    }

    void plugIn() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device)) << "a virtual controller has a mapping";
        joystick = SDL_JoystickOpen(device);  // our handle to move its buttons and sticks
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        pump();
    }
    void pullOut() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device);
        device = -1;
        pump();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick, a, value);
        pump();
    }
    // Everything SDL has queued, through the translator, as the window's loop does.
    void pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) translator->handle(e);
    }

    EventDispatcher dispatcher;
    HeardFilter filter;
    std::unique_ptr<SdlEventTranslator> translator =
        std::make_unique<SdlEventTranslator>(&dispatcher, nullptr);
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlControllerTest, PluggedInControllerIsOpenedAndItsButtonsArePadKeys) {
    EXPECT_EQ(translator->getControllerCount(), 0u);
    plugIn();
    ASSERT_EQ(translator->getControllerCount(), 1u);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);  // no Pad key: not passed on
    EXPECT_EQ(filter.keys, (std::vector<std::string>{"+pad-right@pad-right", "+pad-a@pad-a", "-pad-a@pad-a",
                                                     "-pad-right@pad-right"}));
}

TEST_F(SdlControllerTest, LeftStickArrivesWithYUp) {
    plugIn();
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player: up
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 20000);  // the right stick does not steer
    ASSERT_GE(filter.sticks.size(), 2u);
    EXPECT_EQ(filter.sticks.back(), Vec2(1, 1));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(filter.sticks.back(), Vec2(0, 0));
}

TEST_F(SdlControllerTest, PulledPlugLetsGoOfWhatItHeldAndAReplugWorksAgain) {
    plugIn();
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    filter.keys.clear();
    filter.sticks.clear();
    pullOut();
    EXPECT_EQ(translator->getControllerCount(), 0u);
    EXPECT_EQ(filter.keys, std::vector<std::string>{"-pad-up@pad-up"});
    ASSERT_EQ(filter.sticks.size(), 1u);
    EXPECT_EQ(filter.sticks[0], Vec2(0, 0));

    plugIn();
    EXPECT_EQ(translator->getControllerCount(), 1u);
    button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(filter.keys.back(), "+pad-b@pad-b");
}

TEST_F(SdlControllerTest, KeysCarryTheirPlaceOnTheKeyboard) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_z;  // an AZERTY keyboard's key in W's place
    e.key.keysym.scancode = SDL_SCANCODE_W;
    translator->handle(e);
    e.key.keysym.sym = 0x0446;  // a Cyrillic letter the engine cannot name, in W's place too
    translator->handle(e);
    EXPECT_EQ(filter.keys, (std::vector<std::string>{"+z@w", "+w@w"}));
}

}  // namespace
}  // namespace test
}  // namespace fl

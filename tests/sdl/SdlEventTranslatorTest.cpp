/*
 * Pushes hand-made SDL events through SDL's own queue into an SdlEventTranslator and checks what
 * comes out: touches and keys heard by real listeners on an EventDispatcher, background and
 * foreground calls on an Application, and the Result returned for each event. The fixture gives
 * the translator a fixed window geometry, so expected touch points can be worked out by hand. Its
 * listeners append to two vectors, which the tests compare with the wanted sequence, so order
 * counts as much as content.
 */
#include "engine/sdl/SdlEventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/Application.h"
#include "tests/sdl/SdlTestSupport.h"

namespace fl {
namespace test {
namespace {

// One touch callback as the listener saw it. The values are copied out during the callback, so the
// checks do not need the Touch afterwards.
struct Heard {
    TouchPhase phase;
    int id;
    Vec2 at;
};

// Counts the calls instead of keeping a flag, so a transition reported twice fails a test just as
// one that never came.
class CountingApp : public Application {
public:
    bool didFinishLaunching() override { return true; }
    void didEnterBackground() override { ++background; }
    void willEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

// Coordinates are window units with y down, as SDL reports them. `which` is 0 for an ordinary
// mouse and SDL_TOUCH_MOUSEID for the mouse events SDL makes out of touches.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state field says the left button is held even where no press came first. A translator that
// trusted this field would report moves for the first and last motions of the mouse test, which
// expects none.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, y down, not window units. The touch
// device is the same for every finger, so only the finger id tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Only the keycode is filled in and the scancode stays 0, so the names the key test expects must
// come from `sym`. A nonzero `repeat` marks a press that comes from holding the key down.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

class SdlEventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before SDL is started, because SDL chooses its drivers during initialisation.
        useDisplaylessDrivers();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        auto* touches = SingleTouchListener::create();
        touches->onTouchBegan = [this](Touch* t) {
            heard.push_back({TouchPhase::Began, t->getId(), t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](Touch* t) {
            heard.push_back({TouchPhase::Moved, t->getId(), t->getLocation()});
        };
        touches->onTouchEnded = [this](Touch* t) {
            heard.push_back({TouchPhase::Ended, t->getId(), t->getLocation()});
        };
        touches->onTouchCancelled = [this](Touch* t) {
            heard.push_back({TouchPhase::Cancelled, t->getId(), t->getLocation()});
        };
        dispatcher.addListenerWithFixedPriority(touches, 1);
        auto* keys = KeyboardListener::create();
        // Presses and releases share one vector with "+" and "-" in front, so their order relative
        // to each other is checked too.
        keys->onKeyPressed = [this](KeyCode k) { keysHeard.push_back(std::string("+") + keyCodeName(k)); };
        keys->onKeyReleased = [this](KeyCode k) { keysHeard.push_back(std::string("-") + keyCodeName(k)); };
        dispatcher.addListenerWithFixedPriority(keys, 2);
        // A 400 x 300 window on a 2x drawable (800 x 600 pixels) showing a 200 x 100 frame:
        // 4 pixels a point, the frame 400 pixels tall starting 100 pixels down.
        translator.setGeometry(400, 300, 800, 600, Letterbox::fit(Size(200, 100), 800, 600));
    }
    // The listeners' lambdas hold a pointer to this fixture, so the dispatcher lets go of them
    // while the fixture still exists. SDL_QuitSubSystem pairs with the init in SetUp, as SDL
    // counts its subsystem users.
    void TearDown() override {
        dispatcher.removeAllListeners();
        AutoreleasePool::getInstance().drain();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Through SDL's queue, as the runner receives them.
    std::vector<SdlEventTranslator::Result> feed(std::vector<SDL_Event> events) {
        // Drops whatever SDL queued by itself, such as events from start-up. Without this the
        // results would not line up one to one with the events fed, and tests index them by
        // position.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        std::vector<SdlEventTranslator::Result> results;
        SDL_Event e;
        while (SDL_PollEvent(&e)) results.push_back(translator.handle(e));
        return results;
    }

    // The size is asserted first because the loop indexes `heard` by the length of `want`. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void expectHeard(const std::vector<Heard>& want) {
        ASSERT_EQ(heard.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(heard[i].phase, want[i].phase);
            EXPECT_EQ(heard[i].id, want[i].id);
            EXPECT_NEAR(heard[i].at.x, want[i].at.x, 1e-3);
            EXPECT_NEAR(heard[i].at.y, want[i].at.y, 1e-3);
        }
    }

    // The application and dispatcher are declared before the translator, which takes their
    // addresses when it is constructed and is destroyed before them.
    CountingApp app;
    EventDispatcher dispatcher;
    SdlEventTranslator translator{&dispatcher, &app};
    std::vector<Heard> heard;
    std::vector<std::string> keysHeard;
};

// A window point doubles into pixels, then x = px / 4 and y = 100 - (py - 100) / 4. So (100, 75)
// becomes pixels (200, 150) and y = 100 - 12.5 = 87.5. The right button neither starts a second
// touch nor disturbs the one in progress.
TEST_F(SdlEventTranslatorTest, MouseIsTouchZeroThroughTheLetterboxWithYUp) {
    feed({
        mouseMotion(10, 10),                        // no button down: no touch
        mouseButton(SDL_MOUSEBUTTONDOWN, 100, 75),  // pixels (200, 150): points (50, 87.5)
        mouseMotion(150, 200),                      // pixels (300, 400): points (75, 25)
        mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
        mouseButton(SDL_MOUSEBUTTONUP, 200, 50),  // pixels (400, 100): the frame's top edge
        mouseMotion(120, 120),
    });
    expectHeard({
        {TouchPhase::Began, 0, {50, 87.5f}},
        {TouchPhase::Moved, 0, {75, 25}},
        {TouchPhase::Ended, 0, {100, 100}},
    });
}

// Fingers are numbered from 1, since 0 is the mouse: 1001 becomes 1 and 2002 becomes 2. When 1001
// lifts, 3003 gets the free id 1 while 2002 keeps its own. A touch outside the frame is still
// delivered, unclamped: pixel y 600 gives 100 - 500 / 4 = -25.
TEST_F(SdlEventTranslatorTest, TwoFingersAreTwoTouchesWithTheirOwnIds) {
    feed({
        finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f),   // pixels (200, 300): points (50, 50)
        finger(SDL_FINGERDOWN, 2002, 0.75f, 0.25f),  // pixels (600, 150): points (150, 87.5)
        // The mouse SDL makes from a finger is not a second touch.
        mouseButton(SDL_MOUSEBUTTONDOWN, 100, 150, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        mouseMotion(110, 150, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERMOTION, 2002, 0.5f, 0.5f),  // points (100, 50)
        finger(SDL_FINGERMOTION, 1001, 0.0f, 1.0f),  // pixels (0, 600): points (0, -25), below the frame
        finger(SDL_FINGERUP, 1001, 0.0f, 1.0f),
        finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f),  // already up: nothing
        finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f),    // takes the free id again
        finger(SDL_FINGERUP, 2002, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 3003, 0.5f, 0.5f),
    });
    expectHeard({
        {TouchPhase::Began, 1, {50, 50}},
        {TouchPhase::Began, 2, {150, 87.5f}},
        {TouchPhase::Moved, 2, {100, 50}},
        {TouchPhase::Moved, 1, {0, -25}},
        {TouchPhase::Ended, 1, {0, -25}},
        {TouchPhase::Began, 1, {100, 50}},
        {TouchPhase::Ended, 2, {100, 50}},
        {TouchPhase::Ended, 1, {100, 50}},
    });
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 0u);
}

TEST_F(SdlEventTranslatorTest, FocusLossAndMinimiseMakeOneBackgroundAndOneReturn) {
    // SDL hides and shows a window while it makes the renderer: that is no trip to the background.
    feed({window(SDL_WINDOWEVENT_SHOWN), window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)});
    EXPECT_EQ(app.background, 0);
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 75), finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    ASSERT_EQ(dispatcher.getActiveTouchCount(), 2u);
    // Losing focus and being minimised are two reasons for the same state, so the second must not
    // count as another trip to the background.
    feed({window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 0);
    EXPECT_TRUE(translator.isInBackground());
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 0u) << "touches in progress are cancelled";
    // Two Began entries come first, so indices 2 and 3 are the cancellations. The assertion guards
    // those two lookups.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2].phase, TouchPhase::Cancelled);
    EXPECT_EQ(heard[3].phase, TouchPhase::Cancelled);

    // The cancelled touches' later events and new presses in the background go nowhere.
    feed({mouseButton(SDL_MOUSEBUTTONUP, 100, 75), finger(SDL_FINGERUP, 5, 0.5f, 0.5f),
          mouseButton(SDL_MOUSEBUTTONDOWN, 100, 75)});
    EXPECT_EQ(heard.size(), 4u);

    feed({window(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_EQ(app.foreground, 0) << "restored but not yet focused";
    // The repeated focus event checks that a return is reported once, not once per event.
    feed({window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_FALSE(translator.isInBackground());
}

// Return and keypad Enter share one name. The repeat, Shift and F11 leave nothing in `keysHeard`,
// and are told apart by their results instead.
TEST_F(SdlEventTranslatorTest, KeysQuitAndFullscreen) {
    auto results = feed({
        key(SDL_KEYDOWN, SDLK_a),
        key(SDL_KEYDOWN, SDLK_a, 1),
        key(SDL_KEYUP, SDLK_a),
        key(SDL_KEYDOWN, SDLK_UP),
        key(SDL_KEYDOWN, SDLK_RETURN),
        key(SDL_KEYDOWN, SDLK_KP_ENTER),
        key(SDL_KEYDOWN, SDLK_7),
        key(SDL_KEYDOWN, SDLK_F2),
        key(SDL_KEYDOWN, SDLK_LSHIFT),
        key(SDL_KEYDOWN, SDLK_F11),
        [] {
            SDL_Event q{};
            q.type = SDL_QUIT;
            return q;
        }(),
        window(SDL_WINDOWEVENT_CLOSE),
    });
    EXPECT_EQ(keysHeard, (std::vector<std::string>{"+a", "-a", "+up", "+enter", "+enter", "+7", "+f2"}));
    // One result per event in feeding order: index 1 is the repeated A, 8 is Shift, 9 is F11, 10
    // is SDL_QUIT and 11 is the window close.
    ASSERT_EQ(results.size(), 12u);
    EXPECT_EQ(results[1], SdlEventTranslator::Result::Ignored) << "key repeat";
    EXPECT_EQ(results[8], SdlEventTranslator::Result::Ignored) << "a key the engine has no name for";
    EXPECT_EQ(results[9], SdlEventTranslator::Result::ToggleFullscreen);
    EXPECT_EQ(results[10], SdlEventTranslator::Result::Quit);
    EXPECT_EQ(results[11], SdlEventTranslator::Result::Quit);
}

}  // namespace
}  // namespace test
}  // namespace fl

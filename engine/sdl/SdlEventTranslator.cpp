/*
 * Turns SDL events into key, stick and touch dispatches and life-cycle calls, and returns what is
 * left to the caller: quitting, toggling fullscreen or taking a new size. handle() deals with keys
 * and window events itself, gives controller events to controller() and passes the rest to
 * touch(). Mouse and finger positions go through the geometry last given to setGeometry(), so
 * after a Resized result they are mapped with the old sizes until it is called again. The records
 * of touches and controllers make sure that a touch or Pad key ends only if its start was
 * dispatched.
 */
#include "engine/sdl/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"

namespace fl {

void SdlEventTranslator::setGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight,
                                     const Letterbox& box) {
    // fromWindow() divides by the window size, so a size of zero or less becomes 1.
    _windowW = std::max(windowWidth, 1);
    _windowH = std::max(windowHeight, 1);
    _pixelW = std::max(pixelWidth, 1);
    _pixelH = std::max(pixelHeight, 1);
    _box = box;
}

// With a window 800 wide and a drawable 1600 wide, x = 400 becomes pixel 800; only then does the
// letterbox take off its bar and its scale.
Vec2 SdlEventTranslator::fromWindow(float x, float y) const {
    // Window coordinates differ from pixels on high-density screens.
    return _box.toPoints(x * static_cast<float>(_pixelW) / static_cast<float>(_windowW),
                         y * static_cast<float>(_pixelH) / static_cast<float>(_windowH));
}

Vec2 SdlEventTranslator::fromNormalised(float x, float y) const {
    return _box.toPoints(x * static_cast<float>(_pixelW), y * static_cast<float>(_pixelH));
}

KeyCode SdlEventTranslator::keyFromSdl(int32_t k) {
    // This range and the two below count on KeyCode listing letters, digits and F keys without
    // gaps in SDL's order: SDLK_c is SDLK_a + 2 and gives A + 2. Reordering KeyCode would mix up
    // keys without any compile error.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        default:
            return KeyCode::Unknown;
    }
}

// A scancode names the place of a key, whatever the layout prints on it. On a French AZERTY
// keyboard the key that types A sits where Q is on a US one, so keyFromSdl() gives A for it and
// this gives Q.
KeyCode SdlEventTranslator::keyFromScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL numbers the digit row 1 to 9, then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Num0;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Back;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Enter;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        default:
            return KeyCode::Unknown;
    }
}

// Each Pad key returned here must lie between PadUp and PadBack and less than 32 after PadUp,
// because controller() keeps it as a bit of held and closeController() walks that range to release
// it. Other buttons give Unknown, which controller() ignores.
KeyCode SdlEventTranslator::keyFromControllerButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::PadRight;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::PadBack;
        default:
            return KeyCode::Unknown;
    }
}

// Closes the handles without dispatching any release. SDL frees its controllers when that
// subsystem shuts down, so the translator has to go before SDL does.
SdlEventTranslator::~SdlEventTranslator() {
    for (Controller& c : _controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
}

// Takes a copy and erases the entry before anything is dispatched, so a handler that asks
// getControllerCount() already finds the controller gone, and nothing below depends on a place in
// the vector.
void SdlEventTranslator::closeController(size_t index) {
    Controller c = _controllers[index];
    _controllers.erase(_controllers.begin() + static_cast<std::ptrdiff_t>(index));
    // What the controller held is let go: a pulled plug must not leave the player walking.
    for (int k = static_cast<int>(KeyCode::PadUp); k <= static_cast<int>(KeyCode::PadBack); ++k) {
        // Bit 0 stands for PadUp, so held = 5 releases PadUp and the key two places after it.
        if (c.held & (1u << (k - static_cast<int>(KeyCode::PadUp))))
            _dispatcher->dispatchKey(static_cast<KeyCode>(k), false);
    }
    // Centred only if this controller had moved the stick. The call does not say which controller
    // it speaks for, so a needless zero could be taken for another one's.
    if (c.x != 0 || c.y != 0) _dispatcher->dispatchStick(0, 0);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
}

// Answers the controller events. Everything except an added device is looked up by SDL's instance
// id, and events of controllers that are not in the list are ignored.
SdlEventTranslator::Result SdlEventTranslator::controller(const SDL_Event& e) {
    auto find = [this](int32_t instance) {
        return std::find_if(_controllers.begin(), _controllers.end(),
                            [instance](const Controller& c) { return c.instance == instance; });
    };
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added device, which is an index that holds only for the moment; in the other
            // controller events it is the instance id. That is why the id is read from the opened
            // controller and stored.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                logWarn("game controller %d cannot be opened: %s", e.cdevice.which, SDL_GetError());
                return Result::Ignored;
            }
            int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts how often a controller is opened and hands out the same handle again, so
            // the close below takes back only the extra count and the stored handle stays open.
            if (find(instance) != _controllers.end()) {
                SDL_GameControllerClose(pad);  // opened twice: one handle is enough
                return Result::Ignored;
            }
            const char* name = SDL_GameControllerName(pad);
            logInfo("game controller connected: %s", name ? name : "(no name)");
            _controllers.push_back({instance, pad, 0, 0, 0});
            return Result::Handled;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = find(e.cdevice.which);
            if (it == _controllers.end()) return Result::Ignored;
            logInfo("game controller disconnected");
            closeController(static_cast<size_t>(it - _controllers.begin()));
            return Result::Handled;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = find(e.cbutton.which);
            KeyCode key = keyFromControllerButton(e.cbutton.button);
            if (it == _controllers.end() || key == KeyCode::Unknown) return Result::Ignored;
            uint32_t bit = 1u << (static_cast<int>(key) - static_cast<int>(KeyCode::PadUp));
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // A press already recorded, or a release without a press, changes nothing, so the
            // presses and releases of a controller's key alternate.
            if (down == ((it->held & bit) != 0)) return Result::Ignored;
            it->held = down ? (it->held | bit) : (it->held & ~bit);
            _dispatcher->dispatchKey(key, down);
            return Result::Handled;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = find(e.caxis.which);
            if (it == _controllers.end()) return Result::Ignored;
            // SDL's axis runs from -32768 to 32767. Dividing by 32767 makes the far end exactly 1,
            // and the clamp brings -32768, which lands just below -1, back to -1.
            float v = std::max(-1.0f, std::min(1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                it->x = v;
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                it->y = -v;  // SDL's y grows downward
            } else {
                return Result::Ignored;
            }
            // SDL reports one axis per event, so the stored value of the other one is sent along:
            // a push into the corner arrives as (1, 0) and then (1, 1).
            _dispatcher->dispatchStick(it->x, it->y);
            return Result::Handled;
        }
        default:
            return Result::Ignored;
    }
}

// The mouse is touch 0 from button down to button up, and a finger keeps its id from down to up.
// handle() sends everything it does not know here, so unrelated events must fall through to
// Ignored.
SdlEventTranslator::Result SdlEventTranslator::touch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL mirrors fingers as a mouse too; the fingers speak for themselves.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return Result::Ignored;
            Vec2 p = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // dropTouches() runs only on the way into the background, so a touch begun after
                // it would go on there uncancelled.
                if (_background) return Result::Ignored;
                _mouseDown = true;
                _dispatcher->dispatchTouch(TouchPhase::Began, 0, p);
            } else {
                // After dropTouches() the button may still be held. Its release then belongs to no
                // touch and is dropped.
                if (!_mouseDown) return Result::Ignored;
                _mouseDown = false;
                _dispatcher->dispatchTouch(TouchPhase::Ended, 0, p);
            }
            return Result::Handled;
        }
        case SDL_MOUSEMOTION:
            // A mouse that moves without a button down is no touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return Result::Ignored;
            _dispatcher->dispatchTouch(
                TouchPhase::Moved, 0,
                fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return Result::Handled;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            // Both ids are compared, since a finger id is only meaningful together with its touch
            // device.
            auto it = std::find_if(_fingers.begin(), _fingers.end(), [&](const Finger& x) {
                return x.device == f.touchId && x.finger == f.fingerId;
            });
            Vec2 p = fromNormalised(f.x, f.y);
            if (e.type == SDL_FINGERDOWN) {
                if (_background || it != _fingers.end()) return Result::Ignored;
                // With ids 1 and 3 held the next finger gets 2, so the ids stay small however
                // large SDL's own are.
                int id = kFirstFingerId;  // the lowest id no finger holds
                while (std::any_of(_fingers.begin(), _fingers.end(),
                                   [&](const Finger& x) { return x.id == id; }))
                    ++id;
                _fingers.push_back({f.touchId, f.fingerId, id});
                _dispatcher->dispatchTouch(TouchPhase::Began, id, p);
                return Result::Handled;
            }
            if (it == _fingers.end()) return Result::Ignored;
            // Copied out because the erase below invalidates the iterator.
            int id = it->id;
            if (e.type == SDL_FINGERMOTION) {
                _dispatcher->dispatchTouch(TouchPhase::Moved, id, p);
            } else {
                _fingers.erase(it);
                _dispatcher->dispatchTouch(TouchPhase::Ended, id, p);
            }
            return Result::Handled;
        }
        default:
            return Result::Ignored;
    }
}

// The translator's own records go as well as the dispatcher's touches. A finger still on the glass
// is then unknown, and its moves and its lift are ignored until it comes down again.
void SdlEventTranslator::dropTouches() {
    _mouseDown = false;
    _fingers.clear();
    _dispatcher->cancelAllTouches();
}

// Losing focus and being minimised are two causes of one state. A window that loses focus and is
// then minimised enters the background once, and it comes back only when both are undone.
void SdlEventTranslator::updateBackground() {
    bool background = _minimised || !_focused;
    if (background == _background) return;
    _background = background;
    if (background) {
        // Touches are cancelled first, so the application hears of the background with none in
        // progress.
        dropTouches();
        if (_app) _app->didEnterBackground();
    } else if (_app) {
        _app->willEnterForeground();
    }
}

SdlEventTranslator::Result SdlEventTranslator::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats the key-down event while a key is held; dropping the repeats leaves one
            // press per stroke.
            if (e.key.repeat) return Result::Ignored;
            // F11 stays with the caller and is not dispatched, although keyFromSdl() has a key for
            // it. Its release is ignored, so one stroke toggles once.
            if (e.key.keysym.sym == SDLK_F11) {
                return e.type == SDL_KEYDOWN ? Result::ToggleFullscreen : Result::Ignored;
            }
            KeyCode key = keyFromSdl(e.key.keysym.sym);
            KeyCode physical = keyFromScancode(e.key.keysym.scancode);
            // A layout whose letters the engine cannot name still has keys at known places.
            if (key == KeyCode::Unknown) key = physical;
            if (key == KeyCode::Unknown) return Result::Ignored;
            // The physical key may be Unknown here: a key that has a name is dispatched even if
            // its place has none.
            _dispatcher->dispatchKey(key, e.type == SDL_KEYDOWN, physical);
            return Result::Handled;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                // Not HIDDEN / SHOWN: SDL sends those while it re-creates a window for its renderer.
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimised = false;
                    break;
                // SDL sends SIZE_CHANGED for every change of size and RESIZED as well when the
                // change came from outside the program, so the caller may get Resized twice for
                // one change.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    return Result::Resized;
                case SDL_WINDOWEVENT_CLOSE:
                    return Result::Quit;
                default:
                    return Result::Ignored;
            }
            // Only the focus and minimise cases get here. They just set their flag, and this
            // compares the flags with the state last reported, so a repeated event calls nothing.
            updateBackground();
            return Result::Handled;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return controller(e);
        default:
            return touch(e);
    }
}

}  // namespace fl

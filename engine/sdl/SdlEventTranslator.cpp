#include "engine/sdl/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"

namespace fl {

void SdlEventTranslator::setGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight,
                                     const Letterbox& box) {
    _windowW = std::max(windowWidth, 1);
    _windowH = std::max(windowHeight, 1);
    _pixelW = std::max(pixelWidth, 1);
    _pixelH = std::max(pixelHeight, 1);
    _box = box;
}

Vec2 SdlEventTranslator::fromWindow(float x, float y) const {
    // Window coordinates differ from pixels on high-density screens.
    return _box.toPoints(x * static_cast<float>(_pixelW) / static_cast<float>(_windowW),
                         y * static_cast<float>(_pixelH) / static_cast<float>(_windowH));
}

Vec2 SdlEventTranslator::fromNormalised(float x, float y) const {
    return _box.toPoints(x * static_cast<float>(_pixelW), y * static_cast<float>(_pixelH));
}

KeyCode SdlEventTranslator::keyFromSdl(int32_t k) {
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

SdlEventTranslator::Result SdlEventTranslator::touch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL mirrors fingers as a mouse too; the fingers speak for themselves.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return Result::Ignored;
            Vec2 p = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (_background) return Result::Ignored;
                _mouseDown = true;
                _dispatcher->dispatchTouch(TouchPhase::Began, 0, p);
            } else {
                if (!_mouseDown) return Result::Ignored;
                _mouseDown = false;
                _dispatcher->dispatchTouch(TouchPhase::Ended, 0, p);
            }
            return Result::Handled;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return Result::Ignored;
            _dispatcher->dispatchTouch(
                TouchPhase::Moved, 0,
                fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return Result::Handled;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            auto it = std::find_if(_fingers.begin(), _fingers.end(), [&](const Finger& x) {
                return x.device == f.touchId && x.finger == f.fingerId;
            });
            Vec2 p = fromNormalised(f.x, f.y);
            if (e.type == SDL_FINGERDOWN) {
                if (_background || it != _fingers.end()) return Result::Ignored;
                int id = kFirstFingerId;  // the lowest id no finger holds
                while (std::any_of(_fingers.begin(), _fingers.end(),
                                   [&](const Finger& x) { return x.id == id; }))
                    ++id;
                _fingers.push_back({f.touchId, f.fingerId, id});
                _dispatcher->dispatchTouch(TouchPhase::Began, id, p);
                return Result::Handled;
            }
            if (it == _fingers.end()) return Result::Ignored;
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

void SdlEventTranslator::dropTouches() {
    _mouseDown = false;
    _fingers.clear();
    _dispatcher->cancelAllTouches();
}

void SdlEventTranslator::updateBackground() {
    bool background = _minimised || !_focused;
    if (background == _background) return;
    _background = background;
    if (background) {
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
            if (e.key.repeat) return Result::Ignored;
            if (e.key.keysym.sym == SDLK_F11) {
                return e.type == SDL_KEYDOWN ? Result::ToggleFullscreen : Result::Ignored;
            }
            KeyCode key = keyFromSdl(e.key.keysym.sym);
            if (key == KeyCode::Unknown) return Result::Ignored;
            _dispatcher->dispatchKey(key, e.type == SDL_KEYDOWN);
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
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    return Result::Resized;
                case SDL_WINDOWEVENT_CLOSE:
                    return Result::Quit;
                default:
                    return Result::Ignored;
            }
            updateBackground();
            return Result::Handled;
        default:
            return touch(e);
    }
}

}  // namespace fl

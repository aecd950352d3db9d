#pragma once
// SDL's events in the engine's terms: the mouse's left button as touch 0,
// fingers as touches from kFirstFingerId up (each keeps its id while down),
// positions through the letterbox into view points with y up; keys as
// KeyCodes; focus loss or minimising as one didEnterBackground and the return
// as one willEnterForeground (touches in progress are cancelled). Keys carry
// their place on the keyboard too (SDL's scancode), so steering works on any
// layout. Game controllers (SDL's game-controller API) are opened when they
// are plugged in and closed when they go; their buttons arrive as the Pad
// keys and the left stick through EventDispatcher::dispatchStick.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/events/KeyCode.h"
#include "engine/sdl/Letterbox.h"

union SDL_Event;

namespace fl {

class Application;
class EventDispatcher;

class SdlEventTranslator {
public:
    enum class Result { Ignored, Handled, ToggleFullscreen, Resized, Quit };
    static constexpr int kFirstFingerId = 1;

    /// Both must outlive the translator; `app` may be null (no life-cycle calls).
    SdlEventTranslator(EventDispatcher* dispatcher, Application* app) : _dispatcher(dispatcher), _app(app) {}

    /// The window in SDL's window coordinates, its drawable in pixels and where the frame sits on it.
    void setGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight,
                     const Letterbox& box);
    Result handle(const SDL_Event& event);

    bool isInBackground() const { return _background; }
    /// The engine's key for an SDL key code (Unknown when the engine has none).
    static KeyCode keyFromSdl(int32_t sdlKey);
    /// The engine's key at the place of an SDL scancode (Unknown when the engine has none).
    static KeyCode keyFromScancode(int scancode);
    /// The Pad key of an SDL game-controller button (Unknown for the others).
    static KeyCode keyFromControllerButton(int button);
    size_t getControllerCount() const { return _controllers.size(); }
    ~SdlEventTranslator();
    SdlEventTranslator(const SdlEventTranslator&) = delete;
    SdlEventTranslator& operator=(const SdlEventTranslator&) = delete;

private:
    struct Controller {
        int32_t instance;
        void* handle;   // SDL_GameController*
        uint32_t held;  // a bit per Pad key held down
        float x, y;     // the left stick, y up
    };
    struct Finger {
        int64_t device, finger;
        int id;
    };
    Vec2 fromWindow(float x, float y) const;
    Vec2 fromNormalised(float x, float y) const;
    Result touch(const SDL_Event& e);
    void updateBackground();
    void dropTouches();
    Result controller(const SDL_Event& e);
    void closeController(size_t index);

    EventDispatcher* _dispatcher;
    Application* _app;
    int _windowW = 1, _windowH = 1, _pixelW = 1, _pixelH = 1;
    Letterbox _box = Letterbox::identity(1, 1);
    bool _mouseDown = false;
    std::vector<Finger> _fingers;
    std::vector<Controller> _controllers;
    bool _focused = true, _minimised = false, _background = false;
};

}  // namespace fl

#pragma once
// Runs the application in a resizable SDL window: events translated each
// frame, the frame letterboxed into the window, F11 for desktop fullscreen,
// closing the window ends the director. The game advances on a fixed clock
// in whole 1/60 s steps (at most a few per displayed frame after a stall)
// and is drawn once per displayed frame, so it plays at the same speed on a
// 60, 120 or 144 Hz display; without vsync the loop paces itself at 60.
// Frame numbers (--frames, scripted input, shots) count game steps.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/sdl/FrameCapture.h"

struct SDL_Window;

namespace fl {

class Application;
class InputScript;
class Scene;
class SdlEventTranslator;
class SdlRenderer;

struct WindowRunOptions {
    uint64_t frames = 0;  // 0 = until the window closes
    bool vsync = true;
    /// Off: frames follow each other at once with a fixed step (tests).
    bool pace = true;
    CaptureOptions capture;
    std::string inputFile;
};

class SdlWindowRunner {
public:
    /// The window opens at `frameSize`; a view of that size is made when the director has none.
    SdlWindowRunner(Application* app, const Size& frameSize, WindowRunOptions options);
    ~SdlWindowRunner();
    SdlWindowRunner(const SdlWindowRunner&) = delete;
    SdlWindowRunner& operator=(const SdlWindowRunner&) = delete;

    /// 0 after a clean end; 1 when SDL, the window or the launch failed, or a picture was not saved.
    int run();
    const FrameStats& getStats() const { return _stats; }
    SdlRenderer* getRenderer() const { return _renderer.get(); }
    SDL_Window* getWindow() const { return _window; }

private:
    bool open();
    void draw(Scene* scene);
    void syncGeometry();
    void toggleFullscreen();

    Application* _app;
    Size _frameSize;
    WindowRunOptions _options;
    FrameCapture _capture;
    bool _videoUp = false;
    bool _controllersUp = false;
    bool _vsyncHolds = false;
    SDL_Window* _window = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlEventTranslator> _translator;
    std::unique_ptr<InputScript> _script;
    std::string _title;
    FrameStats _stats;
    uint64_t _frame = 0;
    bool _shootThisFrame = false;
    bool _screenshotNow = false;
};

}  // namespace fl

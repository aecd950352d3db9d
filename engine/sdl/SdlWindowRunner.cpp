/*
 * Plays the application in an SDL window, from start-up through the frame loop to an optional
 * closing screenshot. run() calls open(), launches the application, then repeats one cycle:
 * refresh the geometry, translate events, turn elapsed time into whole game steps and hand each to
 * the director. The director draws through the handler that open() installs, so draw() is reached
 * from inside mainLoop() as well as directly from run(). The flags _shootThisFrame and
 * _screenshotNow tell draw() what to save. The destructor undoes whatever part of open()
 * succeeded.
 */
#include "engine/sdl/SdlWindowRunner.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/FixedStepClock.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/View.h"
#include "engine/sdl/SdlEventTranslator.h"
#include "engine/sdl/SdlLog.h"
#include "engine/sdl/SdlMessageBox.h"
#include "engine/sdl/SdlRenderer.h"

namespace fl {

SdlWindowRunner::SdlWindowRunner(Application* app, const Size& frameSize, WindowRunOptions options)
    : _app(app), _frameSize(frameSize), _options(std::move(options)), _capture(_options.capture) {}

SdlWindowRunner::~SdlWindowRunner() {
    // The handler captures this, so it has to be cleared before the runner goes away.
    if (Director* d = Director::peekInstance()) d->setDrawHandler(nullptr);
    // The message box handler was given _window, so it is dropped before the window is destroyed.
    if (_window) setMessageBoxHandler(nullptr);
    _translator.reset();  // closes the controllers it opened
    // Each subsystem is shut down only if its own flag says it started, because open() can return
    // early at several points.
    if (_controllersUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The renderer needs a living window, so it is released first.
    _renderer.reset();
    if (_window) SDL_DestroyWindow(_window);
    if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// These drivers start without error yet put nothing on a display, so open() can't rely on SDL's
// return code alone.
bool isInvisibleVideoDriver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// An empty variable or hint counts as no request, so SDL_VIDEODRIVER= does not let an invisible
// driver through.
bool videoDriverRequested() {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return (env && *env) || (hint && *hint);
}

bool SdlWindowRunner::open() {
    routeSdlLogThroughEngineLog();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("no video: %s", SDL_GetError());
        return false;
    }
    _videoUp = true;
    // With no display SDL falls back to a driver that shows nothing; a window
    // nobody can see is refused unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && isInvisibleVideoDriver(driver) && !videoDriverRequested()) {
        logError(
            "no display found (the video layer fell back to its \"%s\" driver): set DISPLAY or "
            "WAYLAND_DISPLAY, or run with --headless to play without a window",
            driver);
        return false;
    }
    Director* director = Director::getInstance();
    // A view the application has already set is kept; _frameSize then decides only the size of the
    // window.
    if (!director->getView()) director->setView(View::create("Fuselark", _frameSize));
    _title = director->getView() ? director->getView()->getTitle() : "Fuselark";
    // The cast truncates, so a size of 0.5 would become 0; the lower bound keeps the window at
    // least one pixel each way.
    int w = std::max(1, static_cast<int>(_frameSize.width)),
        h = std::max(1, static_cast<int>(_frameSize.height));
    _window = SDL_CreateWindow(_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        logError("no window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 160, 100);
    _renderer = SdlRenderer::createForWindow(_window, _options.vsync);
    if (!_renderer) return false;
    SDL_RendererInfo info;
    // Asking for vsync does not guarantee it, so the flag SDL reports decides. When it is missing,
    // run() does the pacing itself.
    _vsyncHolds = _options.vsync && SDL_GetRendererInfo(_renderer->getSdlRenderer(), &info) == 0 &&
                  (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Controllers are optional: without the subsystem the keyboard and the mouse still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _controllersUp = true;
    } else {
        logWarn("no game controllers: %s", SDL_GetError());
    }
    Renderer::setCurrent(_renderer.get());
    installSdlMessageBox(_window);
    _translator = std::make_unique<SdlEventTranslator>(director->getEventDispatcher(), _app);
    director->setDrawHandler([this](Scene* scene) { draw(scene); });
    return true;
}

// Window size and output size are read separately because they differ on a high-DPI display: a
// window of 800 x 600 may have 1600 x 1200 pixels. The letterbox is fitted to the pixels.
void SdlWindowRunner::syncGeometry() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    _renderer->getOutputSize(&pw, &ph);
    _translator->setGeometry(ww, wh, pw, ph, Letterbox::fit(Director::getInstance()->getWinSize(), pw, ph));
}

void SdlWindowRunner::toggleFullscreen() {
    // The state comes from the window itself, so nothing kept here can go stale.
    bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarn("fullscreen toggle refused: %s", SDL_GetError());
    }
}

void SdlWindowRunner::draw(Scene* scene) {
    _renderer->beginFrame(Director::getInstance()->getWinSize(), Color4B(0, 0, 0, 255));
    scene->visit(*_renderer, AffineTransform::identity());
    // Pictures are taken before endFrame(), since SDL does not keep the back buffer's content
    // after presenting. _frame is still the number of the step being drawn, because run() raises
    // it only after mainLoop().
    if (_shootThisFrame) _capture.saveShot(*_renderer, _frame);
    if (_screenshotNow) _capture.saveScreenshot(*_renderer);
    _renderer->endFrame();
}

int SdlWindowRunner::run() {
    // On failure the destructor releases whatever open() had started.
    if (!open()) return 1;
    Director* director = Director::getInstance();
    _script = std::make_unique<InputScript>();
    if (!_options.inputFile.empty()) InputScript::load(_options.inputFile, _script.get());
    if (!_app->didFinishLaunching()) {
        logError("the application did not launch");
        return 1;
    }
    FrameStatsCollector collector;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // The game always advances in steps of the director's frame interval (1/60 s).
    const double step = director->getAnimationInterval() > 0 ? director->getAnimationInterval() : 1.0 / 60.0;
    // Without vsync the loop waits out the rest of a step itself rather than spin.
    const double interval = step;
    FixedStepClock clock(step);
    Uint64 last = SDL_GetPerformanceCounter();
    while (!director->isEnding() && (_options.frames == 0 || _frame < _options.frames)) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        syncGeometry();
        SDL_Event event;
        // A stopped director draws nothing: wait for events instead of spinning.
        bool waited = !director->isAnimating() && _options.pace && SDL_WaitEventTimeout(&event, 100);
        // When the wait returned true, event already holds one entry taken from the queue, so it
        // is handled before polling for more.
        for (bool have = waited || SDL_PollEvent(&event); have; have = SDL_PollEvent(&event)) {
            switch (_translator->handle(event)) {
                case SdlEventTranslator::Result::Quit:
                    director->end();
                    break;
                case SdlEventTranslator::Result::ToggleFullscreen:
                    toggleFullscreen();
                    break;
                case SdlEventTranslator::Result::Resized:
                    // Events later in the same batch are then translated with the new size.
                    syncGeometry();
                    break;
                default:
                    break;
            }
        }
        if (director->isEnding()) break;
        if (View* view = director->getView()) {
            if (view->getTitle() != _title) {
                _title = view->getTitle();
                SDL_SetWindowTitle(_window, _title.c_str());
            }
        }
        if (!director->isAnimating()) {
            clock = FixedStepClock(step);  // coming back starts on a fresh clock
            // Time spent stopped must not count as elapsed time on the next pass.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // Unpaced (tests): one step for every displayed frame.
        int steps = _options.pace ? clock.advance(static_cast<double>(now - last) / ticksPerSecond) : 1;
        last = now;
        if (steps == 0) {
            // A display faster than the game: show the same state again.
            _shootThisFrame = false;
            if (Scene* scene = director->getRunningScene()) draw(scene);
        }
        // The frame limit is tested here too, so catching up can't overrun it: with a limit of
        // 100, _frame at 98 and 4 steps due, only steps 98 and 99 run.
        for (int i = 0; i < steps && (_options.frames == 0 || _frame < _options.frames); ++i) {
            // Scripted input goes out before the step of the same number, so that step already
            // sees it.
            _script->dispatchUpTo(_frame, *director->getEventDispatcher());
            _shootThisFrame = _capture.wantsShot(_frame);
            // Only the last step of a displayed frame is drawn, and any step a shot is asked of.
            director->setDrawEnabled(i == steps - 1 || _shootThisFrame);
            director->mainLoop(static_cast<float>(step));
            collector.add(director->getLastUpdateMicros(), director->getLastDrawMicros(),
                          Node::getLiveCount(), director->getLastFrameDrawn());
            ++_frame;
            if (director->isEnding()) break;
        }
        // Leaving the loop early can leave drawing switched off.
        director->setDrawEnabled(true);
        if (_options.pace && !_vsyncHolds) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
            // The time already spent on events, steps and drawing is subtracted: with a step of
            // 16.67 ms and 5 ms spent, it sleeps 11 ms.
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        }
    }
    _stats = collector.summary();
    if (_capture.wantsScreenshot()) {
        if (Scene* scene = director->getRunningScene()) {
            // This extra draw runs outside mainLoop(), so the game does not advance, and clearing
            // the shot flag leaves the screenshot as the one picture saved.
            _shootThisFrame = false;
            _screenshotNow = true;
            draw(scene);
            _screenshotNow = false;
        } else {
            logError("no frame to save as %s", _options.capture.screenshot.c_str());
            return 1;
        }
    }
    return _capture.hasFailed() ? 1 : 0;
}

}  // namespace fl

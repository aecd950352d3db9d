/*
 * Runs the application through a HeadlessRunner whose frame hook feeds the scripted input and
 * decides whether the director draws that frame. When it does, the director's draw handler leads
 * to draw(), which renders the scene and has the FrameCapture read the picture back. run()
 * installs the draw handler and the current renderer, and the destructor withdraws them.
 */
#include "engine/sdl/SdlHeadlessRunner.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/View.h"
#include "engine/sdl/SdlLog.h"

namespace fl {

void SdlHeadlessRunner::prepareEnvironment() {
    routeSdlLogThroughEngineLog();
    // The last argument lets these values replace any the environment already has.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

SdlHeadlessRunner::SdlHeadlessRunner(Application* app, const Size& frameSize, HeadlessRunOptions options)
    : _app(app),
      _frameSize(frameSize),
      _options(std::move(options)),
      _runner(app),
      _capture(_options.capture) {}

// The draw handler holds this object's pointer, so it must not outlast it. The current renderer is
// cleared only if it is still the one made here.
SdlHeadlessRunner::~SdlHeadlessRunner() {
    if (Director* d = Director::peekInstance()) d->setDrawHandler(nullptr);
    if (Renderer::getCurrent() == _renderer.get()) Renderer::setCurrent(nullptr);
}

void SdlHeadlessRunner::draw(Scene* scene) {
    Director* director = Director::getInstance();
    _renderer->beginFrame(director->getWinSize(), Color4B(0, 0, 0, 255));
    scene->visit(*_renderer, AffineTransform::identity());
    // Read back before presenting: a presented OpenGL buffer may be gone.
    if (_shootThisFrame) _capture.saveShot(*_renderer, _frame);
    if (_screenshotNow) _capture.saveScreenshot(*_renderer);
    _renderer->endFrame();
}

int SdlHeadlessRunner::run() {
    Director* director = Director::getInstance();
    if (!director->getView()) director->setView(View::create("Fuselark", _frameSize));
    int w = static_cast<int>(_frameSize.width), h = static_cast<int>(_frameSize.height);
    _renderer = SdlRenderer::createOffscreen(w, h, _options.backend);
    bool wantsPictures = _capture.wantsScreenshot() || _options.capture.every > 0 || _options.renderAll;
    if (_renderer) {
        Renderer::setCurrent(_renderer.get());
        director->setDrawHandler([this](Scene* scene) { draw(scene); });
    } else {
        logError("no offscreen renderer: running without drawing");
    }
    _script = std::make_unique<InputScript>();
    if (!_options.inputFile.empty()) InputScript::load(_options.inputFile, _script.get());

    EventDispatcher* dispatcher = director->getEventDispatcher();
    _runner.setFrameHook([this, director, dispatcher](uint64_t frame) {
        _script->dispatchUpTo(frame, *dispatcher);
        _frame = frame;
        _shootThisFrame = _renderer && _capture.wantsShot(frame);
        director->setDrawEnabled(_renderer && (_options.renderAll || _shootThisFrame));
    });
    bool launched = _runner.run(_options.frames, _options.step);
    // The flag still has the last frame's answer. Left set, the draw() for the screenshot below
    // could save that frame's shot a second time.
    _shootThisFrame = false;
    if (!launched) {
        logError("the application did not launch");
        return 1;
    }
    if (_capture.wantsScreenshot()) {
        // The state after the last update is what the last frame showed.
        if (!_renderer || !director->getRunningScene()) {
            logError("no frame to save as %s", _options.capture.screenshot.c_str());
            return 1;
        }
        _screenshotNow = true;
        draw(director->getRunningScene());
        _screenshotNow = false;
    }
    // A missing renderer fails the run here only when pictures or renderAll were asked for;
    // updates alone do not need one.
    if (!_renderer && wantsPictures) return 1;
    return _capture.hasFailed() ? 1 : 0;
}

}  // namespace fl

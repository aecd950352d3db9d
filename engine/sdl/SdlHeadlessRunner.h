#pragma once
// Runs the application headless on an offscreen SdlRenderer: fixed steps as
// fast as possible, scripted input fed before each frame's update, and only
// the frames that are saved drawn (all of them with renderAll).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/sdl/FrameCapture.h"
#include "engine/sdl/SdlRenderer.h"

namespace fl {

class Application;
class InputScript;
class Scene;

struct HeadlessRunOptions {
    uint64_t frames = 0;  // 0 = until the director ends
    float step = 1.0f / 60.0f;
    CaptureOptions capture;
    std::string inputFile;   // "" = no scripted input
    bool renderAll = false;  // draw every frame (for statistics)
    SdlRenderer::Offscreen backend = SdlRenderer::Offscreen::Auto;
};

class SdlHeadlessRunner {
public:
    /// Points SDL at its offscreen video and silent audio drivers; call before
    /// anything initialises SDL.
    static void prepareEnvironment();

    /// The output has `frameSize` pixels; a view of that size is made when the director has none.
    SdlHeadlessRunner(Application* app, const Size& frameSize, HeadlessRunOptions options);
    ~SdlHeadlessRunner();
    SdlHeadlessRunner(const SdlHeadlessRunner&) = delete;
    SdlHeadlessRunner& operator=(const SdlHeadlessRunner&) = delete;

    /// 0 when every frame ran and every picture asked for was saved; 1 when
    /// launching failed, pictures were asked for without a renderer, or a picture was not saved.
    int run();
    const FrameStats& getStats() const { return _runner.getStats(); }
    /// Null until run() (or when no offscreen backend started).
    SdlRenderer* getRenderer() const { return _renderer.get(); }

private:
    void draw(Scene* scene);

    Application* _app;
    Size _frameSize;
    HeadlessRunOptions _options;
    HeadlessRunner _runner;
    FrameCapture _capture;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<InputScript> _script;
    uint64_t _frame = 0;
    bool _shootThisFrame = false;
    bool _screenshotNow = false;
};

}  // namespace fl

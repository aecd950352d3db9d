// The desktop entry point: reads the command line, prepares the engine's
// services, and runs the application in a window or headless.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlHeadlessRunner.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/sdl/SdlWindowRunner.h"
#include "platform/desktop/Options.h"

namespace {

std::string executableDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    buf[n] = '\0';
    return fl::FileUtils::directoryOf(buf);
}

// A quad of four corner colours over its content box (placeholder art).
class ColourQuad : public fl::Node {
public:
    static ColourQuad* create(const fl::Size& size, const fl::Color4B (&corners)[4]) {
        auto* q = new ColourQuad();
        q->init();
        q->setContentSize(size);
        for (int i = 0; i < 4; ++i) q->_corners[i] = corners[i];
        q->autorelease();
        return q;
    }
    void draw(fl::Renderer& renderer, const fl::AffineTransform& toWorld) override {
        const fl::Size& s = getContentSize();
        const fl::Vec2 local[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
        fl::Quad quad;
        for (int i = 0; i < 4; ++i) {
            quad.corners[i].position = toWorld.apply(local[i]);
            quad.corners[i].color = _corners[i];
        }
        renderer.drawQuad(nullptr, fl::BlendFunc::premultiplied(), quad);
    }

private:
    fl::Color4B _corners[4];
};

// Until the game exists the application shows a gradient with a turning square.
class EmptyApp : public fl::Application {
public:
    explicit EmptyApp(const fl::Size& frame) : _frame(frame) {}
    bool didFinishLaunching() override {
        fl::Director* director = fl::Director::getInstance();
        if (!director->getView()) director->setView(fl::View::create("Fuselark", _frame));
        director->setAnimationInterval(1.0 / 60.0);
        fl::Scene* scene = fl::Scene::create();
        fl::Size win = director->getWinSize();
        const fl::Color4B sky[4] = {{20, 90, 60, 255}, {20, 90, 60, 255}, {40, 150, 220, 255}, {40, 150, 220, 255}};
        scene->addChild(ColourQuad::create(win, sky));
        const fl::Color4B warm[4] = {{250, 200, 40, 255}, {240, 90, 30, 255}, {250, 230, 120, 255}, {200, 40, 60, 255}};
        float side = win.height * 0.3f;
        ColourQuad* square = ColourQuad::create(fl::Size(side, side), warm);
        square->setAnchorPoint(fl::Vec2(0.5f, 0.5f));
        square->setPosition(win.width * 0.5f, win.height * 0.5f);
        square->setRotation(15);
        square->schedule([square](float dt) { square->setRotation(square->getRotation() + 90 * dt); }, "turn");
        scene->addChild(square);
        director->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override { fl::Director::getInstance()->stopAnimation(); }
    void willEnterForeground() override { fl::Director::getInstance()->startAnimation(); }

private:
    fl::Size _frame;
};

}  // namespace

int main(int argc, char** argv) {
    fl::DesktopOptions options;
    std::string error;
    switch (fl::parseOptions(argc, argv, &options, &error)) {
        case fl::ParseResult::Help:
            std::fputs(fl::optionsHelp().c_str(), stdout);
            return 0;
        case fl::ParseResult::Error:
            std::fprintf(stderr, "fuselark: %s\n", error.c_str());
            return 2;
        case fl::ParseResult::Ok:
            break;
    }
    std::string unavailable = fl::unavailableOption(options);
    if (!unavailable.empty()) {
        std::fprintf(stderr, "fuselark: %s\n", unavailable.c_str());
        return 2;
    }

    // Before anything can start SDL: no display and no sound device headless.
    if (options.headless) fl::SdlHeadlessRunner::prepareEnvironment();

    fl::LogLevel level = fl::LogLevel::Info;
    fl::parseLogLevel(options.logLevel, &level);
    fl::setLogLevel(level);

    fl::FileUtils* files = fl::FileUtils::getInstance();
    files->setAssetRoot(options.assets.empty() ? fl::FileUtils::joinPath(executableDir(), "assets") : options.assets);
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    if (options.hasSeed) fl::Application::setLaunchSeed(options.seed);
    fl::logDebug("asset root %s, data folder %s", files->getAssetRoot().c_str(), files->getWritablePath().c_str());

    fl::Size frame(static_cast<float>(options.width), static_cast<float>(options.height));
    EmptyApp app(frame);
    fl::CaptureOptions capture{options.screenshot, options.shotsDir, options.every};
    uint64_t frames = options.frames < 0 ? 0 : static_cast<uint64_t>(options.frames);
    int status = 0;
    if (options.frames == 0) {
        // Launching only (a smoke test of the start-up).
        status = app.didFinishLaunching() ? 0 : 1;
    } else if (options.headless) {
        fl::HeadlessRunOptions run;
        run.frames = frames;
        run.capture = capture;
        run.inputFile = options.input;
        run.renderAll = options.renderAll || options.stats;
        fl::SdlHeadlessRunner runner(&app, frame, run);
        status = runner.run();
        if (options.stats) std::printf("%s\n", runner.getStats().toJson().c_str());
        fl::Director::destroyInstance();
    } else {
        fl::WindowRunOptions run;
        run.frames = frames;
        run.capture = capture;
        run.inputFile = options.input;
        // Headless runs keep the silent backend; a window gets sound when a device is there.
        fl::SdlMixerAudio::install();
        fl::SdlWindowRunner runner(&app, frame, run);
        status = runner.run();
        if (options.stats) std::printf("%s\n", runner.getStats().toJson().c_str());
        // The scene's textures and sounds go while their renderer and mixer still exist.
        fl::Director::destroyInstance();
        fl::AudioEngine::destroyInstance();
    }
    fl::Director::destroyInstance();
    return status;
}

// The desktop entry point: reads the command line, prepares the engine's
// services, and runs the application in a window or headless.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/View.h"
#include "engine/resources/FileUtils.h"
#include "platform/desktop/Options.h"

namespace {

std::string executableDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    buf[n] = '\0';
    return fl::FileUtils::directoryOf(buf);
}

// Until the game exists the application shows an empty scene.
class EmptyApp : public fl::Application {
public:
    explicit EmptyApp(const fl::Size& frame) : _frame(frame) {}
    bool didFinishLaunching() override {
        fl::Director* director = fl::Director::getInstance();
        if (!director->getView()) director->setView(fl::View::create("Fuselark", _frame));
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(fl::Scene::create());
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
    fl::HeadlessRunner runner(&app);
    uint64_t frames = options.frames < 0 ? 0 : static_cast<uint64_t>(options.frames);
    if (options.frames == 0) frames = 0;
    bool ok = options.frames == 0 ? app.didFinishLaunching() : runner.run(frames);
    if (options.stats) std::printf("%s\n", runner.getStats().toJson().c_str());
    fl::Director::destroyInstance();
    return ok ? 0 : 1;
}

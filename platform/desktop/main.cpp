// The desktop entry point: reads the command line, prepares the engine's
// services, and runs the application in a window or headless.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include <memory>

#include "GameApp.h"
#include "PluginUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/sdl/SdlHeadlessRunner.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/sdl/SdlWindowRunner.h"
#include "engine/storage/SettingsStore.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/DesktopSteering.h"
#include "platform/desktop/GameStats.h"
#include "platform/desktop/LevelStart.h"
#include "platform/desktop/Options.h"
#include "platform/desktop/PauseKeys.h"
#include "platform/desktop/StoredSettingsJson.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

std::string executableDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    buf[n] = '\0';
    return fl::FileUtils::directoryOf(buf);
}

// The game plus what the desktop adds on the way to the background: the
// stored settings are written at once, so closing the lid loses nothing.
class DesktopGameApp : public GameApp {
public:
    bool didFinishLaunching() override {
        if (!GameApp::didFinishLaunching()) return false;
        fl::installPauseKeys();
        return true;
    }
    void didEnterBackground() override {
        // Through the pause button before the frames stop, so the player comes back to the dialog.
        fl::pauseForBackground();
        GameApp::didEnterBackground();
        fl::SettingsStore::getInstance()->flush();
    }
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
    // Before anything can start SDL: no display and no sound device headless.
    if (options.headless) fl::SdlHeadlessRunner::prepareEnvironment();

    fl::LogLevel level = fl::LogLevel::Info;
    fl::parseLogLevel(options.logLevel, &level);
    fl::setLogLevel(level);

    fl::FileUtils* files = fl::FileUtils::getInstance();
    files->setAssetRoot(options.assets.empty() ? fl::FileUtils::joinPath(executableDir(), "assets")
                                               : options.assets);
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    if (options.hasSeed) fl::Application::setLaunchSeed(options.seed);
    fl::logDebug("asset root %s, data folder %s", files->getAssetRoot().c_str(),
                 files->getWritablePath().c_str());

    // Progress lives in the writable folder; a store that cannot be opened keeps working in memory.
    if (!fl::SettingsStore::getInstance()->open(files->getWritablePath())) {
        fl::logError("settings cannot be stored in %s: progress will not be kept",
                     files->getWritablePath().c_str());
    }
    if (options.printSettings) {
        std::printf("%s\n", fl::storedSettingsJson(*fl::SettingsStore::getInstance()).c_str());
        fl::SettingsStore::destroyInstance();
        return 0;
    }
    if (!options.noPlatform) PluginUtil::setTransport(std::make_unique<DesktopServices>());
    // Headless runs load atlases on fixed frames so that a scripted run repeats exactly.
    if (options.headless) fl::TextureCache::getInstance()->setDeterministic(true);

    fl::Size frame(static_cast<float>(options.width), static_cast<float>(options.height));
    DesktopGameApp app;
    fl::applyLevelOptions(options, &app);
    fl::CaptureOptions capture{options.screenshot, options.shotsDir, options.every};
    uint64_t frames = options.frames < 0 ? 0 : static_cast<uint64_t>(options.frames);
    int status = 0;
    std::vector<autoplay::LevelOutcome> outcomes;
    // Keys and controllers steer through the level's own pad and button.
    auto steering = std::make_unique<DesktopSteering>(fl::Director::getInstance());
    // The automated player steers through the same keys, and opens its levels itself.
    std::unique_ptr<autoplay::AutoPlayer> autoPlayer;
    if (options.autoplay || options.autoplayAll) {
        autoPlayer = std::make_unique<autoplay::AutoPlayer>(fl::Director::getInstance());
        std::vector<std::string> levels;
        if (options.autoplayAll) {
            levels = autoplay::AutoPlayer::allLevels();
        } else {
            levels.push_back(options.levelScene + ":" + std::to_string(options.levelNumber));
        }
        autoPlayer->runLevels(levels, options.role);
        app.setFirstScreen([p = autoPlayer.get()] { p->startFirstLevel(); });
    }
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
        if (options.stats)
            std::printf("%s\n",
                        fl::withJsonMember(runner.getStats().toJson(), fl::gameStatsMember()).c_str());
        steering.reset();
        if (autoPlayer) outcomes = autoPlayer->getOutcomes();
        autoPlayer.reset();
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
        if (options.stats)
            std::printf("%s\n",
                        fl::withJsonMember(runner.getStats().toJson(), fl::gameStatsMember()).c_str());
        steering.reset();
        if (autoPlayer) outcomes = autoPlayer->getOutcomes();
        autoPlayer.reset();
        // The scene's textures and sounds go while their renderer and mixer still exist.
        fl::Director::destroyInstance();
        fl::AudioEngine::destroyInstance();
    }
    steering.reset();
    autoPlayer.reset();
    fl::Director::destroyInstance();
    fl::SettingsStore::destroyInstance();  // writes what is still pending
    if (options.autoplay || options.autoplayAll) {
        std::fputs(autoplay::AutoPlayer::table(outcomes).c_str(), stdout);
        const std::string path = fl::FileUtils::joinPath(files->getWritablePath(), "autoplay.json");
        if (FILE* f = std::fopen(path.c_str(), "w")) {
            std::fprintf(f, "%s\n", autoplay::AutoPlayer::json(outcomes).c_str());
            std::fclose(f);
            fl::logInfo("autoplay results written to %s", path.c_str());
        }
        for (const autoplay::LevelOutcome& o : outcomes) {
            if (!o.won && status == 0) status = 1;
        }
    }
    return status;
}

// The desktop entry point: reads the command line, prepares the engine's
// services, and runs the application in a window or headless.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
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
#include "platform/desktop/Replay.h"
#include "platform/desktop/RunRecorder.h"
#include "platform/desktop/StoredSettingsJson.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

// A replay feeds the automated player's keys again where it sent them in its frame.
static_assert(fl::ReplayChecker::kInFramePriority == autoplay::AutoPlayer::kUpdatePriority,
              "in-frame events are replayed at the automated player's place in the frame");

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
        // The run's replay has no focus to lose: it gets the P key that opens the dialog the same way.
        if (fl::pauseForBackground() && recorder) recorder->notePress(fl::KeyCode::P);
        GameApp::didEnterBackground();
        fl::SettingsStore::getInstance()->flush();
    }
    fl::RunRecorder* recorder = nullptr;
};

// Takes the seed, level, role and frames of `replay` into `options`, and plays it on a
// fresh folder of its own so that the player's real progress is never touched.
bool prepareReplay(const fl::Replay& replay, fl::DesktopOptions* options, std::string* error) {
    if (replay.level != "none" &&
        !fl::parseLevelOption(replay.level, &options->levelScene, &options->levelNumber, error)) {
        return false;
    }
    if (replay.role != "none" && !fl::isRoleName(replay.role)) {
        *error = "the replay's role \"" + replay.role + "\" is not one of the game's";
        return false;
    }
    options->role = replay.role == "none" ? "" : replay.role;
    options->hasSeed = true;
    options->seed = static_cast<long>(replay.seed);
    options->frames = static_cast<long long>(replay.frames);
    char folder[] = "/tmp/fuselark-replay-XXXXXX";
    if (!::mkdtemp(folder)) {
        *error = "no temporary data folder for the replay";
        return false;
    }
    options->dataDir = folder;
    options->input = fl::FileUtils::joinPath(folder, "replay-input.txt");
    std::ofstream input(options->input, std::ios::binary);
    input << replay.eventsText();
    if (!input.flush()) {
        *error = "cannot write " + options->input;
        return false;
    }
    return true;
}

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
    fl::Replay replay;
    const bool replaying = !options.replay.empty();
    if (replaying &&
        (!fl::Replay::load(options.replay, &replay, &error) || !prepareReplay(replay, &options, &error))) {
        std::fprintf(stderr, "fuselark: replay refused: %s\n", error.c_str());
        if (!options.dataDir.empty()) std::filesystem::remove_all(options.dataDir);
        return 2;
    }
    // A seed taken from the clock is taken once here, so that the run's replay knows it.
    if (!options.hasSeed) {
        options.hasSeed = true;
        options.seed = static_cast<long>(std::time(nullptr) & 0x7fffffff);
    }
    // Before anything can start SDL: no display and no sound device headless.
    if (options.headless) fl::SdlHeadlessRunner::prepareEnvironment();

    fl::LogLevel level = fl::LogLevel::Info;
    fl::parseLogLevel(options.logLevel, &level);
    fl::setLogLevel(level);

    // A wrong asset folder stops here with one line, not with a warning for every file.
    const std::string assetRoot =
        options.assets.empty() ? fl::FileUtils::joinPath(executableDir(), "assets") : options.assets;
    if (!fl::checkAssetFolder(assetRoot, &error)) {
        std::fprintf(stderr, "fuselark: %s\n", error.c_str());
        return 2;
    }
    fl::FileUtils* files = fl::FileUtils::getInstance();
    files->setAssetRoot(assetRoot);
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    if (options.hasSeed) fl::Application::setLaunchSeed(options.seed);
    fl::logDebug("asset root %s, data folder %s", files->getAssetRoot().c_str(),
                 files->getWritablePath().c_str());

    // Progress lives in the writable folder; a store that cannot be opened keeps working in memory.
    if (!fl::SettingsStore::getInstance()->open(files->getWritablePath())) {
        fl::logError("settings cannot be stored in %s: progress will not be kept",
                     files->getWritablePath().c_str());
    }
    if (replaying && !fl::restoreStoredValues(replay, fl::SettingsStore::getInstance())) {
        fl::logWarn("replay: some stored values were not restored: the run may depart");
    }
    if (options.printSettings) {
        std::printf("%s\n", fl::storedSettingsJson(*fl::SettingsStore::getInstance()).c_str());
        fl::SettingsStore::destroyInstance();
        return 0;
    }
    if (!options.noPlatform) PluginUtil::setTransport(std::make_unique<DesktopServices>());
    // Atlases load on fixed frames so that every run, in a window too, can be replayed exactly.
    fl::TextureCache::getInstance()->setDeterministic(true);

    fl::Size frame(static_cast<float>(options.width), static_cast<float>(options.height));
    DesktopGameApp app;
    fl::applyLevelOptions(options, &app);
    fl::CaptureOptions capture{options.screenshot, options.shotsDir, options.every};
    uint64_t frames = options.frames < 0 ? 0 : static_cast<uint64_t>(options.frames);
    int status = 0;
    // Every run is recorded in memory: --record writes it at the end, a loss panel as the last run.
    fl::RunRecorder recorder(
        fl::Director::getInstance(),
        fl::replayStart(
            static_cast<uint32_t>(options.seed),
            options.levelScene.empty() ? "" : options.levelScene + ":" + std::to_string(options.levelNumber),
            options.role, *fl::SettingsStore::getInstance()));
    if (options.autoplayAll) {
        // The automated player opens each level itself, with the random draws of the levels
        // before it: a replay, which starts from the title or one level, would not play the same.
        recorder.setOnLoss(
            [] { fl::logInfo("a loss in a run of every level is not saved as the last run"); });
    } else if (!replaying) {
        recorder.setOnLoss([&recorder, files] {
            const std::string path = fl::FileUtils::joinPath(files->getWritablePath(), "last-run.replay");
            std::string why;
            if (recorder.take().save(path, &why)) {
                fl::logInfo("the last run is saved as %s (watch it with --replay)", path.c_str());
            } else {
                fl::logWarn("the last run is not saved: %s", why.c_str());
            }
        });
    }
    app.recorder = &recorder;
    std::unique_ptr<fl::ReplayChecker> checker;
    if (replaying) checker = std::make_unique<fl::ReplayChecker>(fl::Director::getInstance(), replay);
    // Once the run is over, before the game's objects go.
    auto endOfRun = [&] {
        if (checker && !checker->finish()) status = 1;
        if (checker && !checker->hasDeparted() && status == 0)
            fl::logInfo("replay: the run matched all %zu state checks", checker->getPassed());
        if (!options.record.empty()) {
            std::string why;
            if (recorder.take().save(options.record, &why)) {
                fl::logInfo("replay written to %s", options.record.c_str());
            } else {
                fl::logError("replay not written: %s", why.c_str());
                status = 1;
            }
        }
        checker.reset();
    };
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
        if (options.stats) {
            // No frame ran: the line still comes, in the same shape.
            std::printf("%s\n", fl::withJsonMember(fl::FrameStats().toJson(), fl::gameStatsMember()).c_str());
        }
    } else if (options.headless) {
        fl::HeadlessRunOptions run;
        run.frames = frames;
        run.capture = capture;
        run.inputFile = options.input;
        // --stats draws no extra frames: its render figures are over the frames a run draws anyway.
        run.renderAll = options.renderAll;
        fl::SdlHeadlessRunner runner(&app, frame, run);
        status = runner.run();
        endOfRun();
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
        endOfRun();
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
    if (replaying) std::filesystem::remove_all(options.dataDir);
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

/*
 * Runs an SdlHeadlessRunner without a display and checks its return code, statistics, log lines
 * and saved PNG files. The runner launches ProbeApp, which shows a Panel whose draw counter
 * reveals how many frames were really rendered, and whose listeners note the frame count at which
 * scripted input arrives. The Director is a singleton that outlives a runner, so tests that run
 * several times destroy it between runs, and the fixture does so at the end.
 */
#include "engine/sdl/SdlHeadlessRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "tests/sdl/SdlTestSupport.h"

namespace fl {
namespace test {
namespace {

namespace fs = std::filesystem;

// Fills its content box with one colour and counts how often it is drawn.
class Panel : public Node {
public:
    // The node is autoreleased, so the caller does not release it. `draws` is only borrowed and
    // must outlive the node, because draw() writes through it without a null check.
    static Panel* create(const Size& size, const Color4B& color, int* draws) {
        auto* p = new Panel();
        p->init();
        p->setContentSize(size);
        p->_color = color;
        p->_draws = draws;
        p->autorelease();
        return p;
    }
    void draw(Renderer& renderer, const AffineTransform& toWorld) override {
        ++*_draws;
        const Size& s = getContentSize();
        // Corner order is bottom-left, bottom-right, top-left, top-right, with y up.
        const Vec2 local[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
        Quad q;
        for (int i = 0; i < 4; ++i) {
            q.corners[i].position = toWorld.apply(local[i]);
            q.corners[i].color = _color;
        }
        // Stated rather than worked out from `toWorld`, so it holds only while neither the panel
        // nor a parent of it is rotated.
        q.axisAligned = true;
        renderer.drawQuad(nullptr, BlendFunc::opaque(), q);
    }

private:
    Color4B _color;
    int* _draws = nullptr;
};

// Shows a panel; records the frame at which each touch and key arrives.
class ProbeApp : public Application {
public:
    // Builds the scene and listeners anew at each launch, because a test that runs twice has
    // destroyed the previous Director in between. The lambdas keep the Director's pointer as well
    // as this object's.
    bool didFinishLaunching() override {
        Director* d = Director::getInstance();
        Scene* scene = Scene::create();
        scene->addChild(Panel::create(Size(48, 32), Color4B(250, 120, 10, 255), &draws));
        auto* touches = SingleTouchListener::create();
        touches->onTouchBegan = [this, d](Touch* t) {
            // Touch id 3 arriving when the frame count is 2 is recorded as "down 3 @2".
            heard.push_back("down " + std::to_string(t->getId()) + " @" +
                            std::to_string(d->getTotalFrames()));
            return true;
        };
        touches->onTouchEnded = [this, d](Touch* t) {
            heard.push_back("up " + std::to_string(t->getId()) + " @" + std::to_string(d->getTotalFrames()));
        };
        d->getEventDispatcher()->addListenerWithFixedPriority(touches, 1);
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this, d](KeyCode k) {
            heard.push_back(std::string("key ") + keyCodeName(k) + " @" +
                            std::to_string(d->getTotalFrames()));
        };
        d->getEventDispatcher()->addListenerWithFixedPriority(keys, 2);
        d->runWithScene(scene);
        // Returned only after the scene and listeners are in place, so a failed launch is tested
        // with an application that had already set itself up.
        return launches;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
    int draws = 0;
    bool launches = true;
    std::vector<std::string> heard;
};

class SdlHeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDisplaylessDrivers();
        // The process id and the test name keep runs in parallel from sharing a folder. Leftovers
        // under the same name are removed first, so an old picture cannot satisfy a test.
        dir = fs::temp_directory_path() / ("fl_headless_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        setLogSink([this](LogLevel, const std::string& line) { logged.push_back(line); });
    }
    // The log sink goes first because it writes into `logged`. The Director is destroyed before
    // the pool is drained, so objects it hands to the pool on the way out are released too, all
    // while `app`, which the scene's panel and listeners point to, still exists.
    void TearDown() override {
        setLogSink(nullptr);
        Director::destroyInstance();
        AutoreleasePool::getInstance().drain();
        fs::remove_all(dir);
    }
    bool loggedContaining(const std::string& part) const {
        for (const auto& l : logged) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The stream is a temporary, destroyed at the end of this statement. The text is therefore
        // flushed and the file closed before the path is returned.
        std::ofstream(path) << text;
        return path;
    }

    fs::path dir;
    std::vector<std::string> logged;
    ProbeApp app;
};

// Reads four bytes from `at`, most significant first: 0, 0, 0, 96 gives 96. There is no bounds
// check, so the caller must know that `at + 3` is inside the vector.
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

TEST_F(SdlHeadlessRunnerTest, ScreenshotIsAPngOfTheFrameSize) {
    for (auto backend : {SdlRenderer::Offscreen::Software, SdlRenderer::Offscreen::Auto}) {
        SCOPED_TRACE(backend == SdlRenderer::Offscreen::Auto ? "auto" : "software");
        HeadlessRunOptions options;
        options.frames = 4;
        options.backend = backend;
        options.capture.screenshot = (dir / "shot.png").string();
        // Both passes share one application, so the count from the first backend must not carry
        // over.
        app.draws = 0;
        {
            // The inner block destroys the runner before the Director is destroyed below.
            SdlHeadlessRunner runner(&app, Size(96, 64), options);
            ASSERT_EQ(runner.run(), 0);
            EXPECT_EQ(runner.getStats().frames, 4u);
        }
        EXPECT_EQ(app.draws, 1) << "only the saved frame is drawn";
        std::ifstream in(options.capture.screenshot, std::ios::binary);
        std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all. This
        // makes the reads below valid: the chunk type at 12, the width at 16 and the height at 20.
        ASSERT_GE(png.size(), 33u);
        const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
        EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
        EXPECT_EQ(bigEndian(png, 16), 96u);
        EXPECT_EQ(bigEndian(png, 20), 64u);
        Director::destroyInstance();
        // Without this the second backend could pass on the picture the first one left behind.
        fs::remove(options.capture.screenshot);
    }
}

// Frames are numbered from 0, so 7 frames with a picture every 3 give 0, 3 and 6.
TEST_F(SdlHeadlessRunnerTest, ShotsEveryKFramesAndOnlyThoseAreDrawn) {
    HeadlessRunOptions options;
    options.frames = 7;
    options.backend = SdlRenderer::Offscreen::Software;
    options.capture.shotsDir = (dir / "shots" / "deeper").string();  // made on demand
    options.capture.every = 3;
    SdlHeadlessRunner runner(&app, Size(64, 64), options);
    ASSERT_EQ(runner.run(), 0);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(options.capture.shotsDir))
        files.push_back(entry.path().filename());
    // A directory iterator promises no order, so the names are sorted before comparing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"frame_000000.png", "frame_000003.png", "frame_000006.png"}));
    EXPECT_EQ(app.draws, 3);
    // The render figures are over the drawn frames: the skipped ones are no zero-time draws.
    EXPECT_EQ(runner.getStats().framesDrawn, 3u);
    EXPECT_GT(runner.getStats().meanDrawMicros, 0.0);
}

// No capture is set, so `renderAll` is the only reason for drawing here.
TEST_F(SdlHeadlessRunnerTest, RenderAllDrawsEveryFrame) {
    HeadlessRunOptions options;
    options.frames = 5;
    options.backend = SdlRenderer::Offscreen::Software;
    options.renderAll = true;
    SdlHeadlessRunner runner(&app, Size(64, 64), options);
    ASSERT_EQ(runner.run(), 0);
    EXPECT_EQ(app.draws, 5);
    EXPECT_EQ(runner.getStats().framesDrawn, 5u);
    EXPECT_GT(runner.getStats().meanDrawMicros, 0.0);
}

TEST_F(SdlHeadlessRunnerTest, PicturesThatCannotBeWrittenFailTheRunWithoutCrashing) {
    std::string file = write("plain-file", "not a folder");
    // The first case shows that a screenshot's folder is not created, unlike `shotsDir`. The
    // second needs a folder beneath a regular file, which cannot be made whatever the user's
    // permissions are.
    struct Case {
        const char* name;
        std::string screenshot, shots;
    } cases[] = {
        {"screenshot into a missing folder", (dir / "missing" / "x.png").string(), ""},
        {"shots under a plain file", "", file + "/shots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path must be logged by this case's own run, not found among earlier lines.
        logged.clear();
        HeadlessRunOptions options;
        options.frames = 3;
        options.backend = SdlRenderer::Offscreen::Software;
        options.capture.screenshot = c.screenshot;
        options.capture.shotsDir = c.shots;
        options.capture.every = c.shots.empty() ? 0 : 1;
        SdlHeadlessRunner runner(&app, Size(64, 64), options);
        EXPECT_EQ(runner.run(), 1);
        EXPECT_EQ(runner.getStats().frames, 3u) << "the run itself goes on";
        EXPECT_TRUE(loggedContaining(c.screenshot.empty() ? c.shots : c.screenshot));
        Director::destroyInstance();
    }
}

TEST_F(SdlHeadlessRunnerTest, ScriptedInputArrivesBeforeItsFrameAndBadLinesAreSkipped) {
    std::string script = write("input.txt",
                               "# a tap, a key, then rubbish\n"
                               "2 touch-down 3 10 20\n"
                               "\n"
                               "4 touch-up 3 10 20\n"
                               "1 key-down space\n"
                               "3 touch-down 1 2\n"
                               "40 key-down a\n");
    HeadlessRunOptions options;
    options.frames = 6;
    options.backend = SdlRenderer::Offscreen::Software;
    options.inputFile = script;
    SdlHeadlessRunner runner(&app, Size(64, 64), options);
    ASSERT_EQ(runner.run(), 0);
    EXPECT_EQ(app.heard, (std::vector<std::string>{"key space @1", "down 3 @2", "up 3 @4"}));
    EXPECT_TRUE(loggedContaining("input.txt:6"));
    EXPECT_EQ(app.draws, 0) << "nothing saved, nothing drawn";
}

// Unlike a picture that cannot be written, an input file that cannot be read does not change the
// return code.
TEST_F(SdlHeadlessRunnerTest, MissingInputFileIsLoggedAndTheRunGoesOn) {
    HeadlessRunOptions options;
    options.frames = 2;
    options.backend = SdlRenderer::Offscreen::Software;
    options.inputFile = (dir / "nope.txt").string();
    SdlHeadlessRunner runner(&app, Size(64, 64), options);
    EXPECT_EQ(runner.run(), 0);
    EXPECT_EQ(runner.getStats().frames, 2u);
    EXPECT_TRUE(loggedContaining("nope.txt"));
}

// The return code is 1 and no frame is run once the application refuses to launch.
TEST_F(SdlHeadlessRunnerTest, FailedLaunchIsReported) {
    app.launches = false;
    HeadlessRunOptions options;
    options.frames = 2;
    options.backend = SdlRenderer::Offscreen::Software;
    SdlHeadlessRunner runner(&app, Size(64, 64), options);
    EXPECT_EQ(runner.run(), 1);
    EXPECT_EQ(runner.getStats().frames, 0u);
}

}  // namespace
}  // namespace test
}  // namespace fl

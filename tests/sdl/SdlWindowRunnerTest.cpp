/*
 * Runs the window runner against a scripted application, with SDL events pushed from inside the
 * run standing in for a user. A scheduled update on the scene pushes them at fixed frame numbers,
 * the runner turns the focus events into the application's callbacks, and counters in the
 * application record what arrived. The tests read those counters after the runner is gone, so the
 * application is declared outside the runner's block.
 */
#include "engine/sdl/SdlWindowRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/sdl/SdlTestSupport.h"

namespace fl {
namespace test {
namespace {

// Fields other than the type and the window event code stay zero, including the window ID.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Pushes the events a user would cause at chosen frames, as SDL would deliver them.
class ScriptedUserApp : public Application {
public:
    bool didFinishLaunching() override {
        Director* d = Director::getInstance();
        d->getView()->setTitle("Probe title");
        Scene* scene = Scene::create();
        // The callback captures the application and the director by pointer, so both must outlive
        // the scheduled updates.
        scene->schedule(
            [this, d](float) {
                ++updates;
                uint64_t frame = d->getTotalFrames();
                if (frame == 2) {
                    SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                    // SDL copies the event into its queue, so pushing a local is fine.
                    SDL_PushEvent(&lost);
                }
                if (frame == 5) {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }
            },
            "user");
        d->runWithScene(scene);
        return true;
    }
    void didEnterBackground() override {
        ++background;
        Director::getInstance()->stopAnimation();
        // Focus comes back while the director is stopped: the runner must keep listening.
        SDL_Event gained = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        // This event leads to willEnterForeground, which restarts the director; without it the
        // updates would not reach frame 5, where the quit is pushed.
        SDL_PushEvent(&gained);
    }
    void willEnterForeground() override {
        ++foreground;
        Director::getInstance()->startAnimation();
    }
    int background = 0, foreground = 0, updates = 0;
};

TEST(SdlWindowRunner, RunsUntilTheWindowClosesAndPassesFocusChangesOnOnce) {
    useDisplaylessDrivers();
    ScriptedUserApp app;
    {
        WindowRunOptions options;
        options.pace = false;
        SdlWindowRunner runner(&app, Size(320, 200), options);
        ASSERT_EQ(runner.run(), 0);
        ASSERT_TRUE(runner.getWindow());
        EXPECT_STREQ(SDL_GetWindowTitle(runner.getWindow()), "Probe title");
        EXPECT_EQ(Renderer::getCurrent(), runner.getRenderer());
        // Frames 0..5 ran; the quit pushed during frame 5 ends the loop before frame 6.
        EXPECT_EQ(runner.getStats().frames, 6u);
        EXPECT_TRUE(Director::getInstance()->isEnding());
        // The director goes while the runner is still alive; the check for no current renderer
        // comes after the block, once the runner is destroyed.
        Director::destroyInstance();
    }
    // One update for each of frames 0 to 5: the focus loss at frame 2 costs none.
    EXPECT_EQ(app.updates, 6);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_EQ(Renderer::getCurrent(), nullptr);
    AutoreleasePool::getInstance().drain();
}

TEST(SdlWindowRunner, StopsAfterTheFramesAskedForAndSavesTheLastOne) {
    useDisplaylessDrivers();
    ScriptedUserApp app;
    std::string shot = ::testing::TempDir() + "fl_window_shot.png";
    // A picture left by an earlier run would let the check at the end pass without a new one being
    // saved.
    std::remove(shot.c_str());
    {
        WindowRunOptions options;
        options.pace = false;
        // Only frames 0 and 1 run, so the scripted focus loss at frame 2 and quit at frame 5 are
        // never pushed, and the limit alone ends the loop.
        options.frames = 2;
        options.capture.screenshot = shot;
        SdlWindowRunner runner(&app, Size(320, 200), options);
        ASSERT_EQ(runner.run(), 0);
        EXPECT_EQ(runner.getStats().frames, 2u);
        Director::destroyInstance();
    }
    FILE* f = std::fopen(shot.c_str(), "rb");
    ASSERT_TRUE(f) << "no screenshot at " << shot;
    std::fclose(f);
    std::remove(shot.c_str());
    AutoreleasePool::getInstance().drain();
}

}  // namespace
}  // namespace test
}  // namespace fl

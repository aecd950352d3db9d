#pragma once
// The application base that a runner drives: the game derives from it and
// answers the three life-cycle calls.

#include <cstdint>

namespace fl {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one live application, or null.
    static Application* getInstance();

    /// The engine is ready: make the first scene. Returns false to quit.
    virtual bool didFinishLaunching() = 0;
    /// The window lost focus or was minimised (the phone went to its home screen).
    virtual void didEnterBackground() = 0;
    /// The window is back.
    virtual void willEnterForeground() = 0;

    /// The seed the runner was asked for (--seed), or the current time in seconds.
    static long getLaunchSeed();
    static void setLaunchSeed(long seed);
    static void clearLaunchSeed();
};

}  // namespace fl

#pragma once
// The application object: opens the first screen when the engine is ready
// and follows the application into the background and back.

#include <functional>
#include <utility>

#include "engine/platform/Application.h"

class GameApp : public fl::Application {
public:
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    /// Opens this screen instead of the front end when launching finishes (the desktop's --level).
    void setFirstScreen(std::function<void()> open) { _firstScreen = std::move(open); }

private:
    std::function<void()> _firstScreen;
};

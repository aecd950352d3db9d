#pragma once
// The application object: opens the first screen when the engine is ready
// and follows the application into the background and back.

#include "engine/platform/Application.h"

class GameApp : public fl::Application {
public:
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};

#pragma once
// The first screen until the front end exists: the loading screen filling
// its bar with the front end's atlases, then the main tune.

#include "scenes/BaseLayer.h"

class StartupLayer : public BaseLayer {
public:
    static StartupLayer* create();
    bool init() override;
    void onTexturesLoaded() override;
};

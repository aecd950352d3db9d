/*
 * Starts the game on the engine's launch callback and follows the application's moves between
 * background and foreground. Launching runs in a fixed order: view, random seed, frame rate,
 * platform bridge, then the first screen.
 */
#include "GameApp.h"

#include <cstdlib>

#include "GameEvents.h"
#include "PluginUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/View.h"
#include "scenes/WelcomeScene.h"

bool GameApp::didFinishLaunching() {
    fl::Director* director = fl::Director::getInstance();
    // A view set before launching is kept; the default window is made only when there is none.
    if (!director->getView()) director->setView(fl::View::create("Fuselark", fl::Size(1280, 800)));
    srand48(fl::Application::getLaunchSeed());
    director->setAnimationInterval(1.0 / 60);
    // Comes before the first screen, which may already ask the bridge for something.
    PluginUtil::init();
    if (_firstScreen) {
        _firstScreen();
        return true;
    }
    if (WelcomeScene* first = WelcomeScene::create()) first->run();
    return true;
}

void GameApp::didEnterBackground() {
    fl::Director::getInstance()->stopAnimation();
    fl::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApp::willEnterForeground() {
    fl::Director::getInstance()->startAnimation();
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdatePlayerCoin);
    fl::AudioEngine::getInstance()->resumeBackgroundMusic();
}

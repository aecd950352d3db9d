/*
 * Copies the role and level chosen on the command line into GameConfig and, when a level was
 * named, hands the app a callback that creates and runs the game scene.
 */
#include "platform/desktop/LevelStart.h"

#include "GameApp.h"
#include "game/GameConfig.h"
#include "scenes/GameScene.h"

namespace fl {

void applyLevelOptions(const DesktopOptions& options, GameApp* app) {
    GameConfig* config = GameConfig::getInstance();
    if (!options.role.empty()) config->setSelectRoleName(options.role);
    if (options.levelScene.empty()) return;
    config->setSelectSceneName(options.levelScene);
    config->setSelectLevel(options.levelNumber);
    app->setFirstScreen([] {
        if (GameScene* level = GameScene::create()) level->run();
    });
}

}  // namespace fl

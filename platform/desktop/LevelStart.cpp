#include "platform/desktop/LevelStart.h"

#include "GameApp.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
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

std::string withGameResult(const std::string& statsJson) {
    const char* result = "playing";
    switch (GameManager::getInstance()->getGameResult()) {
        case GameManager::GameResult::Won:
            result = "won";
            break;
        case GameManager::GameResult::Lost:
            result = "lost";
            break;
        case GameManager::GameResult::Playing:
            break;
    }
    const size_t end = statsJson.rfind('}');
    if (end == std::string::npos) return statsJson;
    const bool empty = statsJson.find_first_not_of(" \t{", statsJson.find('{')) == end;
    return statsJson.substr(0, end) + (empty ? "" : ",") + "\"result\":\"" + result + "\"" + statsJson.substr(end);
}

}  // namespace fl

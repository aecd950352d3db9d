#include "game/GameManager.h"

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

void GameManager::score(float points) {
    _gameScore = static_cast<int>(static_cast<float>(_gameScore) + points);
}

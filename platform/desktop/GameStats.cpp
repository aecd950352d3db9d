#include "platform/desktop/GameStats.h"

#include <cstdio>

#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace fl {
namespace {

const char* resultWord(GameManager::GameResult result) {
    switch (result) {
        case GameManager::GameResult::Won:
            return "won";
        case GameManager::GameResult::Lost:
            return "lost";
        case GameManager::GameResult::Playing:
            break;
    }
    return "playing";
}

// Scene names are the game's own short words; anything else is escaped rather than trusted.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string gameStatsMember() {
    GameManager* game = GameManager::getInstance();
    // The map layer is the game state's sign that a level is on screen.
    if (!game->getMapLayer()) return {};
    GameConfig* config = GameConfig::getInstance();
    std::string out = "\"game\":{\"level\":" + jsonString(config->getSelectSceneName() + ":" +
                                                          std::to_string(config->getSelectLevel()));
    out += ",\"result\":\"" + std::string(resultWord(game->getGameResult())) + "\"";
    out += ",\"time\":" + std::to_string(game->getBattleTime());
    out += ",\"score\":" + std::to_string(game->getGameScore());
    out += ",\"coins\":" + std::to_string(SettingsStore::getInstance()->getInt("key_coin_num"));
    out += ",\"monsters\":" + std::to_string(MapUtil::getInstance()->getMonsters().size());
    if (game->getGameResult() == GameManager::GameResult::Won) {
        // What the win left stored for the level: its rating and best score.
        const std::string map = MapUtil::getInstance()->getMapName();
        out += ",\"stars\":" + std::to_string(SettingsStore::getInstance()->getInt(map + "_rate"));
        out += ",\"best\":" + std::to_string(SettingsStore::getInstance()->getInt(map));
    }
    if (Player* player = game->getPlayer()) {
        char hp[32];
        std::snprintf(hp, sizeof hp, "%g", static_cast<double>(player->getHP()));
        out += ",\"player\":{\"col\":" + std::to_string(player->getCol()) +
               ",\"row\":" + std::to_string(player->getRow()) + ",\"hp\":" + hp + "}";
    }
    return out + "}";
}

std::string withJsonMember(const std::string& json, const std::string& member) {
    if (member.empty()) return json;
    const size_t close = json.rfind('}');
    if (close == std::string::npos) return json;
    const bool empty = json.find_first_not_of(" \t", json.find('{') + 1) == close;
    return json.substr(0, close) + (empty ? "" : ",") + member + json.substr(close);
}

}  // namespace fl

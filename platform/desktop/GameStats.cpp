/*
 * Renders the state of the level in play as text, as a 64-bit hash of that text and as a JSON
 * member. Each call reads the game singletons afresh and keeps nothing between calls. The three
 * forms build on each other: the JSON member contains the hash, and the hash is taken over the
 * state text, so a change in wording, order or rounding of that text changes the hash of an
 * otherwise equal run. With no map layer the text and the member are empty, and the JSON merging
 * helper then returns its object unchanged.
 */
#include "platform/desktop/GameStats.h"

#include <cstdio>

#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"
#include "game/objects/Bomb.h"
#include "game/objects/Monster.h"
#include "game/objects/Player.h"
#include "game/objects/PlayerItem.h"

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
    // Playing shares this return with any value outside the enum, so the caller gets a word in
    // every case.
    return "playing";
}

// Scene names are the game's own short words; anything else is escaped rather than trusted.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            // Quotes and backslashes keep their character behind a backslash, so a"b becomes a\"b.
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

// Positions to a thousandth of a point: a real difference shows, float printing noise does not.
void addPoint(std::string* out, const Vec2& p) {
    // The leading space lets a caller append the point straight after a cell: x 12.5 and y 3.25
    // give " 12.500,3.250".
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.3f,%.3f", static_cast<double>(p.x), static_cast<double>(p.y));
    *out += buf;
}

// Writes one line per object, such as "bomb 3,4 120.000,200.000", with the column before the row.
// The list is not sorted, so its order goes into the hash too.
void addCells(std::string* out, const char* what, const MapObjectVector& list) {
    for (const auto& object : list) {
        *out += std::string(what) + " " + std::to_string(object->getCol()) + "," +
                std::to_string(object->getRow());
        addPoint(out, object->getPosition());
        *out += "\n";
    }
}

}  // namespace

uint64_t fnv1a64(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    // Reading the bytes as unsigned char keeps values above 0x7f from being sign-extended before
    // the XOR. The XOR must come before the multiplication, since the other order is plain FNV-1
    // with different results. The product wraps modulo 2^64, and empty text returns the starting
    // value.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string gameStateText() {
    GameManager* game = GameManager::getInstance();
    if (!game->getMapLayer()) return {};
    GameConfig* config = GameConfig::getInstance();
    MapUtil* map = MapUtil::getInstance();
    std::string out = "level " + config->getSelectSceneName() + ":" +
                      std::to_string(config->getSelectLevel()) + " " + resultWord(game->getGameResult()) +
                      "\n";
    out += "score " + std::to_string(game->getGameScore()) + " time " +
           std::to_string(game->getBattleTime()) + " bombs " + std::to_string(game->getBombNum()) +
           " power " + std::to_string(game->getBombPower()) + "\n";
    if (Player* player = game->getPlayer()) {
        char hp[32];
        // %g drops trailing zeros, so full points print as "3" and a half as "2.5".
        std::snprintf(hp, sizeof hp, "%g", static_cast<double>(player->getHP()));
        out += "player " + std::to_string(player->getCol()) + "," + std::to_string(player->getRow());
        addPoint(&out, player->getPosition());
        out += std::string(" hp ") + hp + " dir " +
               std::to_string(static_cast<int>(player->getWalkDirection())) +
               (player->getIsDead() ? " dead" : "") + "\n";
    }
    for (const auto& object : map->getMonsters()) {
        out += "monster " + std::to_string(object->getCol()) + "," + std::to_string(object->getRow());
        addPoint(&out, object->getPosition());
        // An object in the list that is not a Monster still gets its cell and position, but no
        // direction, id or hp.
        if (const auto* monster = dynamic_cast<const Monster*>(object.get())) {
            out += " dir " + std::to_string(static_cast<int>(monster->getDirection()));
            // Id and hp are left out when the monster has no property object.
            if (const MonsterProperty* property = monster->getMonsterProperty()) {
                out +=
                    " id " + std::to_string(property->getID()) + " hp " + std::to_string(property->getHP());
            }
            if (monster->getIsDying()) out += " dying";
        }
        out += "\n";
    }
    addCells(&out, "bomb", map->getBombs());
    addCells(&out, "bossbomb", map->getBossBombs());
    addCells(&out, "flame", map->getFlames());
    // Items lie on the map layer in the order they were dropped.
    for (Node* child : game->getMapLayer()->getChildren()) {
        // The map layer has other children too; those that are not items add no line.
        if (const auto* item = dynamic_cast<const PlayerItem*>(child)) {
            out += "item " + std::to_string(item->getItemType().kind) + " " + item->getItemType().name;
            addPoint(&out, item->getPosition());
            out += "\n";
        }
    }
    return out;
}

std::string gameStateHash() {
    char buf[24];
    // The zero padding keeps the length at 16 digits even for small values, which Replay::parse
    // demands of a check's hash. The cast matches the format, as uint64_t is not unsigned long
    // long on every platform.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a64(gameStateText())));
    return buf;
}

// Builds the member without braces around it, ready for withJsonMember. Result words and numbers
// go in unescaped because they cannot hold quotes; the level name passes through jsonString.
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
        // The rating lies under the map name with "_rate" added, the best score under the bare map
        // name.
        out += ",\"stars\":" + std::to_string(SettingsStore::getInstance()->getInt(map + "_rate"));
        out += ",\"best\":" + std::to_string(SettingsStore::getInstance()->getInt(map));
    }
    if (Player* player = game->getPlayer()) {
        char hp[32];
        std::snprintf(hp, sizeof hp, "%g", static_cast<double>(player->getHP()));
        out += ",\"player\":{\"col\":" + std::to_string(player->getCol()) +
               ",\"row\":" + std::to_string(player->getRow()) + ",\"hp\":" + hp + "}";
    }
    out += ",\"hash\":\"" + gameStateHash() + "\"";
    return out + "}";
}

// Inserts before the last closing brace: {"a":1} with "b":2 becomes {"a":1,"b":2}. Whatever
// follows that brace, such as a line end, is kept. Text without a closing brace comes back
// unchanged.
std::string withJsonMember(const std::string& json, const std::string& member) {
    if (member.empty()) return json;
    const size_t close = json.rfind('}');
    if (close == std::string::npos) return json;
    // The object counts as empty when only spaces or tabs lie between its braces. Then the comma
    // is dropped, so {} becomes {"b":2} and not {,"b":2}.
    const bool empty = json.find_first_not_of(" \t", json.find('{') + 1) == close;
    return json.substr(0, close) + (empty ? "" : ",") + member + json.substr(close);
}

}  // namespace fl

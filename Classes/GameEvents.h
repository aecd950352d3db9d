#pragma once
// The game's named events: every name in one place, and the carrier of the
// integer payload.

#include "engine/nodes/Node.h"

namespace GameEvents {

constexpr const char* kAssetLoaded = "event_asset_loaded";
constexpr const char* kUpdatePlayerCoin = "update_player_coin";
constexpr const char* kBuyCoinSuccess = "buy_coin_success";
constexpr const char* kUpdateHp = "update_hp";
constexpr const char* kUpdatePlayerInfo = "update_player_info";
constexpr const char* kUpdateMonsterCount = "update_monster_count";
constexpr const char* kShowBossHp = "show_boss_hp";
constexpr const char* kUpdateBossHp = "update_boss_hp";
constexpr const char* kBossDead = "boss_dead";
constexpr const char* kGamePass = "game_pass";
constexpr const char* kGameResult = "game_result";
constexpr const char* kGameOver = "game_over";
constexpr const char* kPlayerRevive = "player_revive";
constexpr const char* kGameNext = "game_next";
constexpr const char* kGameRetry = "game_retry";
constexpr const char* kShowPause = "show_pause";
constexpr const char* kShowSetting = "show_setting";
constexpr const char* kTimerBombBomb = "timer_bomb_bomb";
constexpr const char* kDisableBombButton = "disable_bomb_button";
constexpr const char* kCreatePlayerItem = "create_player_item";

}  // namespace GameEvents

/// The carrier of an integer payload: an empty node whose user data points at
/// the integer it holds, so the integer lives exactly as long as its carrier.
class IntPayload : public fl::Node {
public:
    static IntPayload* create(int value);
    bool init(int value);
    int getValue() const { return _value; }

private:
    int _value = 0;
};

/// Posts `name` with an integer payload carrier made for this post.
void postIntEvent(const char* name, int value);
/// The integer a payload carries (its user data), or `fallback` when there is none.
int readIntPayload(fl::Ref* payload, int fallback = 0);

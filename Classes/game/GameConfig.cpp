/*
 * Holds the chosen role, scene and level in memory and the sound switches in the settings store.
 * The first getInstance call fills the store on a first run, then sets the starting selections.
 * The switch getters read the store, while the setters also drive the audio engine before they
 * write.
 */
#include "game/GameConfig.h"

#include "engine/audio/AudioEngine.h"
#include "engine/storage/SettingsStore.h"

namespace {
fl::SettingsStore& store() {
    return *fl::SettingsStore::getInstance();
}
}  // namespace

namespace {
GameConfig* g_instance = nullptr;
}  // namespace

GameConfig* GameConfig::getInstance() {
    if (!g_instance) {
        g_instance = new GameConfig();
        g_instance->init();
        // These selections live in the object alone, so they are set again whenever a new instance
        // is made, including after destroyInstance.
        g_instance->setSelectRoleName("viking");
        g_instance->setSelectSceneName("bc_battle");
        g_instance->setSelectLevel(4);
    }
    return g_instance;
}

void GameConfig::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void GameConfig::init() {
    // The marker key guards the player's progress: once it is stored, coins, levels and switches
    // are not written back to their first values.
    if (store().getBool("isExist")) return;
    // One batch: a crash in the middle never leaves half a first run stored.
    fl::SettingsStore::Batch batch(store());
    store().setBool("isExist", true);
    store().setBool("key_cl", true);
    store().setBool("key_md", false);
    store().setBool("key_bc", false);
    store().setBool("key_cl_battle", false);
    store().setBool("key_md_battle", false);
    store().setBool("key_bc_battle", false);
    store().setBool("key_battle_mode", false);
    store().setInt("key_cl_level", 1);
    store().setInt("key_bc_level", 1);
    store().setInt("key_md_level", 1);
    store().setInt("key_md_battle_level", 1);
    store().setInt("key_bc_battle_level", 1);
    store().setInt("key_cl_battle_level", 1);
    store().setBool("key_sound_enabled", true);
    store().setBool("key_effect_enabled", true);
    store().setInt("key_coin_num", 300);
    store().setInt("hp_bottle_num", 3);
    store().setInt("timer_bomb_num", 3);
}

bool GameConfig::getSoundEnable() const {
    return store().getBool("key_sound_enabled");
}

bool GameConfig::getEffectEnable() const {
    return store().getBool("key_effect_enabled");
}

void GameConfig::setSoundEnable(bool on) {
    // Read before the write at the end, so it still tells whether music was on until now.
    bool stored = getSoundEnable();
    if (!on) {
        // Switching off again leaves alone the track the first switch paused:
        // resuming it would play music with music off.
        if (stored) fl::AudioEngine::getInstance()->pauseBackgroundMusic();
    } else {
        fl::AudioEngine::getInstance()->resumeBackgroundMusic();
    }
    _soundEnabled = on;
    store().setBool("key_sound_enabled", on);
}

void GameConfig::setEffectEnable(bool on) {
    // Compared with the copy in memory, which starts as true. A first call with false therefore
    // stops the effects even if the store already says off.
    if (on != _effectEnabled) {
        if (!on) fl::AudioEngine::getInstance()->stopAllEffects();
        _effectEnabled = on;
    }
    store().setBool("key_effect_enabled", on);
}

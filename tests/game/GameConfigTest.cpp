/*
 * Checks how GameConfig fills the settings store on a first run, leaves it alone on a later one,
 * and turns its music and effect switches into audio calls. The store holds what survives a
 * launch, while the selected role, scene and level are read from the GameConfig object. The two
 * switches differ: the music switch acts on the stored value, the effect switch on a value in
 * memory. Tests that rely on stored first values therefore call init() before anything else.
 */
#include "GameFixture.h"
#include "game/GameConfig.h"

#include <filesystem>

namespace gametest {
namespace {

using GameConfigTest = GameTest;
namespace fs = std::filesystem;

TEST_F(GameConfigTest, FirstRunStoresEveryFirstValue) {
    GameConfig::getInstance()->init();
    fl::SettingsStore* s = fl::SettingsStore::getInstance();
    struct Bool {
        const char* key;
        bool value;
    } bools[] = {{"isExist", true},           {"key_cl", true},           {"key_md", false},
                 {"key_bc", false},           {"key_cl_battle", false},   {"key_md_battle", false},
                 {"key_bc_battle", false},    {"key_battle_mode", false}, {"key_sound_enabled", true},
                 {"key_effect_enabled", true}};
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check instead of passing by luck. The -1 given for the integers below serves the same
    // end.
    for (const Bool& b : bools) EXPECT_EQ(s->getBool(b.key, !b.value), b.value) << b.key;
    struct Int {
        const char* key;
        int value;
    } ints[] = {{"key_cl_level", 1},        {"key_md_level", 1},        {"key_bc_level", 1},
                {"key_cl_battle_level", 1}, {"key_md_battle_level", 1}, {"key_bc_battle_level", 1},
                {"key_coin_num", 300},      {"hp_bottle_num", 3},       {"timer_bomb_num", 3}};
    for (const Int& i : ints) EXPECT_EQ(s->getInt(i.key, -1), i.value) << i.key;
    // A level never won reads best score 0 and no stars.
    EXPECT_EQ(s->getInt("1101"), 0);
    EXPECT_EQ(s->getInt("1101_rate"), 0);
}

TEST_F(GameConfigTest, SecondLaunchResetsNothing) {
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal clears leftovers of an earlier process with the same id.
    fs::path dir = fs::temp_directory_path() / ("fuselark-config-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        fl::SettingsStore::getInstance()->open(dir.string());
        GameConfig::getInstance()->init();
        fl::SettingsStore* s = fl::SettingsStore::getInstance();
        s->setInt("key_coin_num", 1234);
        s->setBool("key_md", true);
        s->setBool("key_sound_enabled", false);
        // The changed values have to reach the disk before the store is destroyed, since the
        // second half of the test reads them back from the folder.
        ASSERT_TRUE(s->flush());
        fl::SettingsStore::destroyInstance();
    }
    fl::SettingsStore::getInstance()->open(dir.string());
    // The GameConfig object is still the same one; the new launch consists of a store opened again
    // on the same folder. Here init() has to find the earlier run and keep the 1234 coins instead
    // of writing 300.
    GameConfig::getInstance()->init();
    fl::SettingsStore* s = fl::SettingsStore::getInstance();
    EXPECT_EQ(s->getInt("key_coin_num"), 1234);
    EXPECT_TRUE(s->getBool("key_md"));
    EXPECT_FALSE(s->getBool("key_sound_enabled"));
    // The store is let go before the folder beneath it is deleted.
    fl::SettingsStore::destroyInstance();
    fs::remove_all(dir);
}

TEST_F(GameConfigTest, SelectionsStartAtTheirFirstValues) {
    // The first values can be expected here because TearDown() destroys the GameConfig object
    // after each test.
    GameConfig* c = GameConfig::getInstance();
    EXPECT_EQ(c->getSelectRoleName(), "viking");
    EXPECT_EQ(c->getSelectSceneName(), "bc_battle");
    EXPECT_EQ(c->getSelectLevel(), 4);
    c->setSelectRoleName("smurf");
    c->setSelectSceneName("md");
    c->setSelectLevel(7);
    EXPECT_EQ(c->getSelectRoleName(), "smurf");
    EXPECT_EQ(c->getSelectSceneName(), "md");
    EXPECT_EQ(c->getSelectLevel(), 7);
}

TEST_F(GameConfigTest, MusicSwitchPausesAndResumesTheTrack) {
    GameConfig* c = GameConfig::getInstance();
    c->init();
    _audio->playBackgroundMusic("music/bg/music_game_cl.mp3", true);
    c->setSoundEnable(false);
    EXPECT_TRUE(_audio->isMusicPaused());
    EXPECT_FALSE(c->getSoundEnable());
    c->setSoundEnable(true);
    EXPECT_FALSE(_audio->isMusicPaused());
    // The track is still the current one, so switching off paused it and did not stop it.
    EXPECT_EQ(_audio->currentMusic(), "music/bg/music_game_cl.mp3");
    EXPECT_TRUE(c->getSoundEnable());
}

TEST_F(GameConfigTest, MusicSwitchActsOnTheStoredValue) {
    struct Case {
        bool stored, on;
        bool paused;  // the track that was playing (paused when the stored switch is off)
    } cases[] = {
        {true, false, true},   // switching off pauses
        {false, true, false},  // switching on resumes
        {true, true, false},   // on again: the track goes on
        {false, false, true},  // off again: the paused track stays paused
    };
    GameConfig* c = GameConfig::getInstance();
    for (const Case& k : cases) {
        // The value is written straight to the store, past the setter, so the setter has to look
        // there to know the previous state.
        fl::SettingsStore::getInstance()->setBool("key_sound_enabled", k.stored);
        _audio->playBackgroundMusic("music/bg/music_game_md.mp3", true);
        // Playing starts the track unpaused, so a stored "off" needs this pause to match. In the
        // last case the track is paused here, the switch goes from off to off, and it must still
        // be paused afterwards.
        if (!k.stored) _audio->pauseBackgroundMusic();
        c->setSoundEnable(k.on);
        EXPECT_EQ(_audio->isMusicPaused(), k.paused) << k.stored << " -> " << k.on;
        EXPECT_EQ(fl::SettingsStore::getInstance()->getBool("key_sound_enabled", !k.on), k.on);
    }
}

TEST_F(GameConfigTest, FirstEffectSwitchOffAfterLaunchStopsEffectsWhateverIsStored) {
    // Only the store says "off"; init() is not called, and the switch in memory still starts as
    // on. The first call to switch off therefore stops the playing effect.
    fl::SettingsStore::getInstance()->setBool("key_effect_enabled", false);
    GameConfig* c = GameConfig::getInstance();
    _audio->playEffect("music/soundEffect/ui_click.mp3", true, 1, 0, 1);
    c->setEffectEnable(false);
    EXPECT_TRUE(_audio->activeEffects().empty());
    // The stop just made is wiped from the record, so the count below covers the second call
    // alone.
    _audio->clearCalls();
    c->setEffectEnable(false);  // the in-memory switch is off now: nothing more to stop
    EXPECT_EQ(_audio->countCalls("stopAllEffects"), 0);
    EXPECT_FALSE(c->getEffectEnable());
}

TEST_F(GameConfigTest, EffectSwitchOffStopsPlayingEffectsOnStopsNothing) {
    GameConfig* c = GameConfig::getInstance();
    c->init();
    // This puts the switch in memory to on, so that the next call is a real change from on to off.
    c->setEffectEnable(true);
    _audio->playEffect("music/soundEffect/ui_click.mp3", true, 1, 0, 1);
    c->setEffectEnable(false);
    EXPECT_TRUE(_audio->activeEffects().empty());
    EXPECT_FALSE(c->getEffectEnable());
    _audio->clearCalls();
    c->setEffectEnable(true);
    EXPECT_EQ(_audio->countCalls("stopAllEffects"), 0);
    EXPECT_EQ(_audio->countCalls("playEffect"), 0);
    EXPECT_TRUE(c->getEffectEnable());
}

}  // namespace
}  // namespace gametest

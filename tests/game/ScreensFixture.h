/*
 * Builds a small world in which the screens run without a device: real singletons, director and
 * dispatcher, with assets, fonts and a level list made up on the spot. SetUp fills it in a fixed
 * order: settings and transport, then files, then the texture and its frames, then the game state,
 * and last the scene and the observers. From there a test acts through taps, keys and
 * notifications. The results come back in three records, `platformCalls`, `posted` and
 * `infoPosts`, which gather for the whole test unless it clears them. TearDown takes the hooks out
 * again before the base class cleans up.
 */
#pragma once
// Shared set-up for the in-game screens: the small level of LevelTest with a
// level list of its own, every picture the display, the pause dialog and the
// result screen look up as frames of one texture, digit fonts on disk, a
// running scene with a plain layer standing in for the game scene, a player
// object whose health the test sets, and a record of the platform calls and
// of the events the screens post. Touches and keys go through the director's
// real event dispatcher.

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameEvents.h"
#include "LevelFixture.h"
#include "PluginTransport.h"
#include "PluginUtil.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/PlayerInfoParam.h"
#include "game/objects/Player.h"
#include "scenes/SettingLayer.h"

namespace gametest {

// Stands in for the platform bridge. It claims to have every method, so no call is held back as
// unsupported, and it writes down the string calls; int calls answer 0 and leave no trace.
class ScreenTransport : public PluginTransport {
public:
    explicit ScreenTransport(std::vector<std::string>* out) : _out(out) {}
    bool fetchBridge() override { return true; }
    bool hasMethod(const std::string&, const std::string&) override { return true; }
    int callIntMethod(const std::string&) override { return 0; }
    void callStringMethod(const std::string& name, const std::string& arg) override {
        // Name and argument are joined by one space, which is there even when the argument is
        // empty; platform() relies on it.
        _out->push_back(name + " " + arg);
    }

private:
    // Borrowed from the test, which owns the list, so the list has to live as long as calls can
    // arrive.
    std::vector<std::string>* _out;
};

class ScreensTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        SettingLayer::destroyInstance();
        GameConfig* config = GameConfig::getInstance();
        config->init();  // first-run values: 300 coins, 3 bottles, 3 timer bombs, sound on
        config->setSelectRoleName("vampire");
        config->setSelectSceneName("cl");
        config->setSelectLevel(1);
        PluginUtil::setTransport(std::make_unique<ScreenTransport>(&platformCalls));
        PluginUtil::init();
        writeFonts();
        writeAsset("res/map.txt",
                   "1101\tglade\tcl\tfixture\t500\t890;1200\n"
                   "1102\tglade\tcl\tfixture\t0\t100;200\n"
                   "1103\tglade\tcl\tfixture\t0\n"
                   "1104\tglade\tcl\tfixture\t0\tmany\n");
        // Drops a level list loaded earlier, so that the next look-up reads the file just written.
        MapUtil::getInstance()->dispose();

        std::vector<uint8_t> pixels(1024 * 1024 * 4, 255);
        // One white, opaque texture serves all frames. It has to exist before the first call of
        // frame(), which cuts its pieces from it.
        texture = fl::Texture::create(1024, 1024, pixels.data(), true);
        // The pause panel at its real size, so its buttons stand inside the window.
        frame("pause_bg.png", 560, 360);
        // A name that is not registered here has no frame. The win on level 8 of cl_battle counts
        // on such a gap for its unlock picture.
        for (const char* n : {"vampire_icon_big.png",
                              "hp_value_bg.png",
                              "hp_value.png",
                              "role_info_bg.png",
                              "cl_main_sign.png",
                              "boss_hp_bg.png",
                              "boss_hp.png",
                              "cl_boss_icon.png",
                              "setting_bg.png",
                              "continue_string.png",
                              "story_lost_bg.png",
                              "gameover_win_bg.png",
                              "gameover_win_story_info.png",
                              "gameover_star1.png",
                              "gameover_star2.png",
                              "gameover_star3.png",
                              "new_record.png",
                              "unlock_md.png",
                              "unlock_bc.png",
                              "unlock_cl_challenge.png",
                              "vampire-zd.png",
                              "vampire-timer-zd.png"})
            frame(n, 40, 40);
        for (const char* stem :
             {"setting", "hp_icon", "timer_bomb", "sound_on", "sound_off", "music_on", "music_off", "replay",
              "resume", "white_exit", "revive", "shop_charge_btn", "exit", "restart", "next"}) {
            // Each button gets a picture for all three states, with an area large enough to be hit
            // by a tap on its centre.
            for (const char* state : {"_normal.png", "_press.png", "_disable.png"})
                frame(std::string(stem) + state, 60, 40);
        }

        GameManager* game = GameManager::getInstance();
        game->setScaleFactor(1);
        game->setPlayer(nullptr);
        game->setIsGameOver(false);
        game->setGameResult(GameManager::GameResult::Playing);
        game->setGameScore(0);
        game->setBattleTime(0);
        game->setBombNum(1);
        game->setBombPower(1);
        game->setShoe(0);
        game->setMonsterCount(0);

        scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(scene);
        level = fl::Layer::create();
        scene->addChild(level);
        // One step lets the director take over the new scene before a test sends touches or keys
        // to it.
        step();
        for (const char* name : {GameEvents::kGameRetry, GameEvents::kGameNext, GameEvents::kPlayerRevive,
                                 GameEvents::kBossDead, GameEvents::kShowPause}) {
            // Registered under `this`, so that TearDown can remove all of them with one call. The
            // count goes up while the event is being posted, so a test can read it straight after
            // a tap.
            fl::NotificationCenter::getInstance()->addObserver(
                this, [this, name](fl::Ref*) { ++posted[name]; }, name);
        }
        fl::NotificationCenter::getInstance()->addObserver(
            this,
            [this](fl::Ref* payload) {
                // A payload of another type, or none at all, gives a null pointer here and is left
                // out of the record.
                if (auto* info = dynamic_cast<PlayerInfoParam*>(payload))
                    infoPosts.emplace_back(info->getType(), info->getValue());
            },
            GameEvents::kUpdatePlayerInfo);
    }

    // The observers go first because their lambdas use this object. The director is resumed in
    // case the test left it paused, which would stop the next test from moving on. Player, map
    // layer and texture are let go while the engine that the base class takes down still stands.
    void TearDown() override {
        fl::NotificationCenter::getInstance()->removeAllObservers(this);
        fl::Director::getInstance()->resume();
        player = fl::RefPtr<Player>();
        GameManager::getInstance()->setPlayer(nullptr);
        GameManager::getInstance()->setMapTileLayer(nullptr);
        SettingLayer::destroyInstance();
        texture = fl::RefPtr<fl::Texture>();
        LevelTest::TearDown();
    }

    // All frames start at the same corner and differ only in size, so width and height must stay
    // within the 1024 of the texture.
    void frame(const std::string& name, float w, float h) {
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(
            fl::SpriteFrame::create(texture.get(), fl::Rect(0, 0, w, h)), name);
    }

    // Digits, "/" and "-": every text these screens write. Pages are not on disk, so glyphs
    // take their room but draw nothing.
    void writeFonts() const {
        std::string fnt =
            "info face=\"t\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
            "page id=0 file=\"none.png\"\nchars count=12\n";
        // Twelve characters, matching the count in the header above. The id is the character code,
        // so '0' is written as 48 and '/' as 47.
        for (int c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '/', '-'})
            fnt += "char id=" + std::to_string(c) +
                   " x=0 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n";
        for (const char* f :
             {"font/font_01.fnt", "font/font_02.fnt", "font/number01.fnt", "font/number02.fnt"})
            writeAsset(f, fnt);
    }

    /// A player standing in the game state with `hp`.
    Player* makePlayer(float hp) {
        // The object starts out autoreleased, so `player` has to hold it or it would be gone when
        // the pool is emptied. It is not added to the scene; the screens reach it through
        // GameManager.
        auto* p = new Player();
        p->autorelease();
        player = p;
        p->setHP(hp);
        GameManager::getInstance()->setPlayer(p);
        return p;
    }

    // Touches are sent in world coordinates, so the middle of the node's own area is converted and
    // its parents' positions and scales are taken into account.
    static fl::Vec2 centreOf(fl::Node* node) {
        const fl::Size& size = node->getContentSize();
        return node->convertToWorldSpace(fl::Vec2(size.width / 2, size.height / 2));
    }
    /// A finger down and up on the middle of `node`.
    static void tap(fl::Node* node, int id = 1) { tapAt(centreOf(node), id); }
    // Both phases are sent without a step between them, so a press is handled completely before
    // the call returns.
    static void tapAt(const fl::Vec2& at, int id = 1) {
        fl::EventDispatcher* d = fl::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(fl::TouchPhase::Began, id, at);
        d->dispatchTouch(fl::TouchPhase::Ended, id, at);
    }
    static void key(fl::KeyCode k) {
        fl::EventDispatcher* d = fl::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(k, true);
        d->dispatchKey(k, false);
    }
    static fl::SettingsStore& store() { return *fl::SettingsStore::getInstance(); }
    int effects(const std::string& file) const {
        int n = 0;
        for (const std::string& call : _audio->calls()) {
            // rfind with position 0 tests only the beginning of the text, so whatever follows the
            // file name, such as a loop flag, does not matter.
            if (call.rfind("playEffect music/soundEffect/" + file, 0) == 0) ++n;
        }
        return n;
    }
    int platform(const std::string& method) const {
        int n = 0;
        for (const std::string& call : platformCalls) {
            // The space after the name keeps a longer method name with the same beginning from
            // being counted.
            if (call.rfind(method + " ", 0) == 0) ++n;
        }
        return n;
    }

    fl::RefPtr<fl::Texture> texture;
    fl::Scene* scene = nullptr;
    fl::Layer* level = nullptr;
    fl::RefPtr<Player> player;
    std::vector<std::string> platformCalls;
    // Reading an event that never came through operator[] adds it with 0, so tests can compare
    // with 0 directly.
    std::map<std::string, int> posted;
    std::vector<std::pair<int, int>> infoPosts;
};

}  // namespace gametest

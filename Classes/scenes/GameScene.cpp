/*
 * Runs one level from loading to teardown. init chooses the sounds and atlases for the selected
 * scene, level and role and resets the game state; once the atlases are ready, onTexturesLoaded
 * shows the tip or goes straight to startGame, which lays the controls and dialogs over the map
 * and starts the clock. Notifications then lead to the next level, a retry or a dropped item. The
 * game state points into the map built here, so both ways out, _tearDownLevel and onExit, first
 * check that the map is this scene's own and only then clear those pointers.
 */
#include "scenes/GameScene.h"

#include <algorithm>
#include <cstdlib>

#include "GameEvents.h"
#include "Util.h"
#include "VisibleRect.h"
#include "components/BomberButton.h"
#include "components/DirectionButton.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/PlayerInfoParam.h"
#include "game/objects/MapObject.h"
#include "game/objects/PlayerItem.h"
#include "scenes/GameUILayer.h"
#include "scenes/MapLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/SettingLayer.h"

namespace {

constexpr float kTipSeconds = 3;
constexpr const char* kBattleClock = "battle_time";

// The scene's two-letter prefix: "cl" stays "cl", and a longer name is cut to its first two
// characters, which must match the letters in the music file names.
std::string sceneLetters() {
    return GameConfig::getInstance()->getSelectSceneName().substr(0, 2);
}

// Fills only the first "%s" of the format. The format must contain one: without it find yields
// npos and replace throws std::out_of_range.
std::string withName(const char* format, const std::string& name) {
    std::string out = format;
    out.replace(out.find("%s"), 2, name);
    return out;
}

// Pick-up items in drop-index order: the index a destroyed tile draws selects one.
std::vector<PlayerItemType> levelItemKinds() {
    // Both coin rows carry TYPE_COIN, so a row's position, not its type, tells the small coin from
    // the big one. The text after the frame name and the number after it become the animation's
    // name and delay in startGame.
    return {
        {"coin0.png", "coin_small", 0.1f, PlayerInfoParam::TYPE_COIN},
        {"coin1.png", "coin_big", 0.1f, PlayerInfoParam::TYPE_COIN},
        {"speed.png", "speed", 0.3f, PlayerInfoParam::TYPE_SHOE},
        {"power.png", "power", 0.2f, PlayerInfoParam::TYPE_BOMB_POWER},
        {"bomb.png", "bomb", 0.2f, PlayerInfoParam::TYPE_BOMB_NUM},
    };
}

}  // namespace

GameScene* GameScene::create() {
    return fl::createAutoreleased<GameScene>();
}

bool GameScene::isShowTip(const std::string& mapName) {
    // atoi gives 0 for a name that does not start with digits, and 0 passes both tests, so such a
    // map counts as having a tip. Of the numbered maps, 1202 has one, while 1201 (listed) and 2105
    // (above the limit) have none.
    const int n = std::atoi(mapName.c_str());
    if (n > 2104) return false;
    static const int kNoTip[] = {1201, 1205, 1209, 1210, 1211, 1212, 1301, 1308, 1309, 1310};
    return std::find(std::begin(kNoTip), std::end(kNoTip), n) == std::end(kNoTip);
}

bool GameScene::isBossLevel(const std::string& sceneName, int level) {
    // Together with nextSelection this makes the boss level the last one of either kind of scene;
    // level 8 of an ordinary scene is a plain level.
    return level == 12 || (level == 8 && sceneName.find("battle") != std::string::npos);
}

std::vector<std::string> GameScene::getLevelTextures(const std::string& sceneName, int level,
                                                     const std::string& roleName) {
    std::vector<std::string> list = {
        "textures/default-hd",        "textures/medium-hd",         "textures/monster_1-hd",
        "textures/monster_2-hd",      "textures/scenetex_small-hd", "textures/scenetex_medium-hd",
        "textures/scenetex_big-hd",   "textures/scenetex_big1-hd",  "textures/player_huxi-hd",
        "textures/ingame-hd",         "textures/other_1-hd",        "textures/other-hd",
        "textures/button-hd",         "textures/item-hd",           "textures/zh_cn/locale_1-hd",
        "textures/zh_cn/locale_3-hd", "textures/zh_cn/locale_4-hd",
    };
    // The map number is the scene's base plus the level: with a base of 1200, level 3 gives
    // "1203", which both decides on the tip and names its atlas.
    const std::string mapName = std::to_string(MapUtil::getSceneBase(sceneName) + level);
    if (isShowTip(mapName)) list.push_back("textures/zh_cn/" + mapName + "-hd");
    if (isBossLevel(sceneName, level)) {
        list.push_back(withName("textures/monster_%s_boss-hd", sceneName.substr(0, 2)));
        list.push_back("textures/monster_bomb-hd");
    }
    list.push_back(withName("textures/player_%s-hd", roleName));
    return list;
}

void GameScene::nextSelection(std::string* sceneName, int* level) {
    // A battle scene ends at level 8: there is no level 9 to go on to.
    const int last = sceneName->find("battle") != std::string::npos ? 8 : 12;
    // In a battle scene level 7 goes on to 8, while level 8 falls through to the change of scene
    // below.
    if (*level < last) {
        ++*level;
        return;
    }
    // The whole name is compared, not its two-letter prefix, so a battle scene matches neither
    // branch and starts over in the same scene.
    if (*sceneName == "cl") {
        *sceneName = "md";
    } else if (*sceneName == "md") {
        *sceneName = "bc";
    }
    *level = 1;
}

bool GameScene::init() {
    if (!BaseLayer::init()) return false;
    // Monsters left in the builder's lists would later keep startGame from seeing that a level has
    // none.
    MapUtil::getInstance()->dispose();
    GameConfig* config = GameConfig::getInstance();
    const std::string letters = sceneLetters();
    const std::string role = config->getSelectRoleName();

    _scaleFactor = _winSize.width / 960;
    // The controls use the width ratio, the map the larger of the two ratios, so that it fills the
    // screen in both directions. A 1280 x 960 window gives 1.33 for the controls and 1.5 for the
    // map.
    _gameManager->setScaleFactor(std::max(_winSize.width / 960, _winSize.height / 640));

    _musicList = {withName("music/bg/music_game_%s.mp3", letters)};
    _effectList = {
        "music/soundEffect/item_get_big_coin.mp3",
        "music/soundEffect/item_get_bombnum.mp3",
        "music/soundEffect/item_get_little_coin.mp3",
        "music/soundEffect/item_get_power.mp3",
        "music/soundEffect/item_get_shoe.mp3",
        "music/soundEffect/item_put_bomb.mp3",
        "music/soundEffect/item_use_hp.mp3",
        "music/soundEffect/monster_bombed_dead.mp3",
        "music/soundEffect/player_low_hp.mp3",
        "music/soundEffect/ingame_win.mp3",
        "music/soundEffect/ingame_fail.mp3",
        "music/soundEffect/item_bomb_explode.mp3",
        "music/soundEffect/play_enter_tongguandian.mp3",
    };
    for (const char* voice :
         {"music/soundEffect/player_%s_attacked.mp3", "music/soundEffect/player_%s_birth.mp3",
          "music/soundEffect/player_%s_death.mp3", "music/soundEffect/player_%s_random.mp3"}) {
        _effectList.push_back(withName(voice, role));
    }
    // Must be set before onTexturesLoaded, which uses it for the tip test and for the name of the
    // tip picture.
    setMapName(MapUtil::getInstance()->getMapName());
    _textureList = getLevelTextures(config->getSelectSceneName(), config->getSelectLevel(), role);

    // A player that fails to initialise must not leave the last level's player registered.
    _gameManager->setPlayer(nullptr);
    // Nothing of the last level's bombs, score or time carries over into a retry or the next
    // level. The info panel reads this bomb count when it is built.
    _gameManager->setBombNum(1);
    _gameManager->setBombPower(1);
    _gameManager->setGameScore(0);
    _gameManager->setGameResult(GameManager::GameResult::Playing);
    _gameManager->setBattleTime(0);
    _gameManager->setLvDaiSpeed(fl::Vec2(0, 0));
    _gameManager->setBombButtonDisabled(false);
    return true;
}

void GameScene::onEnter() {
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    // Clearing first keeps a layer that enters twice from answering each event twice. It comes
    // before the base class enters, so that whatever the base registers for this object is kept.
    center->removeAllObservers(this);
    BaseLayer::onEnter();
    center->addObserver(
        this, [this](fl::Ref* sender) { nextLevel(sender); }, GameEvents::kGameNext);
    center->addObserver(
        this, [this](fl::Ref* sender) { retry(sender); }, GameEvents::kGameRetry);
    center->addObserver(
        this, [this](fl::Ref* sender) { createPlayerItem(sender); }, GameEvents::kCreatePlayerItem);
    _gameManager->setIsGameOver(false);
}

void GameScene::onTexturesLoaded() {
    Util::showSpotAds();
    BaseLayer::onTexturesLoaded();
    // Done ahead of the branch because both paths end in startGame, which reads the map's size.
    MapUtil::getInstance()->initMapSize();
    if (!isShowTip()) {
        startGame();
        return;
    }
    fl::Node* tip = fl::Node::create();
    if (fl::Sprite* back = fl::Sprite::createWithSpriteFrameName("default.png")) tip->addChild(back);
    if (fl::Sprite* picture = fl::Sprite::createWithSpriteFrameName(_mapName + ".png"))
        tip->addChild(picture);
    tip->setPosition(VisibleRect::center());
    tip->setScale(_gameManager->getScaleFactor());
    addChild(tip, 0, kTipTag);
    // The level is built before the tip goes, in one callback, so no frame shows an empty screen.
    // The removal comes last because the tip is the node running this sequence.
    tip->runAction(
        fl::Sequence::create({fl::DelayTime::create(kTipSeconds), fl::CallFunc::create([this, tip] {
                                  startGame();
                                  tip->removeFromParent();
                              })}));
}

void GameScene::startGame() {
    Util::gameAnalyze(kAnalyzeLevelStart);
    GameConfig* config = GameConfig::getInstance();
    if (isBossLevel(config->getSelectSceneName(), config->getSelectLevel())) {
        // Boss levels share one tune across all scenes; the other levels take theirs from the
        // scene's letters.
        Util::playSound("music/bg/music_game_boss.mp3", true);
    } else {
        Util::playSound(withName("music/bg/music_game_%s.mp3", sceneLetters()), true);
    }
    _gameManager->setPlayerItems(levelItemKinds());
    for (const PlayerItemType& kind : _gameManager->getPlayerItems())
        _gameManager->initPlayerItemAnimations(kind.frameName, kind.name, kind.delay);

    MapLayer* mapLayer = MapLayer::create();
    _gameManager->setMapLayer(mapLayer);
    // Has to be zeroed before the map layer is added further down, because the objects count
    // themselves as they enter.
    _gameManager->setMonsterCount(0);

    MapUtil* map = MapUtil::getInstance();
    fl::Node* ground = map->getBaseTileLayer();
    fl::Node* tiles = map->getTmxTileLayer();
    fl::Node* objects = map->getCommonTileLayer();
    fl::Node* border = map->addTileMapBorder();
    mapLayer->setContentSize(map->getMapSizeInPixle());
    mapLayer->addChild(ground);
    mapLayer->addChild(tiles);
    mapLayer->addChild(border);
    mapLayer->addChild(objects);
    _gameManager->setMapTileLayer(objects);

    const float s = _gameManager->getScaleFactor();
    mapLayer->setAnchorPoint(fl::Vec2(0, 1));
    // The map hangs by its top left corner, 40 design units beyond the screen's left and top
    // edges. In a 1280 x 960 window the factor is 1.33, so the corner lies at about (-53, 1013).
    mapLayer->setPosition(fl::Vec2(-40 * _scaleFactor, _winSize.height + 40 * _scaleFactor));
    mapLayer->setScale(s);

    // The controls are added before the map, yet stay above it because the map gets depth -1.
    addUIComponents();
    // The one pause dialog may still hang in the scene that is leaving (it is replaced only
    // at the next frame); it moves to this one.
    SettingLayer* dialog = SettingLayer::getInstance();
    if (dialog->getParent()) dialog->removeFromParent();
    addChild(dialog);
    if (ResultLayer* result = ResultLayer::create()) addChild(result);
    // Last: the monsters enter with the map, so the display already hears a boss announce itself.
    addChild(mapLayer, -1);
    // The objects have entered the map and counted themselves: a level without
    // a monster must still open its door.
    if (_gameManager->getMonsterCount() == 0 && map->getMonsters().empty())
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGamePass);
    // Started only here, so the seconds spent on the tip do not count as battle time.
    schedule([this](float dt) { _battleTime(dt); }, kBattleClock, 1.0f);
}

void GameScene::addUIComponents() {
    if (GameUILayer* display = GameUILayer::create()) addChild(display);
    if (BomberButton* bomb = BomberButton::create()) {
        bomb->setScale(_scaleFactor);
        addChild(bomb);
    } else {
        fl::logWarn("the bomb button cannot be made: no bomb can be laid in this level");
    }
    if (DirectionButton* pad = DirectionButton::create()) {
        pad->setScale(_scaleFactor);
        addChild(pad);
    } else {
        fl::logWarn("the direction pad cannot be made");
    }
}

void GameScene::_battleTime(float dt) {
    // Battle time is kept in whole seconds: at 5, a step of 1.25 stores 6 and the rest is dropped.
    _gameManager->setBattleTime(static_cast<int>(static_cast<float>(_gameManager->getBattleTime()) + dt));
}

void GameScene::nextLevel(fl::Ref*) {
    GameConfig* config = GameConfig::getInstance();
    std::string scene = config->getSelectSceneName();
    int level = config->getSelectLevel();
    nextSelection(&scene, &level);
    // The new scene's init reads its level from the config, so the selection must be written back
    // before GameScene::create.
    config->setSelectSceneName(scene);
    config->setSelectLevel(level);
    // Cleared whoever owns the map; _tearDownLevel does so only when the map is this scene's.
    _gameManager->setPlayer(nullptr);
    // The old level goes before the new scene is created, so that objects leaving the map cannot
    // disturb the state which the new init sets.
    _tearDownLevel();
    if (GameScene* next = GameScene::create()) next->run();
}

// The selection is left untouched, so the new scene's init picks the same scene, level and role
// again.
void GameScene::retry(fl::Ref*) {
    fl::Director::getInstance()->purgeCachedData();
    _tearDownLevel();
    if (GameScene* again = GameScene::create()) again->run();
}

void GameScene::createPlayerItem(fl::Ref* sender) {
    // The payload is the destroyed tile; anything else drops nothing.
    PlayerItem::dropAt(dynamic_cast<MapObject*>(sender));
}

// A new scene may have registered its own map while this one is still leaving. Only a map found
// among this layer's children may be forgotten here; clearing another one would cut the running
// level off from its map and player.
bool GameScene::_ownsGameStateMap() const {
    // Compared as pointers only: the game state may still name a map that is gone.
    const fl::Node* mapLayer = _gameManager->getMapLayer();
    const std::vector<fl::Node*>& children = getChildren();
    return mapLayer && std::find(children.begin(), children.end(), mapLayer) != children.end();
}

void GameScene::_forgetMap() {
    // The player stands in the map's objects layer, so it goes with the map too.
    _gameManager->setPlayer(nullptr);
    _gameManager->setMapTileLayer(nullptr);
    _gameManager->setMapLayer(nullptr);
}

void GameScene::_tearDownLevel() {
    // Asked before the children are removed, since afterwards the map is no longer among them and
    // the answer would be false.
    const bool ours = _ownsGameStateMap();
    // Blocks leaving with the map post "create_player_item"; a finished scene must not answer.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
    removeAllChildren();
    if (ours) _forgetMap();
}

// When _tearDownLevel has already run, the children are gone, the ownership test fails and the
// pointers of the scene that follows stay as they are.
void GameScene::onExit() {
    const bool ours = _ownsGameStateMap();
    // Dropped before the children leave, for the same reason as in _tearDownLevel.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
    BaseLayer::onExit();
    // The map is released with this scene; the game state must not keep pointing into it.
    if (ours) _forgetMap();
    MapUtil::getInstance()->dispose();
}

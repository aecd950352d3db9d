/*
 * Supplies the level in which the player's tests run. SetUp writes the asset files, registers the
 * picture frames and runs an empty scene; start() then writes a placement, has the level built and
 * stores its layer and player in the fixture. The other helpers work on that result: some add
 * flames or monsters straight to MapUtil's lists, others step frames or observe animations, sounds
 * and notifications. So start() has to come before the helpers that use objects or player.
 */
#include "PlayerFixture.h"

#include "GameEvents.h"
#include "engine/render/Texture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"
#include "game/objects/Monster.h"

namespace gametest {
namespace {

// Each FileName must match a frame name registered in SetUp. The player's four frames fit its 320
// x 80 picture as 80-pixel cells.
const char* const kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<Cells>
  <MapCellSprite Name="block" FileName="t_block.png" GroupID="cl" Type="5" AnchorX="0.5" AnchorY="1">
    <Animations><Animation ID="0" Width="40" Height="40" FrameNum="1" FrameTime="0.1" OffsetX="0" OffsetY="0"/></Animations>
    <Args/>
  </MapCellSprite>
  <MapCellSprite Name="flame" FileName="t_flame.png" GroupID="cl" Type="12" AnchorX="0.5" AnchorY="1">
    <Animations><Animation ID="0" Width="40" Height="40" FrameNum="1" FrameTime="0.1" OffsetX="0" OffsetY="0"/></Animations>
    <Args/>
  </MapCellSprite>
  <MapCellSprite Name="player" FileName="player_start.png" GroupID="common" Type="88" AnchorX="0.5" AnchorY="1">
    <Animations><Animation ID="0" Width="40" Height="40" FrameNum="4" FrameTime="0.2" OffsetX="0" OffsetY="0"/></Animations>
    <Args/>
  </MapCellSprite>
</Cells>
)";

// Speeds are pixels per frame, and tests count on them: a vampire crosses an 80-pixel cell in 16
// frames.
const char* const kRoles = R"({
  "vampire": {"width": 44, "height": 46, "speed": 5, "foot_pos": 12},
  "zombie": {"width": 48, "height": 48, "speed": 3, "foot_pos": 11},
  "smurf": {"width": 40, "height": 42, "speed": 6, "foot_pos": 10},
  "viking": {"width": 52, "height": 44, "speed": 4, "foot_pos": 14}
})";

constexpr float kW = 16, kHt = 20;  // one animation cell of the role sheets

fl::Texture* blankTexture(int width, int height) {
    // Four bytes a pixel, all zero. The content does not matter, because tests tell frames apart
    // by rectangle. The casts make the multiplication run in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return fl::Texture::create(width, height, pixels.data(), true);
}

void addFrame(fl::Texture* texture, const std::string& name, const fl::Rect& rect) {
    fl::SpriteFrameCache::getInstance()->addSpriteFrame(fl::SpriteFrame::create(texture, rect), name);
}

}  // namespace

void PlayerTest::SetUp() {
    LevelTest::SetUp();
    GameConfig::getInstance()->init();  // first-run settings: music and effects on
    writeAsset("res/scenetex.cfg", kCatalogue);
    writeAsset("res/players.bin", kRoles);
    writeAsset("map/map1101.tmx", tileMapText(7, 7));

    fl::Texture* scenery = blankTexture(512, 256);
    addFrame(scenery, "t_block.png", fl::Rect(0, 0, 80, 80));
    addFrame(scenery, "t_flame.png", fl::Rect(80, 0, 80, 80));
    addFrame(scenery, "player_start.png", fl::Rect(0, 80, 320, 80));
    addFrame(scenery, "green_head_sign.png", fl::Rect(0, 160, 64, 40));
    for (const char* role : {"vampire", "zombie", "smurf", "viking"}) {
        // Entrance: 2 cells; breathing: up to 4 cells by 4 rows; walking: up to 11 cells by 8 rows.
        fl::Texture* sheets = blankTexture(256, 320);
        const std::string r = role;
        addFrame(sheets, r + "_chuchang.png", fl::Rect(0, 0, 2 * kW, kHt));
        addFrame(sheets, r + "_huxi.png", fl::Rect(0, 32, 4 * kW, 4 * kHt));
        // The three areas do not overlap: the entrance ends at y 20, breathing runs from 32 to 112
        // and walking from 128 to 288, inside the 320-pixel height.
        addFrame(sheets, r + ".png", fl::Rect(0, 128, 11 * kW, 8 * kHt));
    }

    scene = fl::Scene::create();
    fl::Director::getInstance()->runWithScene(scene);
    step();
}

void PlayerTest::TearDown() {
    if (objects) objects->removeFromParent();
    // Drops GameManager's pointer to the layer before the base class tears down the rest.
    GameManager::getInstance()->setMapTileLayer(nullptr);
    LevelTest::TearDown();
}

Player* PlayerTest::start(const std::vector<Cell>& cells, const std::string& role, fl::Node* parent) {
    // What the game scene resets when a level starts.
    GameManager* gm = GameManager::getInstance();
    // GameManager is shared between levels. Without this reset, a level that has no player cell
    // would return the previous level's player instead of null.
    gm->setPlayer(nullptr);
    gm->setIsGameOver(false);
    gm->setGameResult(GameManager::GameResult::Playing);
    gm->setBombNum(1);
    gm->setLvDaiSpeed(fl::Vec2(0, 0));
    GameConfig::getInstance()->setSelectRoleName(role);
    // Role and placement have to be in place before selectLevel, since the level is built from
    // them.
    writeAsset("res/map/map1101.sce", placementText(cells));
    selectLevel("cl", 1);
    objects = MapUtil::getInstance()->getCommonTileLayer();
    GameManager::getInstance()->setMapTileLayer(objects);
    (parent ? parent : scene)->addChild(objects);
    // Read last, once the layer has been built and added to its parent; null if no player was
    // made.
    player = GameManager::getInstance()->getPlayer();
    return player;
}

MapObject* PlayerTest::obstacleAt(int col, int row) {
    MapUtil* map = MapUtil::getInstance();
    return map->getMapObjectFromMapObjectVector(map->getObstacles(),
                                                fl::Vec2(static_cast<float>(col), static_cast<float>(row)));
}

MapObject* PlayerTest::addFlame(const fl::Vec2& position) {
    MapObject* flame = MapObject::create(MapUtil::getInstance()->getMapCellByName("flame"));
    // Needs a level from start(), as the flame goes into its layer as well as into the flame list.
    objects->addChild(flame);
    // The catalogue row gives an anchor of y 1; this replaces it, so the position means the bottom
    // centre, as it does for the player.
    flame->setAnchorPoint(fl::Vec2(0.5f, 0));
    flame->setPosition(position);
    MapUtil::addToList(MapUtil::getInstance()->getFlames(), flame);
    return flame;
}

MonsterProperty* PlayerTest::addMonster(const fl::Vec2& position, int power, int foot) {
    MonsterProperty* property = MonsterProperty::create();
    property->setPower(power);
    property->setFootPos(foot);
    // The monster table's rows live in the map builder; this one lives with the test.
    properties.emplace_back(property);
    auto* monster = new Monster();
    monster->init();
    monster->autorelease();
    monster->setMonsterProperty(property);
    monster->setPosition(position);
    // The monster goes only into the list and is not made a child of the layer.
    MapUtil::addToList(MapUtil::getInstance()->getMonsters(), monster);
    return property;
}

void PlayerTest::listen() {
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    // The fixture is the observer, and only posts made after this call are recorded.
    center->addObserver(
        this, [this](fl::Ref* payload) { hpPosts.push_back(readIntPayload(payload, -9999)); },
        GameEvents::kUpdateHp);
    center->addObserver(
        this, [this](fl::Ref*) { ++gameOverPosts; }, GameEvents::kGameOver);
}

int PlayerTest::stepUntil(const std::function<bool()>& done, int limit) {
    int n = 0;
    // The condition is tested before each step, so one that already holds returns 0 and steps
    // nothing. A result equal to the limit does not tell success from giving up, so callers should
    // check the condition again.
    while (n < limit && !done()) {
        step();
        ++n;
    }
    return n;
}

fl::Animation* PlayerTest::animation(const std::string& role, const std::string& name) {
    return fl::AnimationCache::getInstance()->getAnimation(role + "_" + name);
}

bool PlayerTest::shows(const std::string& name, size_t index) const {
    fl::Animation* a = animation(player->getRoleName(), name);
    // Needs a player from start(). A missing animation or an index past its last frame gives
    // false.
    return a && index < a->getFrameCount() && player->isFrameDisplayed(a->getFrame(index));
}

int PlayerTest::effects(const std::string& part) const {
    int n = 0;
    for (const std::string& call : _audio->calls()) {
        // rfind with position 0 is a starts-with test, so other audio calls are not counted even
        // if they contain the text.
        if (call.rfind("playEffect ", 0) == 0 && call.find(part) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace gametest

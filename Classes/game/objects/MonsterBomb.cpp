/*
 * Specialises Bomb for a boss. Creation puts the bomb in the bomb list, entering the map places it
 * and lights the fuse, and the explosion throws flames once before the finishing step. Small
 * overrides supply the fuse picture, flame pictures, flame time and flame class. Column and row
 * must be set before the bomb enters the map, because its position is worked out from them there.
 */
#include "game/objects/MonsterBomb.h"

#include "Util.h"
#include "engine/core/Log.h"
#include "game/MapUtil.h"
#include "game/objects/MonsterBombFire.h"

namespace {

constexpr int kFuseFrames = 4;
constexpr float kFrameSeconds = 0.1f;
constexpr int kFireFrames = 9;
// One pass through the fuse strip: 4 frames of 0.1 s make 0.4 s.
constexpr float kFuseRoundSeconds = kFuseFrames * kFrameSeconds;
constexpr float kTile = MapUtil::kTileSize;

std::string bossFireName(int piece) {
    return "boss-zd0" + std::to_string(piece) + ".png";  // "boss-zd0%d.png"
}

}  // namespace

MonsterBomb* MonsterBomb::create(BombType) {
    auto* bomb = new MonsterBomb();
    if (!bomb->init()) {
        delete bomb;
        return nullptr;
    }
    bomb->autorelease();
    bomb->setType(kTypeBomb);
    MapUtil::addToList(MapUtil::getInstance()->getBombs(), bomb);
    return bomb;
}

bool MonsterBomb::init() {
    if (!fl::Sprite::init()) return false;
    _takeShortcuts();
    _exploded = false;
    _bombType = BombType::Timer;
    initBombAnimations();
    return true;
}

void MonsterBomb::initBombAnimations() {
    Util::addAnimation(kFuse, kFuseFrames, kFrameSeconds);
    for (int piece = 1; piece <= 9; ++piece)
        Util::addAnimation(bossFireName(piece), kFireFrames, kFrameSeconds);
}

std::string MonsterBomb::_fireAnimationName(int piece) const {
    return bossFireName(piece);
}

float MonsterBomb::_fireSeconds() const {
    return kFireFrames * kFrameSeconds;
}

BombFire* MonsterBomb::_createFire() const {
    return MonsterBombFire::create();
}

void MonsterBomb::onEnter() {
    setAnchorPoint(fl::Vec2(0.5f, 0));
    const float h = _mapBuilder()->getMapSizeInPixle().height;
    // Rows count down from the top while y grows upwards: column 2, row 3 stands 2.5 tiles from
    // the left and 4 tiles below the map's top.
    setPosition((static_cast<float>(getCol()) + 0.5f) * kTile,
                h - (static_cast<float>(getRow()) + 1) * kTile);
    // The plain enter step: a bomb has no catalogue entry to be placed by.
    MapObject::onEnter();
    _startFuse(kFuse, kFuseRounds, kFuseRoundSeconds);
    MapUtil* map = _mapBuilder();
    if (!MapUtil::listContains(map->getObstacles(), this)) MapUtil::addToList(map->getObstacles(), this);
    if (!MapUtil::listContains(map->getBossBombs(), this)) MapUtil::addToList(map->getBossBombs(), this);
    Util::playEffect(kPutEffect, false);
}

void MonsterBomb::onExit() {
    // Keeps the bomb alive through the last list removal, even if the steps before it drop other
    // references.
    fl::RefPtr<MapObject> keep(this);
    Bomb::onExit();
    MapUtil::removeFromList(_mapBuilder()->getBossBombs(), this);
}

void MonsterBomb::bomb() {
    if (_exploded) return;
    if (!isRunning()) {
        fl::logWarn("a boss bomb that is not on the map cannot explode");
        return;
    }
    fl::RefPtr<Bomb> keep(this);
    // Set before the flames go out, so a call back into this method while they spread stops at the
    // first check.
    _exploded = true;
    Util::playEffect(kExplodeEffect, false);
    _throwFlames();
    _finishExplosion();
}

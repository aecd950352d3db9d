#include "game/objects/Bomb.h"

#include "GameEvents.h"
#include "Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/PlayerInfoParam.h"
#include "game/objects/BombFire.h"

namespace {

// One round of either fuse animation: 2 frames of 0.2 s.
constexpr float kFuseRoundSeconds = 0.4f;
constexpr float kFireFrameSeconds = 0.1f;
constexpr float kFuseFrameSeconds = 0.2f;
constexpr int kFuseFrames = 2;

int fireFrames(const std::string& role) {
    return role == "viking" ? 8 : 9;
}

std::string fireName(const std::string& role, int piece) {
    return role + "-zd0" + std::to_string(piece) + ".png";  // "%s-zd0%d.png"
}

// An animation that takes time, or null: a strip cut into nothing would make
// the fuse end in the frame it starts.
fl::Animate* timedAnimate(const std::string& name) {
    fl::Animation* animation = fl::AnimationCache::getInstance()->getAnimation(name);
    fl::Animate* animate = animation ? fl::Animate::create(animation) : nullptr;
    return animate && animate->getDuration() > 0 ? animate : nullptr;
}

}  // namespace

Bomb* Bomb::create(BombType type) {
    auto* bomb = new Bomb();
    if (!bomb->init()) {
        delete bomb;
        return nullptr;
    }
    bomb->autorelease();
    bomb->setBombType(type);
    bomb->setType(kTypeBomb);
    GameManager* game = GameManager::getInstance();
    bomb->setPower(game->getBombPower());
    MapUtil::addToList(MapUtil::getInstance()->getBombs(), bomb);
    game->setBombNum(game->getBombNum() - 1);
    bomb->updateBombnum();
    return bomb;
}

bool Bomb::init() {
    if (!fl::Sprite::init()) return false;
    _takeShortcuts();
    _exploded = false;
    initBombAnimations();
    return true;
}

void Bomb::initBombAnimations() {
    const std::string role = _gameConfig->getSelectRoleName();
    // A picture missing from the role's atlas is logged by addAnimation; the
    // bomb is then drawn empty and keeps its timing.
    Util::addAnimation(role + "-timer-zd.png", kFuseFrames, kFuseFrameSeconds);
    Util::addAnimation(role + "-zd.png", kFuseFrames, kFuseFrameSeconds);
    for (int piece = 1; piece <= 9; ++piece)
        Util::addAnimation(fireName(role, piece), fireFrames(role), kFireFrameSeconds);
}

std::string Bomb::_fuseAnimationName() const {
    const std::string role = _gameConfig->getSelectRoleName();
    return role + (_bombType == BombType::Timer ? "-timer-zd.png" : "-zd.png");
}

std::string Bomb::_fireAnimationName(int piece) const {
    return fireName(_gameConfig->getSelectRoleName(), piece);
}

float Bomb::_fireSeconds() const {
    return static_cast<float>(fireFrames(_gameConfig->getSelectRoleName())) * kFireFrameSeconds;
}

BombFire* Bomb::_createFire() const {
    return BombFire::create();
}

void Bomb::updateBombnum() {
    PlayerInfoParam* info = PlayerInfoParam::create();
    info->setType(PlayerInfoParam::TYPE_BOMB_NUM);
    info->setValue(_gameManager->getBombNum());
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdatePlayerInfo, info);
}

void Bomb::onEnter() {
    MapObject::onEnter();
    MapObjectVector& obstacles = _mapBuilder()->getObstacles();
    if (!MapUtil::listContains(obstacles, this)) MapUtil::addToList(obstacles, this);
    _startFuse(_fuseAnimationName(), _bombType == BombType::Normal ? kFuseRounds : 0, kFuseRoundSeconds);
    Util::playEffect(kPutEffect, false);
}

void Bomb::onExit() {
    // The lists may hold the last reference other than the caller's.
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil* map = _mapBuilder();
    MapUtil::removeFromList(map->getObstacles(), this);
    // A bomb that leaves with its map must not block the cell of a later level's bomb.
    MapUtil::removeFromList(map->getBombs(), this);
}

void Bomb::_startFuse(const std::string& animation, int rounds, float fallbackRound) {
    fl::Animate* fuse = timedAnimate(animation);
    if (!fuse) fl::logWarn("bomb fuse %s is missing: the bomb is drawn empty", animation.c_str());
    if (rounds <= 0) {
        if (fuse) runAction(fl::RepeatForever::create(fuse));
        return;
    }
    fl::FiniteTimeAction* wait =
        fuse ? static_cast<fl::FiniteTimeAction*>(fl::Repeat::create(fuse, static_cast<unsigned>(rounds)))
             : fl::DelayTime::create(static_cast<float>(rounds) * fallbackRound);
    runAction(fl::Sequence::create({wait, fl::CallFunc::create([this]() { bomb(); })}));
}

void Bomb::doTileDestory() {
    if (!_exploded) bomb();
}

void Bomb::bomb() {
    if (_exploded) return;
    if (!isRunning()) {
        fl::logWarn("a bomb that is not on the map cannot explode");
        return;
    }
    // The fuse, the display or a flame may hold the only other reference; the
    // removal at the end must not free the bomb inside its own explosion.
    fl::RefPtr<Bomb> keep(this);
    _exploded = true;
    if (_bombType == BombType::Timer)
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kTimerBombBomb);
    Util::playEffect(kExplodeEffect, false);
    _gameManager->setBombNum(_gameManager->getBombNum() + 1);
    updateBombnum();
    _throwFlames();
    _finishExplosion();
}

fl::Node* Bomb::_fireLayer() const {
    fl::Node* layer = _gameManager->getMapTileLayer();
    return layer ? layer : getParent();
}

void Bomb::_addFire(int piece, const fl::Vec2& cell, const fl::Vec2& position) {
    fl::Node* layer = _fireLayer();
    if (!layer) return;
    BombFire* fire = _createFire();
    if (!fire) return;
    fire->setRow(static_cast<int>(cell.y));
    fire->setCol(static_cast<int>(cell.x));
    fire->setAnchorPoint(getAnchorPoint());
    fire->setPosition(position);
    fl::Animate* picture = timedAnimate(_fireAnimationName(piece));
    fl::FiniteTimeAction* burn =
        picture ? static_cast<fl::FiniteTimeAction*>(picture) : fl::DelayTime::create(_fireSeconds());
    // Without its picture a flame still covers its cell, so it still hurts what it touches.
    if (!picture) fire->setContentSize(fl::Size(MapUtil::kTileSize, MapUtil::kTileSize));
    fire->runAction(fl::Sequence::create({burn, fl::RemoveSelf::create()}));
    layer->addChild(fire);
}

void Bomb::_throwFlames() {
    MapUtil* map = _mapBuilder();
    const int c = getCol();
    const int r = getRow();
    _addFire(1, fl::Vec2(static_cast<float>(c), static_cast<float>(r)), getPosition());

    const fl::Size size = map->getMapSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // Left, up, right, down, as (column, row) steps: rows grow downward.
    static const int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const int power = getPower();
    for (int k = 0; k < 4; ++k) {
        for (int s = 1; s <= power; ++s) {
            const int piece = s == power ? 2 * k + 2 : 2 * k + 3;
            const int col = c + s * kSteps[k][0];
            const int row = r + s * kSteps[k][1];
            // The map's edge stops an arm even where no border ring stands.
            if (col < 0 || row < 0 || col >= width || row >= height) break;
            const fl::Vec2 cell(static_cast<float>(col), static_cast<float>(row));
            if (map->isBorder(cell)) break;
            // Looked up afresh at every step: a chained explosion may have
            // changed both lists since the previous one.
            MapObject* hit = map->getMapObjectFromMapObjectVector(map->getObstacles(), cell);
            if (!hit) hit = map->getMapObjectFromMapObjectVector(map->getFlames(), cell);
            if (hit) {
                if (hit->getType() != BombFire::kTypeFire) {
                    // A bomb in the way explodes completely, and may leave every
                    // list, before this arm ends.
                    fl::RefPtr<MapObject> keep(hit);
                    hit->doTileDestory();
                }
                break;
            }
            _addFire(piece, cell, convertCoordinate2Point(cell));
        }
    }
}

void Bomb::_finishExplosion() {
    fl::RefPtr<Bomb> keep(this);
    removeFromParent();
    MapUtil* map = _mapBuilder();
    MapUtil::removeFromList(map->getBombs(), this);
    MapUtil::removeFromList(map->getObstacles(), this);
}

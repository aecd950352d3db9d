/*
 * Turns steady contact with a walking player into a one-cell slide. The update starts a delayed
 * push while contact lasts and cancels it when contact breaks; when the delay is over,
 * moveBoxSelect checks side, alignment and target cell afresh, then starts the slide. Column and
 * row change in _land, after the slide, so until then the map finds the box on its old cell. The
 * sliding list holds a counted reference, given back on landing or on leaving the map, whichever
 * comes first.
 */
#include "game/objects/WoodBox.h"

#include <algorithm>

#include "GameEvents.h"
#include "Util.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/NotificationCenter.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"
#include "game/objects/PlayerContact.h"
#include "game/objects/TransferDoor.h"

namespace {
constexpr float kTile = MapUtil::kTileSize;
}  // namespace

WoodBox* WoodBox::create(MapCell* cell) {
    return createWithCell<WoodBox>(cell);
}

void WoodBox::update(float) {
    if (_isMoving) return;
    Player* player = PlayerContact::playerOnMap();
    if (player && player->getWalkDirection() != WalkDirection::None) {
        // The box's cell raised by one point and widened by one on its right; also reaching its
        // left edge, so that a player stopped on the cell centre to its left touches it as one
        // stopped to its right does (the 82-point pusher only meets the raised cell edge to edge).
        const fl::Rect bb = getBoundingBox();
        const fl::Rect box(bb.origin.x, bb.origin.y + 1, kTile + 1, kTile);
        const fl::Vec2 p = player->getPosition();
        // With the box's left edge at 160, a player at x 120 spans 79 to 161 and one at x 280
        // spans 239 to 321; both meet the box, which spans 160 to 241.
        const fl::Rect pusher(p.x - 41, p.y, 82, 82);
        if (box.intersectsRect(pusher)) {
            // A push already pending runs on its first schedule.
            if (!isScheduled(kPushKey))
                scheduleOnce([this](float dt) { moveBoxSelect(dt); }, kPushDelay, kPushKey);
            return;
        }
    }
    // Standing still or losing contact drops the pending push, so the delay has to pass in one
    // unbroken stretch.
    unschedule(kPushKey);
}

void WoodBox::moveBoxSelect(float) {
    if (_isMoving) return;
    if (_gameConfig->getSelectSceneName().substr(0, 2) == "cl" &&
        _gameConfig->getSelectLevel() == kFixedBoxLevel)
        return;
    // Everything about the player is read again, because it may have turned or moved on during the
    // delay.
    Player* player = PlayerContact::playerOnMap();
    if (!player) return;
    const WalkDirection d = player->getWalkDirection();
    setMovingDirection(d);
    const int c = getCol(), r = getRow();
    const int pc = player->getCol(), pr = player->getRow();
    int dc = 0, dr = 0;
    switch (d) {
        case WalkDirection::Up:
            // Rows count downwards, so a push up needs the player on the box's row or below: with
            // the box on row 3, a player on row 4 passes and one on row 2 does not. The other
            // cases mirror this.
            if (r > pr) return;
            dr = -1;
            break;
        case WalkDirection::Down:
            if (r < pr) return;
            dr = 1;
            break;
        case WalkDirection::Left:
            if (c > pc) return;
            dc = -1;
            break;
        case WalkDirection::Right:
            if (c < pc) return;
            dc = 1;
            break;
        default:
            return;
    }
    const fl::Vec2 p = player->getPosition();
    if (dr != 0) {
        // For an upward or downward push the player's x must lie within the box's column: with the
        // left edge at 160, strictly between 161 and 241.
        const float left = getBoundingBox().origin.x + 1;
        if (!(p.x > left && p.x < left + kTile)) return;
    } else {
        const float y = getPositionY();
        // For a sideways push the point 40 above the player's foot must lie within the box's
        // height: with the box at y 160, the player's y must be between 120 and 200, ends
        // excluded.
        if (!(p.y + 40 > y && p.y + 40 < y + kTile)) return;
    }
    const int tc = c + dc, tr = r + dr;
    const fl::Vec2 target(static_cast<float>(tc), static_cast<float>(tr));
    MapUtil* map = _mapBuilder();
    if (map->isBorder(target) || map->getObstacleAt(target)) return;
    // A box on the exit door would seal the level.
    if (_doorOn(tc, tr)) return;

    // Stops update and further push attempts until _land clears it.
    _isMoving = true;
    std::vector<WoodBox*>& sliding = _gameManager->getSlidingList();
    if (std::find(sliding.begin(), sliding.end(), this) == sliding.end()) {
        // The list stores plain pointers, so this reference keeps the box alive while it is
        // listed. It is taken once per entry and matched by the autorelease in _leaveSlidingList.
        retain();
        sliding.push_back(this);
    }
    // The row step is negated because y grows upwards: a step of -1 row moves the box up by 80
    // points.
    runAction(
        fl::Sequence::create({fl::MoveBy::create(kSlideSeconds, fl::Vec2(static_cast<float>(dc) * kTile,
                                                                         static_cast<float>(-dr) * kTile)),
                              fl::CallFunc::create([this, tc, tr]() { _land(tc, tr); })}));
    Util::playEffect(kMoveEffect, false);
}

bool WoodBox::_doorOn(int col, int row) const {
    if (!getParent()) return false;
    // The door is in no list of the map, so it is looked for among the box's siblings.
    for (fl::Node* child : getParent()->getChildren()) {
        auto* door = dynamic_cast<TransferDoor*>(child);
        if (door && door->getCol() == col && door->getRow() == row) return true;
    }
    return false;
}

void WoodBox::_land(int col, int row) {
    setCol(col);
    setRow(row);
    // Called once column and row hold the new cell, so the map sees the box where it now stands.
    _mapBuilder()->obstacleMoved();
    // Lower rows are drawn in front: row 3 gives 30, row 4 gives 40.
    setLocalZOrder(row * 10);
    _isMoving = false;
    _leaveSlidingList();
}

void WoodBox::_leaveSlidingList() {
    std::vector<WoodBox*>& sliding =
        _gameManager ? _gameManager->getSlidingList() : GameManager::getInstance()->getSlidingList();
    auto it = std::find(sliding.begin(), sliding.end(), this);
    // Not listed means there is no reference to give back. Landing and leaving the map both come
    // here, and this keeps the second call from releasing twice.
    if (it == sliding.end()) return;
    sliding.erase(it);
    // Deferred: the box may be released by its own landing callback.
    autorelease();
}

void WoodBox::doTileDestory() {
    // Recorded before the base destruction, since onExit reads it to decide whether to ask for an
    // item.
    if (getAnimateById(2)) _destroyed = true;
    MapObject::doTileDestory();
}

void WoodBox::onExit() {
    // The box must survive to the last line, which passes it to the observers after the lists have
    // let go of it.
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    unschedule(kPushKey);
    _leaveSlidingList();
    MapUtil::removeFromList(_mapBuilder()->getObstacles(), this);
    if (_destroyed)
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kCreatePlayerItem, this);
}

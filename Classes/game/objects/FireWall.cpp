#include "game/objects/FireWall.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "game/MapUtil.h"
#include "game/objects/PlayerContact.h"

namespace {
constexpr float kTile = MapUtil::kTileSize;
constexpr int kAboveEverything = 10000;
}  // namespace

FireWall* FireWall::create(MapCell* cell) {
    return createWithCell<FireWall>(cell);
}

void FireWall::onEnter() {
    fl::Sprite::onEnter();
    if (!getMapCell()) return;
    setMapSizeInPixle(_mapBuilder()->getMapSizeInPixle());
    const float h = getMapSizeInPixle().height;
    setAnchorPoint(fl::Vec2(1, 0));
    setPosition(static_cast<float>(getCol()) * kTile, h - (static_cast<float>(getRow()) * kTile + kTile));
    scheduleUpdateWithPriority(kUpdatePriority);
    run();
}

void FireWall::run() {
    if (fl::Animate* fire = getAnimateAt(0)) runAction(fl::RepeatForever::create(fire));
    setLocalZOrder(kAboveEverything);
}

void FireWall::update(float) {
    const fl::Rect bb = getBoundingBox();
    PlayerContact::hurtOnContact(fl::Rect(bb.origin.x + kTile, bb.origin.y, kTile, kTile));
    _distance += 1;
    if (_distance == kWaveDistance) _sendNextWave();
    setPositionX(getPositionX() + 1);
    if (_distance >= getMapSizeInPixle().width) {
        // Freed with the frame's pool, after this update has returned.
        retain();
        autorelease();
        unscheduleUpdate();
        removeFromParent();
    }
}

void FireWall::_sendNextWave() {
    fl::Node* parent = getParent();
    if (!parent) return;
    const float start = 0;  // the left edge of column 0, where every wave starts
    for (fl::Node* child : parent->getChildren()) {
        auto* wall = dynamic_cast<FireWall*>(child);
        if (!wall || wall == this || wall->getRow() != getRow()) continue;
        // Its left edge is still right of the start edge less a wall's width: the new wave would overlap it.
        if (wall->getPositionX() - wall->getBoundingBox().size.width < start) return;
    }
    FireWall* next = FireWall::create(getMapCell());
    if (!next) return;
    next->setType(getType());
    next->setRow(getRow());
    next->setCol(0);
    parent->addChild(next);
}

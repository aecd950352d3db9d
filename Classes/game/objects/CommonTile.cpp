#include "game/objects/CommonTile.h"

#include "GameEvents.h"
#include "engine/events/NotificationCenter.h"
#include "game/MapUtil.h"

CommonTile* CommonTile::create(MapCell* cell) {
    return createWithCell<CommonTile>(cell);
}

void CommonTile::run() {
    doTileAnimation();
}

void CommonTile::onExit() {
    // The obstacle list may hold the last reference other than the caller's.
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getObstacles(), this);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kCreatePlayerItem, this);
}

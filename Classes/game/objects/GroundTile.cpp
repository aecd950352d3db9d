/*
 * Takes the object off the obstacle list on exit; all other behaviour is inherited.
 */
#include "game/objects/GroundTile.h"

#include "game/MapUtil.h"

GroundTile* GroundTile::create(MapCell* cell) {
    return createWithCell<GroundTile>(cell);
}

void GroundTile::onExit() {
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getObstacles(), this);
}

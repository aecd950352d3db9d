/*
 * Makes the building from its map cell; its update does nothing.
 */
#include "game/objects/BigBuilding.h"

BigBuilding* BigBuilding::create(MapCell* cell) {
    return createWithCell<BigBuilding>(cell);
}

void BigBuilding::update(float) {}

// Placeholder body so that the spawners link while the monsters are being
// built; the monsters' own work replaces this file whole.
#include "game/objects/Monster.h"

Monster* Monster::create(MapCell* cell) {
    return createWithCell<Monster>(cell);
}

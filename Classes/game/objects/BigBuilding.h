#pragma once
// A building covering several cells (type 51). It is placed like any map
// object and runs the base attack loop; it is not an obstacle itself: the
// map builder fills its footprint with EmptyObject blockers.

#include "game/objects/MapObject.h"

class BigBuilding : public MapObject {
public:
    static BigBuilding* create(MapCell* cell);

    /// No effect on play.
    void update(float dt) override;
};

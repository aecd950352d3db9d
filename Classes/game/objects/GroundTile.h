#pragma once
// Ground (cell type 12: walkable, never updated, drawn 20 rows back, in no
// list) and plain scenery of the types that have no class of their own
// (in the obstacle list, destroyed by explosions when the entry has a
// destruction animation, dropping nothing). Runs the base attack loop.

#include "game/objects/MapObject.h"

class GroundTile : public MapObject {
public:
    static GroundTile* create(MapCell* cell);

    /// Also leaves the obstacle list.
    void onExit() override;
};

#pragma once
// A destructible block (cell type 5). It idles, stands in the obstacle list,
// and when it leaves the map (destroyed by an explosion) it leaves the list
// and posts "create_player_item" with itself, so an item may drop on its cell.

#include "game/objects/MapObject.h"

class CommonTile : public MapObject {
public:
    static CommonTile* create(MapCell* cell);

    /// The idle loop.
    void run() override;
    void onExit() override;
};

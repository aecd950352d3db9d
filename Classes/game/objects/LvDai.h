#pragma once
// A conveyor cell (cell type 8), kept in the map builder's conveyor list.
//
// Conveyors do not carry the player: no shipped level places one, the cell is
// never drawn (a player could not see why it drifts), and the player's movement
// reads no conveyor speed. On its first frame the conveyor hides and stops,
// staying on the map (and so in its list) until the map is torn down.
// checkCollisionWithPlayer is kept for a later movement rule; nothing calls it.

#include "game/objects/MapObject.h"

class Player;

class LvDai : public MapObject {
public:
    static constexpr int kType = 8;

    static LvDai* create(MapCell* cell);

    /// The idle animation, for ever.
    void doTileAnimation() override;
    /// First frame: hides, stops its actions and its update.
    void update(float dt) override;
    /// Leaves the conveyor list.
    void onExit() override;

    /// True when the running game's player touches the conveyor (its box made 80 x 70);
    /// then sets `player`'s conveyor speed and direction from argument 0 (0 up, 1 down, 2 left, 3 right).
    bool checkCollisionWithPlayer(Player* player);
};

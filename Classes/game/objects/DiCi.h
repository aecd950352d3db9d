#pragma once
// Spikes (cell type 40): after a random 1 to 3 s they rise, hurting a player
// whose box meets their cell while they are up, and sink again. They lie under
// the other objects of their row.

#include "game/objects/MapObject.h"

class DiCi : public MapObject {
public:
    static constexpr int kType = 40;

    static DiCi* create(MapCell* cell);

    void run() override;
    /// One cycle: pause, spikes up (hurting), spikes down, again.
    void doTileAnimation() override;
    /// While the spikes are up.
    void update(float dt) override;
};

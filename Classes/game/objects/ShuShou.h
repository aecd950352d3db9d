#pragma once
// A grabbing hand (cell type 38): after argument 2 seconds it grabs every
// 4 s, hurting a player whose feet (the bottom 20 points of its box) are on
// its cell while it grabs.

#include "game/objects/MapObject.h"

class ShuShou : public MapObject {
public:
    static constexpr int kType = 38;
    /// Height of the player's feet, measured from the bottom of its box.
    static constexpr float kFeetHeight = 20;
    static constexpr float kRestSeconds = 4;

    static ShuShou* create(MapCell* cell);

    void run() override;
    /// One cycle: grab (hurting), rest, again.
    void doTileAnimation() override;
    /// While the hand grabs.
    void update(float dt) override;
};

#pragma once
// A wall of fire (cell type 16). The map builder fills column 0 from row 1 to
// the placed row with walls. Each wall starts just left of the map (its right
// edge on its cell's left edge), moves one point a frame to the right, hurts a
// player whose box meets the cell right of that edge, and leaves the map once it
// has crossed the map's width. After exactly 500 frames it sends the next wave
// from column 0 of its row, unless a wall of that row still covers the start
// (so two walls never burn the same columns of one row).

#include "game/objects/MapObject.h"

class FireWall : public MapObject {
public:
    static constexpr int kType = 16;
    /// Frames (and points) between a wall and its successor.
    static constexpr float kWaveDistance = 500;

    static FireWall* create(MapCell* cell);

    /// Placed at its cell's left edge, anchored at its bottom-right corner.
    void onEnter() override;
    /// The fire animation for ever, above everything on the map.
    void run() override;
    void update(float dt) override;

    /// Points moved so far.
    float getDistance() const { return _distance; }

private:
    void _sendNextWave();

    float _distance = 0;
};

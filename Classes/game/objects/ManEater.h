#pragma once
// A man-eating plant (cell type 7), two cells wide: it idles for argument 1
// seconds, then bites once, hurting a player whose box meets its bite box at
// that moment. Argument 0 picks the bite box: 2 its own cell, 3 the cell to its
// right (each 80 x 50), anything else its whole picture.

#include "game/objects/MapObject.h"

class ManEater : public MapObject {
public:
    static constexpr int kType = 7;
    static constexpr int kIdleTag = 101;

    static ManEater* create(MapCell* cell);

    /// Idle, bite, close, again.
    void run() override;
    /// The bite.
    void onAttack() override;
    /// Leaves the obstacle list.
    void onExit() override;
    /// The box the bite tests, in the parent's space.
    fl::Rect getBiteBox() const;
};

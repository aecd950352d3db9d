#pragma once
// A monster den (cell type 11), a hole that, each time the player walks away
// from beside it, releases a flying fish on the cell below it and one on the
// cell above it, wherever no obstacle stands (border rows included, never off
// the map). The same bound as every spawner's holds.

#include "game/objects/DiDong.h"

class MonsterHome : public DiDong {
public:
    static constexpr int kType = 11;
    static constexpr const char* kMonsterCell = "飞鱼(怪)";

    static MonsterHome* create(MapCell* cell);

protected:
    void _stir() override;
    void _release() override;
};

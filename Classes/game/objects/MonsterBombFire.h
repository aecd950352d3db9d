#pragma once
// A flame of a boss bomb. It hurts the player and reaches bombs and tiles like
// any flame; its own class lets monsters tell it apart and ignore it.

#include "game/objects/BombFire.h"

class MonsterBombFire : public BombFire {
public:
    static MonsterBombFire* create();
};

#pragma once
// The claw strike a boss's claw skill raises from the ground on one cell: a
// MonsterFire with its own picture.

#include "game/objects/MonsterFire.h"

class MonsterDiCi : public MonsterFire {
public:
    static constexpr const char* kPicture = "md_MBJ-guzhua.png";
    static constexpr int kFrames = 9;

    static MonsterDiCi* create();
    bool init() override;
};

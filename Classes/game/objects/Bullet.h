#pragma once
// A launcher's shot (fire vents, pea shooters): a single-trip travelling object
// drawn from the bullet sheets "penhuokou_zidan.png" and "wandoujia_zidan.png",
// 4 x 4 frames each, whose rows (left, right, up, down) are cached as
// "<sheet>_0" to "<sheet>_3". It shows nothing until its launcher starts one.

#include "game/objects/SnowBallOrWorm.h"

class Bullet : public SnowBallOrWorm {
public:
    static constexpr const char* kFireSheet = "penhuokou_zidan.png";
    static constexpr const char* kPeaSheet = "wandoujia_zidan.png";
    static constexpr float kFrameSeconds = 0.1f;

    static Bullet* create(MapCell* cell);

    /// A plain sprite with the bullet animations cached; the entry's own picture is not used.
    bool initWithMapCell(MapCell* cell) override;
    /// Nothing: the launcher animates it.
    void run() override;
};

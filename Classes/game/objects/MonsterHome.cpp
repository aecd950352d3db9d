/*
 * Runs the release as a sequence, animation 1, spawn, animation 0, so the fish appear only after
 * the first animation has played.
 */
#include "game/objects/MonsterHome.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "game/MapUtil.h"

MonsterHome* MonsterHome::create(MapCell* cell) {
    return createWithCell<MonsterHome>(cell);
}

void MonsterHome::_stir() {
    runAction(fl::Sequence::create(
        {getAnimateAt(1), fl::CallFunc::create([this]() { _release(); }), getAnimateAt(0)}));
}

void MonsterHome::_release() {
    MapUtil* map = _mapBuilder();
    // Below first, then above.
    for (const int row : {getRow() + 1, getRow() - 1}) {
        // An obstacle rules out its own cell only; the other is still tried.
        if (map->getObstacleAt(fl::Vec2(static_cast<float>(getCol()), static_cast<float>(row)))) continue;
        _spawn(kMonsterCell, getCol(), row);
    }
}

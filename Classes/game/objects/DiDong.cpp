/*
 * Watches the player from the frame update and lets a monster out after the player leaves a
 * neighbouring cell. The update remembers the last such cell; on departure _stir plays two
 * animations, and its callback _release rolls the odds and hands the remembered cell to _spawn.
 * The limits are checked at release, not at departure, because the game may end or monsters may
 * appear while the animations run.
 */
#include "game/objects/DiDong.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/objects/Monster.h"
#include "game/objects/Player.h"
#include "game/objects/PlayerContact.h"

DiDong* DiDong::create(MapCell* cell) {
    return createWithCell<DiDong>(cell);
}

void DiDong::run() {}

void DiDong::onExit() {
    // Keeps the object alive to the end of the function, even if the list held the last reference.
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getObstacles(), this);
}

void DiDong::update(float) {
    if (_spawnBound == 0) {
        // Every placed object has entered by the first frame.
        const int placed = static_cast<int>(_mapBuilder()->getMonsters().size());
        // Zero means not yet counted, and the result is at least 3, so this runs once. Four placed
        // monsters give 12, none gives 3.
        _spawnBound = kSpawnBoundFactor * (placed > 0 ? placed : 1);
    }
    if (_idle) return;
    Player* player = PlayerContact::playerOnMap();
    if (!player) return;
    const fl::Vec2 p = *player->getCoordinate();
    const float col = static_cast<float>(getCol());
    const float row = static_cast<float>(getRow());
    // For a hole at column 4, row 3, a player at (5, 3) is beside it, but one at (5, 4) is not,
    // nor is one at (4, 3) on the hole itself.
    const bool beside = (std::abs(static_cast<int>(p.x - col)) == 1 && p.y == row) ||
                        (std::abs(static_cast<int>(p.y - row)) == 1 && p.x == col);
    if (beside) {
        _playerBeside = true;
        _playerCoordinate = p;
        return;
    }
    if (!_playerBeside) return;
    // Cleared before stirring, so one departure stirs once and not on each later frame.
    _playerBeside = false;
    _stir();
}

void DiDong::_stir() {
    runAction(fl::Sequence::create(
        {getAnimateAt(1), getAnimateAt(0), fl::CallFunc::create([this]() { _release(); })}));
}

void DiDong::_release() {
    if (!_mayRelease()) return;
    if (lrand48() % kReleaseOdds != 0) return;
    _spawn(kMonsterCell, static_cast<int>(_playerCoordinate.x), static_cast<int>(_playerCoordinate.y));
}

bool DiDong::_mayRelease() {
    if (_idle || _gameManager->getIsGameOver()) return false;
    return static_cast<int>(_mapBuilder()->getMonsters().size()) < _spawnBound;
}

Monster* DiDong::_spawn(const char* cellName, int col, int row) {
    if (!_mayRelease() || !getParent()) return nullptr;
    const fl::Size size = _mapBuilder()->getMapSize();
    if (col < 0 || row < 0 || static_cast<float>(col) >= size.width || static_cast<float>(row) >= size.height)
        return nullptr;
    MapCell* cell = _mapBuilder()->getMapCellByName(cellName);
    if (!cell || cell->args().empty()) {
        fl::logWarn("%s: the monster cell %s is %s; it releases nothing", getMapCell()->getCellName().c_str(),
                    cellName, cell ? "without its monster argument" : "not in the catalogue");
        // An unusable entry ends the spawner for good, unlike the refusals above, which may pass.
        _idle = true;
        return nullptr;
    }
    Monster* monster = Monster::create(cell);
    if (!monster) {
        fl::logWarn("%s: no monster could be made of %s; it releases nothing",
                    getMapCell()->getCellName().c_str(), cellName);
        _idle = true;
        return nullptr;
    }
    // Type, column and row must be set before addChild, because MapObject::onEnter reads them to
    // place the object.
    monster->setType(cell->getCellType());
    monster->setCol(col);
    monster->setRow(row);
    getParent()->addChild(monster);
    return monster;
}

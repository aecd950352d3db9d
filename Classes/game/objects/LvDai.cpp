/*
 * Lets the inherited enter step start its actions, then cancels them and hides on the first
 * update, while the object stays in the conveyor list until onExit. The collision test works from
 * the box alone, so hiding does not affect it.
 */
#include "game/objects/LvDai.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

LvDai* LvDai::create(MapCell* cell) {
    return createWithCell<LvDai>(cell);
}

void LvDai::doTileAnimation() {
    if (fl::Animate* idle = getAnimateAt(0)) runAction(fl::RepeatForever::create(idle));
}

void LvDai::update(float) {
    // Hidden rather than removed: an object leaves its lists when it leaves the map.
    unscheduleUpdate();
    stopAllActions();
    setVisible(false);
}

void LvDai::onExit() {
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getConveyors(), this);
}

// The touch test uses the game manager's player, while the speed and direction go to the player
// passed in.
bool LvDai::checkCollisionWithPlayer(Player* player) {
    Player* running = _gameManager->getPlayer();
    if (!running || !player) return false;
    fl::Rect belt = getBoundingBox();
    belt.size = fl::Size(80, 70);
    if (!running->getBoundingBox().intersectsRect(belt)) return false;
    // A missing argument reads as 0 and so means up. A value outside 0 to 3 changes nothing on the
    // player, yet the touch still returns true.
    switch (getArgAt(0)) {
        case 0:
            player->setLvDaiSpeed(fl::Vec2(0, 1));
            player->setLvDaiDirection(WalkDirection::Up);
            break;
        case 1:
            player->setLvDaiSpeed(fl::Vec2(0, -1));
            player->setLvDaiDirection(WalkDirection::Down);
            break;
        case 2:
            player->setLvDaiSpeed(fl::Vec2(-1, 0));
            player->setLvDaiDirection(WalkDirection::Left);
            break;
        case 3:
            player->setLvDaiSpeed(fl::Vec2(1, 0));
            player->setLvDaiDirection(WalkDirection::Right);
            break;
        default:
            break;
    }
    return true;
}

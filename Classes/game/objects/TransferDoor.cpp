/*
 * Keeps the exit closed until the pass event arrives or the level's own rule opens it on entry,
 * and then tests each frame whether the player has reached it. Opening switches the animation and
 * starts the per-frame test; a hit stops that test, records the win and plays the player's
 * shrinking move, after which the result is announced. The open flag makes opening a one-time
 * step, and the game-over flag keeps a decided level from being won.
 */
#include "game/objects/TransferDoor.h"

#include "GameEvents.h"
#include "Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/events/NotificationCenter.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapCell.h"
#include "game/objects/Player.h"
#include "game/objects/PlayerContact.h"

namespace {
// The level of "md" and "bc" whose door is open from the start.
constexpr int kOpenDoorLevel = 4;
constexpr float kSwallowSeconds = 0.5f;
// The player is drawn into the door's arch, this far above its foot.
constexpr float kSwallowRise = 40;
}  // namespace

TransferDoor* TransferDoor::create(MapCell* cell) {
    return createWithCell<TransferDoor>(cell);
}

void TransferDoor::run() {
    if (fl::Animate* idle = getAnimateAt(0)) runAction(fl::RepeatForever::create(idle));
}

void TransferDoor::onEnter() {
    MapObject::onEnter();
    // Above the plain ground (negative z-orders), below every object of the map.
    setLocalZOrder(-1);
    fl::NotificationCenter::getInstance()->addObserver(
        this, [this](fl::Ref* sender) { _enableTransfor(sender); }, GameEvents::kGamePass);
    // A closed door needs no pass test. This has to come before the level check, whose call to
    // _enableTransfor schedules the update again.
    unscheduleUpdate();
    // The first two characters of the scene name are enough to tell the scene.
    const std::string scene = _gameConfig->getSelectSceneName().substr(0, 2);
    if ((scene == "md" || scene == "bc") && _gameConfig->getSelectLevel() == kOpenDoorLevel) {
        _enableTransfor(nullptr);
        // Lasting, so that a bomb button entering after the door still finds it off.
        _gameManager->setBombButtonDisabled(true);
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kDisableBombButton);
    }
}

void TransferDoor::_enableTransfor(fl::Ref*) {
    // A door opened on entry still observes the pass event; without this check that event would
    // restart its animation and log again.
    if (_isOpen) return;
    _isOpen = true;
    fl::logDebug("exit door at (%d, %d) opens", getCol(), getRow());
    // Ends the idle loop started by run, which would otherwise compete with the open animation for
    // the sprite's picture.
    stopAllActions();
    if (fl::Animate* open = getAnimateById(kOpenAnimationId)) {
        runAction(fl::RepeatForever::create(open));
    } else {
        fl::logWarn("%s: no open-door animation; the door opens unseen",
                    getMapCell() ? getMapCell()->getCellName().c_str() : "exit door");
    }
    // Scheduled with or without the animation, so a door that opens unseen still lets the player
    // through.
    scheduleUpdate();
}

void TransferDoor::update(float) {
    if (_gameManager->getIsGameOver()) return;
    Player* player = PlayerContact::playerOnMap();
    if (!player) return;
    // The plain node box, not the player's collision box.
    const fl::Rect body = player->fl::Sprite::getBoundingBox();
    // One point square at the middle of the body: a box from x 100 to 180 is tested at 140, so
    // overlapping the door with an arm is not enough.
    const fl::Rect centre(body.getMidX(), body.getMidY(), 1, 1);
    if (!getBoundingBox().intersectsRect(centre)) return;
    _swallowPlayer();
}

void TransferDoor::_swallowPlayer() {
    Player* player = _gameManager->getPlayer();
    unscheduleUpdate();
    // Set before the shrinking starts, so the level already counts as decided during that half
    // second.
    _gameManager->setIsGameOver(true);
    _gameManager->setGameResult(GameManager::GameResult::Won);
    fl::logInfo("level won: the player entered the exit door at (%d, %d)", getCol(), getRow());
    // From here the actions below place and scale the player, without its own update running
    // alongside.
    player->unscheduleUpdate();
    const fl::Vec2 target = getPosition() + fl::Vec2(0, kSwallowRise);
    player->runAction(fl::Sequence::create({fl::Spawn::create({fl::MoveTo::create(kSwallowSeconds, target),
                                                               fl::ScaleTo::create(kSwallowSeconds, 0)}),
                                            fl::CallFunc::create([]() {
                                                // Posted after the move and the shrinking have both
                                                // finished. The callback captures nothing, so it
                                                // does not depend on the door still existing.
                                                fl::NotificationCenter::getInstance()->postNotification(
                                                    GameEvents::kGameResult);
                                                Util::playEffect(kPassEffect, false);
                                            })}));
}

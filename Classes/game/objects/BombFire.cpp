/*
 * Makes flames and keeps the map's flame list in step with those on the map: entering adds a
 * flame, leaving removes it. Bomb::_throwFlames searches that list to end an arm at a burning
 * cell.
 */
#include "game/objects/BombFire.h"

#include "game/MapUtil.h"

BombFire* BombFire::create() {
    auto* fire = new BombFire();
    if (!fire->_initFire()) {
        delete fire;
        return nullptr;
    }
    fire->autorelease();
    fire->setType(kTypeFire);
    return fire;
}

bool BombFire::_initFire() {
    if (!fl::Sprite::init()) return false;
    _takeShortcuts();
    return true;
}

void BombFire::onEnter() {
    MapObject::onEnter();
    MapObjectVector& flames = _mapBuilder()->getFlames();
    // Keeps the flame from being listed twice.
    if (!MapUtil::listContains(flames, this)) MapUtil::addToList(flames, this);
}

void BombFire::onExit() {
    // The flame list may hold the last reference other than the caller's.
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getFlames(), this);
}

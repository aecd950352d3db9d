/*
 * Makes a boss flame of its own class, or returns null if set-up fails.
 */
#include "game/objects/MonsterBombFire.h"

MonsterBombFire* MonsterBombFire::create() {
    auto* fire = new MonsterBombFire();
    if (!fire->_initFire()) {
        delete fire;
        return nullptr;
    }
    fire->autorelease();
    fire->setType(kTypeFire);
    return fire;
}

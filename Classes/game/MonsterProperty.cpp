/*
 * Makes auto-released monster rows with every number 0; a holder must retain one to keep it.
 */
#include "game/MonsterProperty.h"

MonsterProperty* MonsterProperty::create() {
    return fl::createAutoreleased<MonsterProperty>();
}

bool MonsterProperty::init() {
    return true;
}

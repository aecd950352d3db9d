/*
 * Makes the auto-released counter message, which starts as bomb count 0.
 */
#include "game/PlayerInfoParam.h"

PlayerInfoParam* PlayerInfoParam::create() {
    return fl::createAutoreleased<PlayerInfoParam>();
}

bool PlayerInfoParam::init() {
    return true;
}

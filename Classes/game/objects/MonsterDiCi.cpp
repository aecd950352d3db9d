/*
 * Reuses MonsterFire's placement, playback and damage with the claw picture.
 */
#include "game/objects/MonsterDiCi.h"

MonsterDiCi* MonsterDiCi::create() {
    return fl::createAutoreleased<MonsterDiCi>();
}

bool MonsterDiCi::init() {
    return _initEffect(kPicture, kFrames);
}

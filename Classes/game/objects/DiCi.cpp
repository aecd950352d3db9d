/*
 * Loops pause, rise and sink through a sequence that restarts itself. The frame update is on only
 * while the rise animation plays, so contact is tested in that window alone.
 */
#include "game/objects/DiCi.h"

#include <cstdlib>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "game/objects/PlayerContact.h"

DiCi* DiCi::create(MapCell* cell) {
    return createWithCell<DiCi>(cell);
}

void DiCi::run() {
    // Replaces the order set by onEnter: row 3 gives -70 instead of 30.
    setLocalZOrder((getRow() - 10) * 10);
    // onEnter has just scheduled the update; left on, it would hurt during the first pause.
    unscheduleUpdate();
    doTileAnimation();
}

void DiCi::doTileAnimation() {
    const float pause = static_cast<float>(lrand48() % 3 + 1);
    runAction(fl::Sequence::create({fl::DelayTime::create(pause),
                                    fl::CallFunc::create([this]() { scheduleUpdate(); }), getAnimateAt(1),
                                    fl::CallFunc::create([this]() { unscheduleUpdate(); }), getAnimateAt(0),
                                    fl::CallFunc::create([this]() { doTileAnimation(); })}));
}

void DiCi::update(float) {
    const fl::Vec2 p = getPosition();
    PlayerContact::hurtOnContact(fl::Rect(p.x - 40, p.y, 80, 80));
}

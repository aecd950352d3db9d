/*
 * Runs the grab cycle as one action sequence that switches the per-frame contact test on for the
 * grab animation and off again for the rest, then starts itself anew.
 */
#include "game/objects/ShuShou.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "game/objects/PlayerContact.h"

ShuShou* ShuShou::create(MapCell* cell) {
    return createWithCell<ShuShou>(cell);
}

void ShuShou::run() {
    // Off during the first wait, so an idle hand cannot hurt; doTileAnimation switches it on.
    unscheduleUpdate();
    const float wait = static_cast<float>(getArgAt(2));
    runAction(fl::Sequence::create(
        {fl::DelayTime::create(wait > 0 ? wait : 0), fl::CallFunc::create([this]() { doTileAnimation(); })}));
}

void ShuShou::doTileAnimation() {
    runAction(fl::Sequence::create({fl::CallFunc::create([this]() { scheduleUpdate(); }), getAnimateAt(1),
                                    fl::CallFunc::create([this]() { unscheduleUpdate(); }), getAnimateAt(0),
                                    fl::DelayTime::create(kRestSeconds),
                                    fl::CallFunc::create([this]() { doTileAnimation(); })}));
}

void ShuShou::update(float) {
    // The position is the bottom centre of the hand's cell: x 120 gives a box from 80 to 160.
    const fl::Vec2 p = getPosition();
    PlayerContact::hurtFeetOnContact(fl::Rect(p.x - 40, p.y, 80, 80), kFeetHeight);
}

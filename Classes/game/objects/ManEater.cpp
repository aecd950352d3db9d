/*
 * Repeats one cycle: a tagged idle loop beside a timed sequence that stops the loop, bites, plays
 * two animations and calls run() again. The bite tests contact once, at the start of the first of
 * those animations.
 */
#include "game/objects/ManEater.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "game/MapUtil.h"
#include "game/objects/PlayerContact.h"

namespace {
// Shortest idle between bites, so that a plant without pictures or pause does not bite every frame.
constexpr float kMinIdleSeconds = 1.0f / 60;
}  // namespace

ManEater* ManEater::create(MapCell* cell) {
    return createWithCell<ManEater>(cell);
}

void ManEater::run() {
    if (fl::Animate* idle = getAnimateAt(0)) {
        fl::Action* loop = runAction(fl::RepeatForever::create(idle));
        loop->setTag(kIdleTag);
    }
    const float idleSeconds = static_cast<float>(getArgAt(1));
    // An argument of 3 idles for 3 s; a missing one reads as 0 and idles for 1/60 s.
    runAction(fl::Sequence::create(
        {fl::DelayTime::create(idleSeconds > kMinIdleSeconds ? idleSeconds : kMinIdleSeconds),
         fl::CallFunc::create([this]() {
             // The endless idle loop would otherwise keep changing the picture during the bite.
             stopActionByTag(kIdleTag);
             onAttack();
         }),
         getAnimateAt(1), getAnimateAt(2), fl::CallFunc::create([this]() { run(); })}));
}

void ManEater::onExit() {
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getObstacles(), this);
}

fl::Rect ManEater::getBiteBox() const {
    fl::Rect box = getBoundingBox();
    switch (getArgAt(0)) {
        case 2:
            box.size = fl::Size(80, 50);
            break;
        case 3:
            // A plant box starting at x 160 gives a bite box from 240 to 320.
            box.origin.x += 80;
            box.size = fl::Size(80, 50);
            break;
        default:
            break;
    }
    return box;
}

void ManEater::onAttack() {
    PlayerContact::hurtOnContact(getBiteBox());
}

/*
 * Stores an ordered list of sprite frames with their lengths in units and keeps a running total of
 * those units. Creation, appending and reversing go through addSpriteFrame, so the null check, the
 * length check and the total apply to them alike.
 */
#include "engine/resources/Animation.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrame.h"

namespace fl {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::create() { return create({}, 0, 1); }

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    setDelayPerUnit(delayPerUnit);
    _loops = loops;
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float units) {
    if (!frame) {
        logWarn("animation: skipping a null sprite frame");
        return;
    }
    // The negated test also catches NaN, which `units <= 0` would let through into _totalUnits.
    // Fractions are accepted as they are.
    if (!(units > 0)) {
        logWarn("animation: frame of %g units shown for one unit", units);
        units = 1;
    }
    _frames.push_back(Entry{frame, units});
    _totalUnits += units;
}

SpriteFrame* Animation::getFrame(size_t index) const {
    return index < _frames.size() ? _frames[index].frame.get() : nullptr;
}

float Animation::getFrameUnits(size_t index) const { return index < _frames.size() ? _frames[index].units : 0; }

Animation* Animation::reversed() const {
    // Starts empty with the same delay and loops; frames of 1, 1 and 3 units then come out as 3,
    // 1, 1, with the same total.
    Animation* r = create({}, _delayPerUnit, _loops);
    for (auto it = _frames.rbegin(); it != _frames.rend(); ++it) r->addSpriteFrame(it->frame.get(), it->units);
    r->setRestoreOriginalFrame(_restoreOriginalFrame);
    return r;
}

}  // namespace fl

/*
 * Turns the time of an action into a frame index and puts that frame on a sprite. init works out
 * when each frame of one loop begins, update folds the time into a loop and finds the frame, and
 * show touches the sprite only when the index changes. startWithTarget has to come first, as it
 * looks up the sprite.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"

namespace fl {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logWarn("Animate: no animation");
        return nullptr;
    }
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    _animation = animation;
    double delay = animation->getDelayPerUnit();
    double units = 0;
    for (size_t i = 0; i < animation->getFrameCount(); ++i) {
        // With a delay of 0.1 s and frames of 1, 2 and 1 units the starts are 0, 0.1 and 0.3, and
        // the loop lasts 0.4 s.
        _starts.push_back(units * delay);
        units += animation->getFrameUnits(i);
    }
    _loopLength = units * delay;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

Animate* Animate::clone() const { return Animate::create(_animation.get()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (!_sprite) logWarn("Animate: the target is not a sprite");
    _original = _sprite && _animation->getRestoreOriginalFrame() ? _sprite->getSpriteFrame() : nullptr;
    // Forgets the index of an earlier run, or show(0) could be skipped as already shown.
    _shown = -1;
    show(0);
}

void Animate::stop() {
    if (_sprite && _original) _sprite->setSpriteFrame(_original.get());
    _sprite = nullptr;
    _original = RefPtr<SpriteFrame>();
    ActionInterval::stop();
}

void Animate::show(int index) {
    if (!_sprite || index == _shown || index < 0 || static_cast<size_t>(index) >= _starts.size()) return;
    _shown = index;
    _sprite->setSpriteFrame(_animation->getFrame(static_cast<size_t>(index)));
}

void Animate::update(float t) {
    if (_starts.empty()) return;
    int last = static_cast<int>(_starts.size()) - 1;
    // The end is handled apart because folding it would wrap to the first frame of another loop.
    if (t >= 1.0f || _loopLength <= 0) {
        show(t >= 1.0f ? last : 0);
        return;
    }
    double now = static_cast<double>(t) * _duration;
    // With that 0.4 s loop, 0.5 s falls in loop 1 at 0.1 s, which selects frame 1. The epsilon
    // lets a time just short of a boundary count as reaching it.
    double loop = std::floor((now + kTimeEpsilon) / _loopLength);
    double local = now - loop * _loopLength;
    int index = 0;
    while (index < last && local + kTimeEpsilon >= _starts[static_cast<size_t>(index) + 1]) ++index;
    show(index);
}

FiniteTimeAction* Animate::reverse() const { return Animate::create(_animation->reversed()); }

}  // namespace fl

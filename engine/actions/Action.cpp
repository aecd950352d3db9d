/*
 * Runs the clock of timed and instant actions: startWithTarget binds the node and resets progress,
 * then step turns the elapsed seconds into a fraction for the subclass's update.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace fl {

void Action::startWithTarget(Node* target) { _target = target; }

void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

void ActionInterval::step(float dt) {
    _elapsed += dt;
    float t = 1.0f;
    // A zero duration keeps t at 1 and avoids the division. The epsilon matches isDone, so the
    // finishing step passes exactly 1.
    if (_duration > 0 && _elapsed + kTimeEpsilon < _duration) {
        t = static_cast<float>(std::max(0.0, _elapsed / _duration));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

}  // namespace fl

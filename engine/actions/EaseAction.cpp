/*
 * Reshapes the time of a wrapped action: the wrapper supplies the clock, and update passes the
 * eased t to _inner, which is started and stopped along with the wrapper.
 */
#include "engine/actions/EaseAction.h"

#include "engine/core/Log.h"

namespace fl {

EaseAction* EaseAction::create(ActionInterval* action, EaseType type, float param) {
    return createAutoreleased<EaseAction>(action, type, param);
}

bool EaseAction::init(ActionInterval* action, EaseType type, float param) {
    if (!action) {
        logWarn("EaseAction: null action");
        return false;
    }
    _inner = action;
    _type = type;
    _param = param;
    return initWithDuration(action->getDuration());
}

EaseAction* EaseAction::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? EaseAction::create(c, _type, _param) : nullptr;
}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void EaseAction::stop() {
    if (_target) _inner->stop();
    ActionInterval::stop();
}

// The end is passed as exactly 1 because a curve can round to just below it, and composite actions
// finish their children on t >= 1. With QuadIn, t 0.5 reaches _inner as 0.25.
void EaseAction::update(float t) { _inner->update(t >= 1.0f ? 1.0f : applyEasing(_type, t, _param)); }

FiniteTimeAction* EaseAction::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(_inner->reverse());
    return r ? EaseAction::create(r, mirrorEasing(_type), _param) : nullptr;
}

}  // namespace fl

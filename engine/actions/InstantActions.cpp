/*
 * Performs one-shot changes to a node, or calls a callback, inside update, which ignores its time
 * argument and does nothing without a _target. Settings pass from create through init, and clone
 * and reverse build fresh actions instead of reusing the running one.
 */
#include "engine/actions/InstantActions.h"

#include "engine/nodes/Node.h"

namespace fl {

CallFunc* CallFunc::create(std::function<void()> fn) {
    // Wraps the callback so that init and update handle one signature. The wrapper itself is never
    // empty, so fn is tested inside it; calling an empty std::function would throw.
    return createAutoreleased<CallFunc>(std::function<void(Node*)>([fn = std::move(fn)](Node*) {
        if (fn) fn();
    }));
}

CallFunc* CallFunc::create(std::function<void(Node*)> fn) { return createAutoreleased<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void(Node*)> fn) {
    _fn = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (_fn && _target) _fn(_target);
}

// The reversed action calls the same callback, which keeps a Sequence containing callbacks
// reversible.
FiniteTimeAction* CallFunc::reverse() const { return CallFunc::create(_fn); }
CallFunc* CallFunc::clone() const { return CallFunc::create(_fn); }

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
FiniteTimeAction* Show::reverse() const { return Hide::create(); }
Show* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
FiniteTimeAction* Hide::reverse() const { return Show::create(); }
Hide* Hide::clone() const { return Hide::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }
Place* Place::clone() const { return Place::create(_position); }
bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(_cleanup); }
bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    // The last step here, so nothing in update touches the node after its removal.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace fl

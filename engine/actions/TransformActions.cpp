/*
 * Animates a node's position, scale and rotation by writing start plus delta times progress on
 * each update. The create functions build autoreleased actions and init stores the request, but
 * the start value is read from the node only in startWithTarget, so that call must come before
 * update. The absolute forms turn their end value into a delta at that moment. MoveTo and RotateTo
 * then reuse the relative form's update, while ScaleBy reuses the one in ScaleTo.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace fl {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the stored start, not from the current position, so steps don't accumulate
    // error, but a position set by other code during the move is overwritten.
    if (_target) _target->setPosition(_start + _delta * t);
}

FiniteTimeAction* MoveBy::reverse() const { return MoveBy::create(_duration, -_delta); }

// Copies only the settings; the captured start stays behind, so the clone has to be started
// itself.
MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    // The base call must come first because it fills _start, which the delta needs. From (10, 0)
    // to (30, 0) the delta is (20, 0).
    MoveBy::startWithTarget(target);
    _delta = _end - _start;
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createAutoreleased<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
    _endX = sx;
    _endY = sy;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startX + _deltaX * t, _startY + _deltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return createAutoreleased<ScaleBy>(duration, sx, sy); }

ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _endX, _endY); }

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    // Here _endX and _endY are factors, not final scales. A start of 2 with factor 3 gives delta
    // 4, so the scale ends at 6.
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

FiniteTimeAction* ScaleBy::reverse() const {
    // A factor of zero on either axis has no reciprocal, so there is no reverse and callers must
    // handle null.
    if (_endX == 0 || _endY == 0) return nullptr;
    return ScaleBy::create(_duration, 1 / _endX, 1 / _endY);
}

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    _delta = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

FiniteTimeAction* RotateBy::reverse() const { return RotateBy::create(_duration, -_delta); }

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    _end = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _end); }

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Drops whole turns, so a node at 730 degrees continues from 10, which looks the same.
    float start = std::fmod(_start, 360.0f);
    _start = start;
    // The remainder lies between -360 and 360, so one correction is enough to reach -180 to 180.
    // From 350 to 10 it is -340, which becomes 20, and the node finishes at 370 rather than 10.
    float d = std::fmod(_end - start, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    _delta = d;
}

}  // namespace fl

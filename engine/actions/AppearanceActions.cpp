/*
 * Changes a node's opacity, colour, visibility, orbit scale or progress percentage as normalised
 * time t advances. Settings enter through create and init; where the start value comes from the
 * node, startWithTarget reads it, and update computes the new value from start, settings and t.
 * Because update works from the stored start and not from the last frame's value, rounding does
 * not build up. startWithTarget therefore has to run before update. clone and reverse build new
 * actions from the settings.
 */
#include "engine/actions/AppearanceActions.h"

#include <cmath>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace fl {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Takes ints so that to - from can be negative: 200 to 100 at t 0.25 gives 175. An easing curve
// can push t outside 0 to 1, so the clamp comes before the cast, which would wrap: 0 to 255 at t
// 1.1 is 280.5 and is held at 255.
uint8_t lerpByte(int from, int to, float t) {
    float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
    return static_cast<uint8_t>(std::lround(clampf(v, 0, 255)));
}

// delta is a signed offset, not an end value: base 200 with delta 100 gives 250 at t 0.5 and is
// held at 255 at t 1.
uint8_t addByte(int base, int delta, float t) {
    return static_cast<uint8_t>(
        std::lround(clampf(static_cast<float>(base) + static_cast<float>(delta) * t, 0, 255)));
}

}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    _to = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _to);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade starts from the opacity the node has now, so a FadeIn on a half-transparent node
    // continues from there instead of jumping to 0.
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration, uint8_t{255});
}

FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration, uint8_t{0});
}

FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    _to = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return TintTo::create(_duration, _to);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (_target) {
        _target->setColor(
            Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
    }
}

TintBy* TintBy::create(float duration, int dr, int dg, int db) {
    return createAutoreleased<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int dr, int dg, int db) {
    _dr = dr;
    _dg = dg;
    _db = db;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const {
    return TintBy::create(_duration, _dr, _dg, _db);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (_target) {
        _target->setColor(
            Color3B(addByte(_from.r, _dr, t), addByte(_from.g, _dg, t), addByte(_from.b, _db, t)));
    }
}

// The negated offsets apply to the colour found when the reversed action starts, not to the colour
// from before the first tint.
FiniteTimeAction* TintBy::reverse() const {
    return TintBy::create(_duration, -_dr, -_dg, -_db);
}

Blink* Blink::create(float duration, unsigned times) {
    return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times) {
    // At least one blink, because update divides by _times.
    _times = times > 0 ? times : 1;
    return initWithDuration(duration);
}

Blink* Blink::clone() const {
    return Blink::create(_duration, _times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // The last update may have left the node hidden, so the saved visibility is put back before
    // the base class stop.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target || t >= 1.0f) return;
    float slice = 1.0f / static_cast<float>(_times);
    // Each blink is hidden for its first half and shown for its second. With 2 blinks slice is
    // 0.5: t 0.6 leaves m at 0.1, hidden, and t 0.8 leaves 0.3, shown.
    float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2);
}

FiniteTimeAction* Blink::reverse() const {
    return Blink::create(_duration, _times);
}

CameraOrbit* CameraOrbit::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    return createAutoreleased<CameraOrbit>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX,
                                           deltaAngleX);
}

bool CameraOrbit::init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                       float angleX, float deltaAngleX) {
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaZ = deltaAngleZ;
    _angleX = angleX;
    _deltaX = deltaAngleX;
    return initWithDuration(duration);
}

CameraOrbit* CameraOrbit::clone() const {
    return CameraOrbit::create(_duration, _radius, _deltaRadius, _angleZ, _deltaZ, _angleX, _deltaX);
}

void CameraOrbit::update(float t) {
    if (!_target) return;
    // Angles are in degrees: _angleZ 0 with _deltaZ 360 at t 0.25 is 90 degrees, where the cosine
    // is about 0; beyond that the factor turns negative.
    float z = (_angleZ + _deltaZ * t) * kPi / 180.0f;
    float x = (_angleX + _deltaX * t) * kPi / 180.0f;
    float sx = std::cos(z), sy = std::cos(x);
    // Snap the exact end of whole turns so the node ends up unscaled, not at 0.9999.
    if (std::fabs(sx - 1) < 1e-5f) sx = 1;
    if (std::fabs(sy - 1) < 1e-5f) sy = 1;
    _target->setOrbitScale(sx, sy);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createAutoreleased<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    _from = fromPercent;
    _to = toPercent;
    return initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return ProgressFromTo::create(_duration, _from, _to);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Gives null for a node without a percentage; update then does nothing, but the action is not
    // stopped.
    _progress = dynamic_cast<ProgressTarget*>(target);
    if (!_progress) logWarn("progress action run on a node that has no percentage");
}

void ProgressFromTo::update(float t) {
    if (_target && _progress) _progress->setPercentage(_from + (_to - _from) * t);
}

FiniteTimeAction* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(_duration, _to, _from);
}

ProgressTo* ProgressTo::create(float duration, float toPercent) {
    return createAutoreleased<ProgressTo>(duration, 0.0f, toPercent);
}

ProgressTo* ProgressTo::clone() const {
    return ProgressTo::create(_duration, _to);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Must follow the base call, which sets _progress. Each start reads the percentage again and
    // replaces the 0 passed by create.
    if (_progress) _from = _progress->getPercentage();
}

}  // namespace fl

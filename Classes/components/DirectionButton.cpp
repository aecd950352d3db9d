/*
 * Turns one finger's drag on the knob into walk and stand calls on the player. Each accepted or
 * moved touch is converted to the container's space, whose origin is the pad's centre; there it
 * gives an angle and a distance limited to the knob's circle. The distance decides whether the
 * player walks, the angle decides where, and the same step picks the arrow to light. The tracked
 * touch id ties began, moved and ended together, so only the finger that took the knob can move or
 * free it.
 */
#include "components/DirectionButton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameManager.h"
#include "game/objects/Player.h"

namespace {

constexpr float kRadius = 80;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr uint8_t kDim = 128;
constexpr int kArrowUp = 0, kArrowLeft = 1, kArrowRight = 2, kArrowDown = 3;

// The walker the pad steers: read afresh, so a player gone with its map is never reached.
Player* steeredPlayer() {
    return GameManager::getInstance()->getPlayer();
}

float clampAxis(float p, double limit) {
    // The limit comes from the same angle as p, so both point the same way and the sign of p tells
    // which side to compare. For p = -100 and a limit of -56.57, p lies beyond and the result is
    // -56.
    const bool beyond = (p > 0 && p > limit) || (p <= 0 && p < limit);
    // Truncating moves toward zero, so rounding cannot push the knob outside its circle.
    return static_cast<float>(std::trunc(beyond ? limit : static_cast<double>(p)));
}

}  // namespace

DirectionButton* DirectionButton::create() {
    auto* pad = new DirectionButton();
    pad->_radius = kRadius;
    if (pad->init()) {
        pad->autorelease();
        return pad;
    }
    delete pad;
    return nullptr;
}

DirectionButton::~DirectionButton() {
    // Matches the retain made for each arrow in init; if init failed early the list is empty and
    // the listener null.
    for (fl::Sprite* arrow : _arrows) arrow->release();
    if (_listener) _listener->release();
}

fl::Sprite* DirectionButton::_makeSprite(const char* frameName) {
    // A missing picture leaves an empty sprite in its place: the pad keeps its shape and still steers.
    if (fl::Sprite* sprite = fl::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    fl::logWarn("%s not found", frameName);
    return fl::Sprite::create();
}

bool DirectionButton::init() {
    if (!fl::Node::init()) return false;
    fl::Sprite* base = _makeSprite("Direction.png");
    const fl::Size s = base->getContentSize();
    _knob = _makeSprite("Direction_Inner.png");
    _container = fl::Node::create();
    // Moves the container's origin to the middle of the base, so the knob's rest place, the arrows
    // and the touch angles are all measured from the centre.
    _container->setPosition(fl::Vec2(s.width / 2, s.height / 2));
    base->setPosition(fl::Vec2(0, 0));
    _container->addChild(base, 0);
    _knob->setPosition(fl::Vec2(0, 0));
    _knob->setOpacity(kDim);
    _container->addChild(_knob, 1, kKnobTag);
    addChild(_container, 0, kContainerTag);

    struct ArrowPlace {
        const char* frame;
        int tag;
        fl::Vec2 anchor, position;
    };
    // Each arrow is anchored at the middle of its outer edge and set 5 points inside the base:
    // with a base 200 high, the top of the up arrow lies at y = 95.
    const ArrowPlace places[] = {
        {"up.png", kArrowUp, fl::Vec2(0.5f, 1), fl::Vec2(0, s.height / 2 - 5)},
        {"left.png", kArrowLeft, fl::Vec2(0, 0.5f), fl::Vec2(-s.width / 2 + 5, 0)},
        {"right.png", kArrowRight, fl::Vec2(1, 0.5f), fl::Vec2(s.width / 2 - 5, 0)},
        {"down.png", kArrowDown, fl::Vec2(0.5f, 0), fl::Vec2(0, -s.height / 2 + 5)},
    };
    for (const ArrowPlace& place : places) {
        fl::Sprite* arrow = _makeSprite(place.frame);
        arrow->setAnchorPoint(place.anchor);
        arrow->setPosition(place.position);
        // Hidden until the first walk, which dims all four and lights one.
        arrow->setOpacity(0);
        arrow->retain();
        _arrows.push_back(arrow);
        _container->addChild(arrow, 0, place.tag);
    }

    _listener = fl::SingleTouchListener::create();
    _listener->retain();
    _listener->onTouchBegan = [this](fl::Touch* t) { return _onTouchBegan(t); };
    _listener->onTouchMoved = [this](fl::Touch* t) { _onTouchMoved(t); };
    _listener->onTouchEnded = [this](fl::Touch* t) { _onTouchEnded(t); };
    // A cancelled touch must free the knob as well, or the pad would go on waiting for a finger
    // that is gone.
    _listener->onTouchCancelled = [this](fl::Touch* t) { _onTouchEnded(t); };
    fl::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(_listener, _knob);
    return true;
}

fl::Vec2 DirectionButton::getLimitPos(const fl::Vec2& p) const {
    // Limits each axis by the point of the circle at the same angle. (30, 40) has limits 48 and 64
    // and stays; (100, 100) has limits of about 56.57 and becomes (56, 56), about 79.2 from the
    // centre.
    const double a = std::atan2(static_cast<double>(p.y), static_cast<double>(p.x));
    const double r = static_cast<double>(_radius);
    return fl::Vec2(clampAxis(p.x, r * std::cos(a)), clampAxis(p.y, r * std::sin(a)));
}

WalkDirection DirectionButton::directionForAngle(float angle) {
    // Each quadrant includes its lower bound and excludes its upper one: -45 is right, 45 is up
    // and 135 is left. Left is the remainder because it spans the jump between 180 and -180.
    if (angle >= -135 && angle < -45) return WalkDirection::Down;
    if (angle >= -45 && angle < 45) return WalkDirection::Right;
    if (angle >= 45 && angle < 135) return WalkDirection::Up;
    return WalkDirection::Left;
}

void DirectionButton::walk(float angle) {
    // Dims the previous arrow with the rest, so that only the one lit at the end stands out.
    for (fl::Sprite* arrow : _arrows) arrow->setOpacity(kDim);
    const WalkDirection direction = directionForAngle(angle);
    // Left needs no case of its own: the default keeps this tag.
    int tag = kArrowLeft;
    switch (direction) {
        case WalkDirection::Down:
            tag = kArrowDown;
            break;
        case WalkDirection::Right:
            tag = kArrowRight;
            break;
        case WalkDirection::Up:
            tag = kArrowUp;
            break;
        default:
            break;
    }
    setCurrentDirectionArrow(_container->getChildByTag(tag));
    if (Player* player = steeredPlayer()) player->walk(direction, false);
    if (_currentDirectionArrow) _currentDirectionArrow->setOpacity(255);
}

fl::Vec2 DirectionButton::getTouchPoint(float angle, bool onCircle) const {
    // The reverse of the angle that _follow measures: 90 degrees on the circle is (0, 80) in the
    // container's space, then converted to world space.
    const double a = static_cast<double>(angle) / static_cast<double>(kDegreesPerRadian);
    const double r = onCircle ? static_cast<double>(_radius) : 0.0;
    return _container->convertToWorldSpace(
        fl::Vec2(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
}

void DirectionButton::_follow(const fl::Vec2& location, float* distance, float* radians) {
    const fl::Vec2 q = _container->convertToNodeSpace(location);
    *radians = std::atan2(q.y, q.x);
    // The distance is taken from the limited point, so a finger 500 points away still reports no
    // more than the radius, while the angle comes from the finger itself.
    const fl::Vec2 limit = getLimitPos(q);
    *distance = std::sqrt(limit.x * limit.x + limit.y * limit.y);
    _knob->setPosition(limit);
}

bool DirectionButton::_onTouchBegan(fl::Touch* touch) {
    // A second finger never takes the knob from the first.
    if (_trackedTouch >= 0) return false;
    const fl::Vec2 local = _knob->convertToNodeSpace(touch->getLocation());
    const fl::Size& k = _knob->getContentSize();
    // The press must land on the knob picture; elsewhere on the base it is refused.
    if (!fl::Rect(0, 0, k.width, k.height).containsPoint(local)) return false;
    _knob->setOpacity(255);
    float distance = 0, radians = 0;
    _follow(touch->getLocation(), &distance, &radians);
    // A press near the centre takes the knob without walking: at 10 points nothing happens yet,
    // and from 30 on the player walks at once.
    if (distance <= _radius && distance >= kDeadZone) walk(radians * kDegreesPerRadian);
    _trackedTouch = touch->getId();
    return true;
}

void DirectionButton::_onTouchMoved(fl::Touch* touch) {
    if (touch->getId() != _trackedTouch) return;
    float distance = 0, radians = 0;
    _follow(touch->getLocation(), &distance, &radians);
    if (distance < kDeadZone) {
        // Sliding back toward the centre stops the player while the finger keeps the knob.
        if (Player* player = steeredPlayer()) player->stand();
    } else {
        walk(radians * kDegreesPerRadian);
    }
}

void DirectionButton::_onTouchEnded(fl::Touch* touch) {
    if (touch->getId() != _trackedTouch) return;
    // Frees the pad for the next finger.
    _trackedTouch = -1;
    _knob->setOpacity(kDim);
    _knob->setPosition(fl::Vec2(0, 0));
    // The other arrows were already dimmed by walk; this is null if the touch never left the dead
    // zone on a fresh pad.
    if (_currentDirectionArrow) _currentDirectionArrow->setOpacity(kDim);
    if (Player* player = steeredPlayer()) player->stand();
}

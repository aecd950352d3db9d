#include "platform/desktop/DesktopSteering.h"

#include <algorithm>
#include <cmath>

#include "components/BomberButton.h"
#include "components/DirectionButton.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scheduling/Scheduler.h"
#include "game/GameManager.h"
#include "game/objects/Player.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// The pad and the button sit in the game scene's layer; nothing deeper is searched.
constexpr int kSearchDepth = 3;

// The angle on the pad's circle that a steering key holds; false for other keys.
bool steeringAngle(fl::KeyCode key, float* angle) {
    switch (key) {
        case fl::KeyCode::Up:
        case fl::KeyCode::W:
        case fl::KeyCode::PadUp:
            *angle = 90;
            return true;
        case fl::KeyCode::Down:
        case fl::KeyCode::S:
        case fl::KeyCode::PadDown:
            *angle = -90;
            return true;
        case fl::KeyCode::Left:
        case fl::KeyCode::A:
        case fl::KeyCode::PadLeft:
            *angle = 180;
            return true;
        case fl::KeyCode::Right:
        case fl::KeyCode::D:
        case fl::KeyCode::PadRight:
            *angle = 0;
            return true;
        default:
            return false;
    }
}

bool isBombKey(fl::KeyCode key) {
    return key == fl::KeyCode::Space || key == fl::KeyCode::Enter || key == fl::KeyCode::PadA;
}

template <class T>
T* findIn(fl::Node* node, int depth) {
    if (!node) return nullptr;
    if (T* found = dynamic_cast<T*>(node)) return found;
    if (depth == 0) return nullptr;
    for (fl::Node* child : node->getChildren()) {
        if (T* found = findIn<T>(child, depth - 1)) return found;
    }
    return nullptr;
}

}  // namespace

DesktopSteering::DesktopSteering(fl::Director* director) : _director(director) {
    director->getEventDispatcher()->setInputFilter(this);
    director->getScheduler()->scheduleUpdate(this, kUpdatePriority, false, [this](float) { update(); });
}

DesktopSteering::~DesktopSteering() {
    // The director may have gone first (and a new one may stand in its place).
    if (fl::Director::peekInstance() != _director) return;
    if (_director->getEventDispatcher()->getInputFilter() == this)
        _director->getEventDispatcher()->setInputFilter(nullptr);
    _director->getScheduler()->unscheduleUpdate(this);
}

DirectionButton* DesktopSteering::findPad() const {
    return findIn<DirectionButton>(_director->getRunningScene(), kSearchDepth);
}

BomberButton* DesktopSteering::findBombButton() const {
    return findIn<BomberButton>(_director->getRunningScene(), kSearchDepth);
}

bool DesktopSteering::isSteering() const {
    return !_director->isPaused() && !GameManager::getInstance()->getIsGameOver() && findPad() != nullptr;
}

void DesktopSteering::press(int source, float angle) {
    auto it =
        std::find_if(_held.begin(), _held.end(), [source](const Held& h) { return h.source == source; });
    if (it != _held.end()) {
        it->angle = angle;  // a stick that moves keeps its place among the held
        return;
    }
    _held.push_back({source, angle});
}

void DesktopSteering::letGo(int source) {
    _held.erase(
        std::remove_if(_held.begin(), _held.end(), [source](const Held& h) { return h.source == source; }),
        _held.end());
}

bool DesktopSteering::_moveMenuFocus(fl::KeyCode key) {
    fl::MenuFocus* focus = _director->getMenuFocus();
    if (!focus) return false;
    switch (key) {
        case fl::KeyCode::PadUp:
            return focus->navigate(fl::MenuFocus::Direction::Up);
        case fl::KeyCode::PadDown:
            return focus->navigate(fl::MenuFocus::Direction::Down);
        case fl::KeyCode::PadLeft:
            return focus->navigate(fl::MenuFocus::Direction::Left);
        case fl::KeyCode::PadRight:
            return focus->navigate(fl::MenuFocus::Direction::Right);
        case fl::KeyCode::PadA:
            return focus->activate();
        case fl::KeyCode::PadB:
        case fl::KeyCode::PadBack:
            return focus->back();
        default:
            return false;
    }
}

bool DesktopSteering::filterKey(fl::KeyCode, fl::KeyCode physical, bool pressed) {
    float angle = 0;
    const bool steer = steeringAngle(physical, &angle);
    const bool bomb = isBombKey(physical);
    const bool steering = isSteering();
    // Outside play a controller moves through the screens' menus as the arrows and Enter do.
    if (!steering && pressed && _moveMenuFocus(physical)) {
        sync();
        return true;
    }
    if (!steer && !bomb) {
        sync();  // a pause key may be on its way: what steering held lets go now
        return false;
    }
    fl::EventDispatcher* events = _director->getEventDispatcher();
    if (steer) {
        // Only a press made while steering steers: a key still down from a menu does not walk.
        if (pressed && steering) {
            letGo(static_cast<int>(physical));
            press(static_cast<int>(physical), angle);
        } else if (!pressed) {
            letGo(static_cast<int>(physical));
        }
    } else if (pressed && steering) {
        if (std::find(_bombKeys.begin(), _bombKeys.end(), physical) == _bombKeys.end())
            _bombKeys.push_back(physical);
        if (!_bombDown) {
            if (BomberButton* button = findBombButton()) {
                const fl::Size& size = button->getContentSize();
                _bombPoint = button->convertToWorldSpace(fl::Vec2(size.width / 2, size.height / 2));
                events->dispatchTouch(fl::TouchPhase::Began, kBombTouchId, _bombPoint);
                _bombDown = true;
            }
        }
    } else if (!pressed) {
        _bombKeys.erase(std::remove(_bombKeys.begin(), _bombKeys.end(), physical), _bombKeys.end());
        if (_bombKeys.empty() && _bombDown) {
            _bombDown = false;
            // Lifted where it went down: the button lays its bomb wherever a finger is lifted.
            events->dispatchTouch(fl::TouchPhase::Ended, kBombTouchId, _bombPoint);
        }
    }
    sync();
    return steering;
}

void DesktopSteering::filterStick(float x, float y) {
    if (std::hypot(x, y) < kStickDeadZone) {
        letGo(kStickSource);
    } else {
        const bool held =
            std::any_of(_held.begin(), _held.end(), [](const Held& h) { return h.source == kStickSource; });
        if (held || isSteering()) press(kStickSource, std::atan2(y, x) * kDegreesPerRadian);
    }
    sync();
}

void DesktopSteering::update() {
    // What it sends now follows from keys already heard: a replay of those keys sends it again.
    fl::EventDispatcher::DerivedInput derived(*_director->getEventDispatcher());
    sync();
}

void DesktopSteering::liftPad() {
    if (!_padDown) return;
    _padDown = false;
    _director->getEventDispatcher()->dispatchTouch(fl::TouchPhase::Ended, kPadTouchId, _padPoint);
}

void DesktopSteering::sync() {
    fl::EventDispatcher* events = _director->getEventDispatcher();
    const bool steering = isSteering();
    if (!steering && _bombDown) {
        // Steering ended under a held bomb key (a pause, the end of the game): no bomb.
        _bombDown = false;
        _bombKeys.clear();
        events->dispatchTouch(fl::TouchPhase::Cancelled, kBombTouchId, _bombPoint);
    }
    DirectionButton* pad = steering ? findPad() : nullptr;
    if (_padDown && pad != _pad) liftPad();  // a new level's pad: start again on it
    if (!pad || _held.empty()) {
        liftPad();
        return;
    }
    const float angle = _held.back().angle;
    const fl::Vec2 onCircle = pad->getTouchPoint(angle, true);
    if (!_padDown) {
        events->dispatchTouch(fl::TouchPhase::Began, kPadTouchId, pad->getTouchPoint(angle, false));
        if (pad->getTrackedTouch() != kPadTouchId) {
            // A finger holds the knob: it keeps it.
            events->dispatchTouch(fl::TouchPhase::Ended, kPadTouchId, fl::Vec2());
            return;
        }
        _pad = pad;
        _padDown = true;
        _padAngle = angle;
        _padPoint = onCircle;
        events->dispatchTouch(fl::TouchPhase::Moved, kPadTouchId, onCircle);
        return;
    }
    Player* player = GameManager::getInstance()->getPlayer();
    // The same place again makes the pad walk again: the player stopped under a held key.
    const bool stopped = player && player->getWalkDirection() != DirectionButton::directionForAngle(angle);
    if (angle != _padAngle || stopped) {
        _padAngle = angle;
        _padPoint = onCircle;
        events->dispatchTouch(fl::TouchPhase::Moved, kPadTouchId, onCircle);
    }
}

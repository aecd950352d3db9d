/*
 * Lays a bomb through the current player when a press on the button is lifted. Creation loads the
 * picture, registers a touch listener and places the button; entering the scene adds the observer
 * that can switch it off. Switching off is recorded both in the button and in the game manager, so
 * a button that enters later starts disabled too.
 */
#include "components/BomberButton.h"

#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"

#include "GameEvents.h"
#include "VisibleRect.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameManager.h"
#include "game/objects/Bomb.h"
#include "game/objects/Player.h"

namespace {
constexpr const char* kReady = "bomb_up.png";
constexpr const char* kPressed = "bomb_down.png";
}  // namespace

BomberButton* BomberButton::create() {
    auto* button = new BomberButton();
    fl::SpriteFrame* ready = fl::SpriteFrameCache::getInstance()->getSpriteFrameByName(kReady);
    // Both failures happen before autorelease, so a plain delete is enough and no later release is
    // pending.
    if (!ready || !button->initWithSpriteFrame(ready)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    button->addEventListeners();
    button->setPosition(VisibleRect::rightBottom());
    // The picture's own bottom-right corner sits on the screen's, so it stays wholly inside the
    // view.
    button->setAnchorPoint(fl::Vec2(1, 0));
    return button;
}

BomberButton::~BomberButton() {
    if (_listener) _listener->release();
}

void BomberButton::addEventListeners() {
    // A second call cannot register twice, and a button once disabled cannot be switched on again
    // here.
    if (_listener || _disabled) return;
    _listener = fl::SingleTouchListener::create();
    // The button's own reference, given back either when the button is disabled or in the
    // destructor.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](fl::Touch* t) { return _onTouchBegan(t); };
    _listener->onTouchEnded = [this](fl::Touch* t) { _onTouchEnded(t); };
    _listener->onTouchCancelled = [this](fl::Touch* t) { _onTouchCancelled(t); };
    fl::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(_listener, this);
}

void BomberButton::onEnter() {
    fl::Sprite::onEnter();
    fl::NotificationCenter::getInstance()->addObserver(
        this, [this](fl::Ref* sender) { _disableBomb(sender); }, GameEvents::kDisableBombButton);
    // The door may have switched the button off before the button was there to hear it.
    if (GameManager::getInstance()->getBombButtonDisabled()) _disableBomb(nullptr);
}

void BomberButton::onExit() {
    // The observer's callback holds this button, so it goes when the button leaves the scene.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
    fl::Sprite::onExit();
}

void BomberButton::_disableBomb(fl::Ref*) {
    GameManager::getInstance()->setBombButtonDisabled(true);
    setSpriteFrame(kPressed);
    _disabled = true;
    if (_listener) {
        fl::Director::getInstance()->getEventDispatcher()->removeListener(_listener);
        _listener->release();
        // Cleared so that a repeated event or the destructor does not release the listener again.
        _listener = nullptr;
    }
}

bool BomberButton::_onTouchBegan(fl::Touch* touch) {
    const fl::Vec2 local = convertToNodeSpace(touch->getLocation());
    const fl::Size& size = getContentSize();
    if (!fl::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    setSpriteFrame(kPressed);
    return true;
}

void BomberButton::_onTouchEnded(fl::Touch*) {
    setSpriteFrame(kReady);
    // There may be no player at this moment; the lift then only restores the picture.
    if (Player* player = GameManager::getInstance()->getPlayer()) player->addBomb(Bomb::BombType::Normal);
}

void BomberButton::_onTouchCancelled(fl::Touch*) {
    setSpriteFrame(kReady);
}

/*
 * Routes one finger, or a key press from the focus code, to the menu's items. A touch that begins
 * on a usable item moves the state from Waiting to Tracking, and moves then change _selected; the
 * end or cancel returns to Waiting. onEnter connects the touch listener and the focus registry,
 * and onExit undoes both and drops a press in progress.
 */
#include "engine/nodes/Menu.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/MenuItem.h"

namespace fl {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray({item});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = new Menu();
    if (m->initWithArray(items)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    // The menu covers the window, centred in it, with the anchor at its middle but not shifting
    // its position.
    setAnchorAffectsPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    for (MenuItem* item : items) {
        // Rising z makes later items lie over earlier ones; null entries are skipped and use up no
        // z.
        if (item) addChild(item, z++);
    }
    _state = State::Waiting;
    return true;
}

Menu::~Menu() {
    // peekInstance may give null, in which case there is no focus registry left to leave.
    if (Director* d = Director::peekInstance()) d->getMenuFocus()->removeMenu(this);
    if (_listener) _listener->release();
}

void Menu::setFocusable(bool on) {
    if (on == _focusable) return;
    _focusable = on;
    MenuFocus* focus = Director::getInstance()->getMenuFocus();
    // A menu that is not running is left out for now; onEnter adds it because _focusable is
    // already set.
    if (on && isRunning()) focus->addMenu(this);
    if (!on) focus->removeMenu(this);
}

bool Menu::activateWithKey(MenuItem* item) {
    if (!item || item->getParent() != this) return false;
    if (_state != State::Waiting || !_enabled || !isVisibleInTree()) return false;
    if (!item->isEnabled() || !item->isVisible()) return false;
    RefPtr<Menu> keep(this);  // the item's callback may remove the menu
    // Held because the callback run by activate may remove the item from the menu.
    RefPtr<MenuItem> pressed(item);
    pressed->selected();
    // Released before activating, in the same order as onTouchEnded, so the callback finds the
    // item no longer pressed.
    pressed->unselected();
    pressed->activate();
    return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    // The cast also yields null for a null child, so that is refused here too.
    if (!dynamic_cast<MenuItem*>(child)) {
        logWarn("a menu holds menu items only");
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void Menu::onEnter() {
    Node::onEnter();
    // The listener is made once and reused when the menu enters again. Its handlers capture a
    // plain `this`, so it must not stay registered after the menu is gone; onExit removes it.
    if (!_listener) {
        _listener = SingleTouchListener::create();
        _listener->retain();
        _listener->setSwallowTouches(true);
        _listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
        _listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
        _listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
        _listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    }
    if (!_listener->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(_listener, this);
    }
    if (_focusable) Director::getInstance()->getMenuFocus()->addMenu(this);
}

void Menu::onExit() {
    // Leaving in mid-press releases the item without activating it, and a menu that enters again
    // can accept a new touch.
    if (_state == State::Tracking) {
        if (_selected) _selected->unselected();
        _selected = RefPtr<MenuItem>();
        _state = State::Waiting;
    }
    if (_listener) Director::getInstance()->getEventDispatcher()->removeListener(_listener);
    if (_focusable) Director::getInstance()->getMenuFocus()->removeMenu(this);
    Node::onExit();
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    const std::vector<Node*>& children = getChildren();
    // Top-most first: later children are drawn over earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked. Returning false leaves the touch to
    // other listeners; returning true claims it.
    if (_state != State::Waiting || !_enabled || !isVisibleInTree()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    _selected = RefPtr<MenuItem>(item);
    _state = State::Tracking;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (_state != State::Tracking) logWarn("menu: touch moved in an invalid state");
    MenuItem* item = getItemForTouch(touch);
    // Also covers a finger that stays off all items, when both sides are null. The state remains
    // Tracking out there, so sliding back onto an item presses it again.
    if (item == _selected.get()) return;
    if (_selected) _selected->unselected();
    _selected = RefPtr<MenuItem>(item);
    if (_selected) _selected->selected();
}

void Menu::onTouchEnded(Touch*) {
    if (_state != State::Tracking) logWarn("menu: touch ended in an invalid state");
    RefPtr<Menu> keep(this);  // the item's callback may remove the menu
    RefPtr<MenuItem> item = _selected;
    // Selection and state are reset before the callback runs, so code called from it sees a
    // waiting menu. The local `item` keeps the pressed item alive meanwhile.
    _selected = RefPtr<MenuItem>();
    _state = State::Waiting;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (_state != State::Tracking) logWarn("menu: touch cancelled in an invalid state");
    RefPtr<Menu> keep(this);
    if (_selected) _selected->unselected();
    _selected = RefPtr<MenuItem>();
    _state = State::Waiting;
}

}  // namespace fl

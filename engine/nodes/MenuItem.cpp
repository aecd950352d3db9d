/*
 * Gives a menu things to press: the plain item holds state and a callback, the picture item shows
 * the child image that fits that state, and the toggle shows one of several sub-items at a time.
 * The overrides of selected(), unselected() and setEnabled() let the base record the new state
 * first and then refresh what is drawn. A press ends in the stored callback, which receives the
 * item itself.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/core/Log.h"

namespace fl {
namespace {
constexpr int kNormalTag = 1, kPressedTag = 2, kDisabledTag = 3;
}

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

// The anchor is the middle, so an item's position is its centre; the toggle relies on this when it
// centres a sub-item.
bool MenuItem::init(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    _callback(this);
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool on) {
    _enabled = on;
}

// Goes through the node's own transform, so scaling or rotating an item changes its touch area as
// well.
Rect MenuItem::rect() const {
    return getBoundingBox();
}

// --- SpriteMenuItem -------------------------------------------------------------

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    return createAutoreleased<SpriteMenuItem>(normal, pressed, disabled, std::move(callback));
}

bool SpriteMenuItem::init(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    if (!normal) {
        logWarn("menu item without a normal image");
        return false;
    }
    if (!MenuItem::init(std::move(callback))) return false;
    setNormalImage(normal);
    setPressedImage(pressed);
    setDisabledImage(disabled);
    return true;
}

// Each picture must be a node of its own without a parent, because addChild() refuses one that has
// a parent. A null image just empties the slot. Anchor and position are zeroed so that the
// picture's origin falls on the item's.
void SpriteMenuItem::replaceImage(Node** slot, Node* image, int tag) {
    if (*slot == image) return;
    if (*slot) removeChild(*slot, true);
    *slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, 0, tag);
    }
    updateImages();
}

void SpriteMenuItem::setNormalImage(Node* image) {
    replaceImage(&_normal, image, kNormalTag);
    if (_normal) setContentSize(_normal->getContentSize());
}

void SpriteMenuItem::setPressedImage(Node* image) {
    replaceImage(&_pressed, image, kPressedTag);
}

void SpriteMenuItem::setDisabledImage(Node* image) {
    replaceImage(&_disabled, image, kDisabledTag);
}

// The disabled picture outranks the pressed one: a disabled item without a disabled picture shows
// the normal one even while selected.
void SpriteMenuItem::updateImages() {
    Node* shown = _normal;
    if (!_enabled && _disabled)
        shown = _disabled;
    else if (_enabled && _selected && _pressed)
        shown = _pressed;
    for (Node* n : {_normal, _pressed, _disabled}) {
        if (n) n->setVisible(n == shown);
    }
}

void SpriteMenuItem::selected() {
    MenuItem::selected();
    updateImages();
}

void SpriteMenuItem::unselected() {
    MenuItem::unselected();
    updateImages();
}

void SpriteMenuItem::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImages();
}

// --- ToggleMenuItem -------------------------------------------------------------

ToggleMenuItem* ToggleMenuItem::create(const std::vector<MenuItem*>& items, Callback callback) {
    return createAutoreleased<ToggleMenuItem>(items, std::move(callback));
}

bool ToggleMenuItem::init(const std::vector<MenuItem*>& items, Callback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    for (MenuItem* item : items) {
        if (item) _items.emplace_back(item);
    }
    // An index no item can have, so that setSelectedIndex(0) does not take the first item for the
    // one already shown.
    _index = UINT32_MAX;
    setSelectedIndex(0);
    return true;
}

void ToggleMenuItem::addSubItem(MenuItem* item) {
    if (!item) return;
    _items.emplace_back(item);
    if (_items.size() == 1) {
        _index = UINT32_MAX;
        setSelectedIndex(0);
    }
}

MenuItem* ToggleMenuItem::getSelectedItem() const {
    return _index < _items.size() ? _items[_index].get() : nullptr;
}

void ToggleMenuItem::setSelectedIndex(unsigned index) {
    if (index >= _items.size() || index == _index) return;
    // Removed without cleanup, so the hidden sub-item keeps its actions and schedules; _items
    // still retains it.
    if (MenuItem* old = getSelectedItem()) old->removeFromParentAndCleanup(false);
    _index = index;
    MenuItem* item = _items[_index].get();
    addChild(item, 0);
    Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(Vec2(size.width / 2, size.height / 2));
}

void ToggleMenuItem::activate() {
    if (!_enabled) return;
    // Wraps round: with three sub-items, index 2 becomes (2 + 1) % 3 = 0. This comes before the
    // callback, which therefore reads the new index.
    if (!_items.empty()) setSelectedIndex((_index + 1) % static_cast<unsigned>(_items.size()));
    MenuItem::activate();
}

void ToggleMenuItem::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void ToggleMenuItem::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void ToggleMenuItem::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // Hidden sub-items are set too, so each comes up in the right state when its turn arrives.
    for (auto& item : _items) item->setEnabled(on);
}

}  // namespace fl

/*
 * Gates the base menu's touch handling with one shared flag. A touch is claimed when the flag is
 * clear and the base menu accepts it; moves recompute the flag from the item under the finger, and
 * the end of the touch clears it before the base class reacts. The factories funnel into
 * createWithArray, which does the allocation.
 */
#include "components/PerfectMenu.h"

#include "engine/events/Touch.h"

bool PerfectMenu::isTouched = false;

PerfectMenu* PerfectMenu::create() {
    return createWithArray({});
}

PerfectMenu* PerfectMenu::create(fl::MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    PerfectMenu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

PerfectMenu* PerfectMenu::createWithItem(fl::MenuItem* item) {
    return createWithArray({item});
}

PerfectMenu* PerfectMenu::createWithArray(const std::vector<fl::MenuItem*>& items) {
    auto* menu = new PerfectMenu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

PerfectMenu* PerfectMenu::createWithItems(fl::MenuItem* item, va_list args) {
    std::vector<fl::MenuItem*> items;
    if (item) {
        items.push_back(item);
        while (fl::MenuItem* next = va_arg(args, fl::MenuItem*)) items.push_back(next);
    }
    return createWithArray(items);
}

PerfectMenu::~PerfectMenu() = default;

bool PerfectMenu::onTouchBegan(fl::Touch* touch) {
    if (isTouched) return false;
    // The base class is asked before the flag is set, so a touch it declines does not block other
    // menus.
    if (!fl::Menu::onTouchBegan(touch)) return false;
    isTouched = true;
    return true;
}

void PerfectMenu::onTouchMoved(fl::Touch* touch) {
    isTouched = getItemForTouch(touch) != nullptr;
    fl::Menu::onTouchMoved(touch);
}

void PerfectMenu::onTouchEnded(fl::Touch* touch) {
    isTouched = false;
    fl::Menu::onTouchEnded(touch);
}

void PerfectMenu::onTouchCancelled(fl::Touch* touch) {
    if (getSelectedItem()) isTouched = false;
    fl::Menu::onTouchCancelled(touch);
}

void PerfectMenu::onExit() {
    // An idle menu that leaves must not clear a flag another menu holds, hence the test for its
    // own tracking state.
    if (getState() == State::Tracking && getSelectedItem()) isTouched = false;
    fl::Menu::onExit();
}

bool PerfectMenu::activateWithKey(fl::MenuItem* item) {
    if (isTouched) return false;
    return fl::Menu::activateWithKey(item);
}

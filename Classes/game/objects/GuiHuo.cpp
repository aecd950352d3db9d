/*
 * Hides on entering and queues its own removal instead of looping animations.
 */
#include "game/objects/GuiHuo.h"

#include "engine/actions/InstantActions.h"

GuiHuo* GuiHuo::create(MapCell* cell) {
    return createWithCell<GuiHuo>(cell);
}

void GuiHuo::run() {
    unscheduleUpdate();
    setVisible(false);
    runAction(fl::RemoveSelf::create());
}

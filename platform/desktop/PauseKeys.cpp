#include "platform/desktop/PauseKeys.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "scenes/GameScene.h"
#include "scenes/GameUILayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/SettingLayer.h"

namespace fl {
namespace {

// Ahead of the scene's own keyboard listeners, so the pause keys mean the same everywhere.
constexpr int kPauseKeyPriority = -20;

template <typename T>
T* childOf(Node* parent) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

GameScene* runningLevel() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return childOf<GameScene>(scene);
}

// The pause button of the level in play, or null when there is none or a result covers it.
MenuItem* pauseButton() {
    GameScene* level = runningLevel();
    GameUILayer* display = childOf<GameUILayer>(level);
    if (!display || !display->getPauseButton()) return nullptr;
    ResultLayer* result = childOf<ResultLayer>(level);
    if (result && result->getShown() != ResultLayer::Shown::Nothing) return nullptr;
    return display->getPauseButton();
}

// Through the item's menu, as a lifted finger would press it.
void press(MenuItem* item) {
    if (auto* menu = item ? dynamic_cast<Menu*>(item->getParent()) : nullptr) menu->activateWithKey(item);
}

}  // namespace

void installPauseKeys() {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode key) {
        if (key == KeyCode::Escape || key == KeyCode::P) togglePause();
    };
    Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(keys, kPauseKeyPriority);
}

void togglePause() {
    SettingLayer* dialog = SettingLayer::getInstance();
    if (dialog->isOpen()) {
        if (dialog->getParent() && dialog->getParent() == runningLevel()) press(dialog->getResumeButton());
        return;
    }
    press(pauseButton());
}

void pauseForBackground() {
    if (SettingLayer::getInstance()->isOpen()) return;
    press(pauseButton());
}

}  // namespace fl

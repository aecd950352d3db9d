#include "platform/desktop/PauseKeys.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "scenes/GameUILayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/SettingLayer.h"

namespace fl {
namespace {

// Ahead of the scene's own keyboard listeners, so the pause keys mean the same everywhere.
constexpr int kPauseKeyPriority = -20;

// The first T in the running scene's tree (a level's screens are children of its layer).
template <typename T>
T* findInScene(Node* node = nullptr) {
    if (!node) node = Director::getInstance()->getRunningScene();
    if (!node) return nullptr;
    for (Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* deeper = findInScene<T>(child)) return deeper;
    }
    return nullptr;
}

// The pause button of the level in play, or null when there is none or a result covers it.
MenuItem* pauseButton() {
    GameUILayer* display = findInScene<GameUILayer>();
    if (!display || !display->getPauseButton()) return nullptr;
    ResultLayer* result = findInScene<ResultLayer>();
    if (result && result->getShown() != ResultLayer::Shown::Nothing) return nullptr;
    return display->getPauseButton();
}

// Through the item's menu, as a lifted finger would press it.
void press(MenuItem* item) {
    if (auto* menu = item ? dynamic_cast<Menu*>(item->getParent()) : nullptr) menu->activateWithKey(item);
}

}  // namespace

void installPauseKeys() {
    auto* keys = KeyboardListener::create();
    keys->onKeyPressed = [](KeyCode key) {
        if (key == KeyCode::Escape || key == KeyCode::P) togglePause();
    };
    Director::getInstance()->getEventDispatcher()->addListenerWithFixedPriority(keys, kPauseKeyPriority);
}

void togglePause() {
    SettingLayer* dialog = SettingLayer::getInstance();
    if (dialog->isOpen()) {
        if (dialog->isRunning()) press(dialog->getResumeButton());
        return;
    }
    press(pauseButton());
}

bool pauseForBackground() {
    SettingLayer* dialog = SettingLayer::getInstance();
    if (dialog->isOpen()) return false;
    press(pauseButton());
    return dialog->isOpen();
}

}  // namespace fl

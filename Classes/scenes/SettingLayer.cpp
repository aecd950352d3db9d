/*
 * Runs the dialog that interrupts a level, in a pause and a settings form that differ only in
 * background picture and placing. Either event picks the panel, then a common step pauses the
 * director, dims the screen and adds the sound switches and buttons. Closing empties the layer but
 * does not restart the director, so each way out resumes it as well. A single instance is kept
 * across scenes and listens for events only while it is in one.
 */
#include "scenes/SettingLayer.h"

#include "GameEvents.h"
#include "VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ImageMenuItem.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "scenes/WelcomeScene.h"

namespace {

// Owns one reference, taken in getInstance and given back in destroyInstance, so the layer
// survives being removed from a scene.
SettingLayer* g_instance = nullptr;

fl::MenuItem* imageItem(const char* stem, fl::MenuItem::Callback callback = nullptr) {
    const std::string s = stem;
    return fl::ImageMenuItem::createWithSpriteFrameNames(s + "_normal.png", s + "_press.png", "",
                                                         std::move(callback));
}

}  // namespace

SettingLayer* SettingLayer::create() {
    return fl::createAutoreleased<SettingLayer>();
}

SettingLayer* SettingLayer::getInstance() {
    if (!g_instance) {
        // create() returns an autoreleased object, which would be freed with the pool without the
        // retain below. After destroyInstance the next call builds a new layer.
        g_instance = create();
        g_instance->retain();  // the run's one hold
    }
    return g_instance;
}

void SettingLayer::destroyInstance() {
    if (!g_instance) return;
    SettingLayer* old = g_instance;
    // Cleared before the teardown, so code reached from it cannot get hold of the layer that is
    // going away.
    g_instance = nullptr;
    old->removeAllChildren();
    old->removeFromParent();
    old->release();
}

SettingLayer::~SettingLayer() = default;

bool SettingLayer::init() {
    return fl::Layer::init();
}

void SettingLayer::onEnter() {
    fl::Layer::onEnter();
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    // The layer outlives the scenes it is added to, so it registers on each entry; without the
    // removal in onExit every new scene would add another pair of observers.
    center->addObserver(
        this, [this](fl::Ref* s) { showPause(s); }, GameEvents::kShowPause);
    center->addObserver(
        this, [this](fl::Ref* s) { showSetting(s); }, GameEvents::kShowSetting);
}

void SettingLayer::onExit() {
    fl::Layer::onExit();
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

void SettingLayer::showPause(fl::Ref*) {
    // A second request while the dialog is open would stack a second dimmer and panel.
    if (isOpen()) return;
    _panel = fl::Sprite::createWithSpriteFrameName("pause_bg.png");
    if (!_panel) _panel = fl::Sprite::create();  // the buttons still work over a missing picture
    // Hung by its top-right corner, 100 points left of and 60 below the screen's corner, so the
    // distance to that corner holds at any panel scale.
    _panel->setAnchorPoint(fl::Vec2(1, 1));
    _panel->setPosition(VisibleRect::rightTop() - fl::Vec2(100, 60));
    show();
}

void SettingLayer::showSetting(fl::Ref*) {
    if (isOpen()) return;
    _panel = fl::Sprite::createWithSpriteFrameName("setting_bg.png");
    if (!_panel) _panel = fl::Sprite::create();
    // Uses the same build step as the pause form, so opening the settings also pauses the game and
    // offers replay, resume and exit.
    show();
}

void SettingLayer::addBgColor() {
    fl::Director* director = fl::Director::getInstance();
    director->pause();
    const fl::Size win = director->getWinSize();
    fl::ColorLayer* dimmer = fl::ColorLayer::create(fl::Color4B(0, 0, 0, 128), win.width, win.height);
    auto* listener = fl::SingleTouchListener::create();
    listener->setSwallowTouches(true);
    // A touch that no button took closes the dialog. It is still claimed, so the same touch does
    // not also act on the game underneath.
    listener->onTouchBegan = [this](fl::Touch*) {
        _resume();
        return true;
    };
    director->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, dimmer);
    addChild(dimmer, 0, kDimmerTag);
}

// Needs `_panel` set by the caller. Adding it at z 1 puts it over the dimmer at z 0.
void SettingLayer::show() {
    addBgColor();
    const float scale = GameManager::getInstance()->getScaleFactor();
    addChild(_panel, 1);
    _panel->setScale(scale);
    if (fl::Sprite* hint = fl::Sprite::createWithSpriteFrameName("continue_string.png")) {
        hint->setScale(scale);
        hint->setAnchorPoint(fl::Vec2(0.5f, 0));
        hint->setPosition(VisibleRect::bottom() + fl::Vec2(0, 50));
        addChild(hint, 1, kHintTag);
    }

    // Builds a two-state switch with the "on" picture at index 0 and "off" at index 1; the
    // callbacks and the start-up state below rely on this order.
    auto toggle = [](const char* on, const char* off,
                     fl::MenuItem::Callback callback) -> fl::ToggleMenuItem* {
        fl::MenuItem* onItem = imageItem(on);
        fl::MenuItem* offItem = imageItem(off);
        std::vector<fl::MenuItem*> items;
        for (fl::MenuItem* item : {onItem, offItem}) {
            if (item) items.push_back(item);
        }
        // Without both pictures the switch could not show its state; it is left out.
        if (items.size() != 2) return nullptr;
        return fl::ToggleMenuItem::create(items, std::move(callback));
    };
    _effectToggle = toggle("sound_on", "sound_off", [](fl::MenuItem* item) {
        auto* t = static_cast<fl::ToggleMenuItem*>(item);
        // The switch has already turned when this runs, so index 0 means the player has just
        // chosen "on".
        GameConfig::getInstance()->setEffectEnable(t->getSelectedIndex() == 0);
    });
    _musicToggle = toggle("music_on", "music_off", [](fl::MenuItem* item) {
        auto* t = static_cast<fl::ToggleMenuItem*>(item);
        GameConfig::getInstance()->setSoundEnable(t->getSelectedIndex() == 0);
    });
    // The dialog is closed before the retry event goes out, so whatever handles it finds the layer
    // empty and the director running.
    _replayButton = imageItem("replay", [this](fl::MenuItem*) {
        fl::Director::getInstance()->resume();
        _close();
        fl::AudioEngine::getInstance()->stopBackgroundMusic();
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameRetry);
    });
    _resumeButton = imageItem("resume", [this](fl::MenuItem*) { _resume(); });
    _exitButton = imageItem("white_exit", [this](fl::MenuItem*) {
        _close();
        fl::AudioEngine::getInstance()->stopBackgroundMusic();
        fl::Director* director = fl::Director::getInstance();
        // Purged before the welcome scene is created, so nothing that scene loads is thrown away
        // again.
        director->purgeCachedData();
        if (WelcomeScene* welcome = WelcomeScene::create()) welcome->run();
        // Stands outside the condition, so the director runs again even when no welcome scene
        // could be created.
        director->resume();
    });

    struct Placed {
        fl::MenuItem* item;
        fl::Vec2 at;
    };
    // Measured from the panel's lower-left corner in its unscaled points: the switches in the
    // upper row, the buttons in the lower one.
    const Placed placed[] = {{_musicToggle, {280, 250}},
                             {_effectToggle, {100, 250}},
                             {_replayButton, {100, 100}},
                             {_resumeButton, {280, 100}},
                             {_exitButton, {460, 100}}};
    std::vector<fl::MenuItem*> items;
    for (const Placed& p : placed) {
        if (!p.item) continue;
        p.item->setPosition(p.at);
        items.push_back(p.item);
    }
    fl::Menu* menu = fl::Menu::createWithArray(items);
    menu->setPosition(fl::Vec2(0, 0));
    // The keys start on resume; Esc and P close the dialog through it (the desktop's pause keys).
    menu->setFocusable(true);
    // This is null when the resume picture is missing, as the other button pointers can be.
    menu->setInitialFocusItem(_resumeButton);
    _panel->addChild(menu, 0, kMenuTag);

    GameConfig* config = GameConfig::getInstance();
    // A new switch starts at index 0, "on", so only a disabled setting has to be carried over.
    if (_musicToggle && !config->getSoundEnable()) _musicToggle->setSelectedIndex(1);
    if (_effectToggle && !config->getEffectEnable()) _effectToggle->setSelectedIndex(1);
}

void SettingLayer::_resume() {
    fl::Director::getInstance()->resume();
    _close();
}

// Leaves the director paused; the caller must resume it.
void SettingLayer::_close() {
    for (fl::Node* child : getChildren()) {
        // Closing is started from a button's or the dimmer's own callback, so the removed nodes
        // must outlive that call.
        child->retain();
        child->autorelease();
    }
    removeAllChildren();
    // The removed nodes are freed later, so every pointer to them is reset here.
    _panel = nullptr;
    _musicToggle = _effectToggle = nullptr;
    _replayButton = _resumeButton = _exitButton = nullptr;
}

/*
 * Runs the front end from the title screen on: it stacks an animated backdrop, slides in the
 * decorations and the play button, and changes screens by hiding one and showing the next. init()
 * preloads sounds and queues atlases; whatever needs their frames waits for onTexturesLoaded().
 * Pressing play raises the input shield, plays a burst and lets hideElement() drop the title's
 * elements before _showRoles() takes over. From then on _navStack holds the path of screens, which
 * _back() unwinds. A bottom bar button counts as shown only at the height _menuItemY, which
 * _keyBack() tests.
 */
#include "scenes/WelcomeScene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "GameEvents.h"
#include "Util.h"
#include "components/PerfectMenu.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ImageMenuItem.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/GameConfig.h"
#include "scenes/WelcomeSceneParts.h"

namespace {

constexpr const char* kMainMusic = "music/bg/music_main_bg.mp3";
constexpr const char* kClickEffect = "music/soundEffect/ui_click.mp3";
constexpr const char* kLocale = "zh_cn";

using welcome::frameSprite;

// The target is in the coordinates of the background node, which itself sits 50 lower: the title's
// y of 500 ends up at 450 in the design frame.
struct Decoration {
    const char* frame;
    fl::Vec2 target;
    float scale;
    int layerTag;
};

// The title screen's decorations, in the order they are drawn out.
const Decoration kDecorations[] = {
    {"lajitong.png", {350, 180}, 1.0f, WelcomeScene::kNearLayerTag},
    {"munaiyi.png", {350, 400}, 0.6f, WelcomeScene::kMidLayerTag},
    {"pinglianren.png", {880, 290}, 0.6f, WelcomeScene::kMidLayerTag},
    {"pig.png", {700, 450}, 0.6f, WelcomeScene::kMidLayerTag},
    {"bianfu.png", {670, 550}, 0.6f, WelcomeScene::kFarLayerTag},
    {"zhizhu.png", {700, 300}, 0.9f, WelcomeScene::kNearLayerTag},
    {"deng.png", {200, 460}, 1.0f, WelcomeScene::kMidLayerTag},
    {"title.png", {500, 500}, 0.8f, WelcomeScene::kTopLayerTag},
};

}  // namespace

WelcomeScene* WelcomeScene::create() {
    return fl::createAutoreleased<WelcomeScene>();
}

WelcomeScene::~WelcomeScene() {
    // The extra reference exists only while _changeRoleHeld is set. Releasing without that test
    // would give up a reference this scene does not own.
    if (_changeRoleHeld && _changeRoleItem) _changeRoleItem->release();
}

bool WelcomeScene::init() {
    if (!BaseLayer::init()) return false;
    fl::AudioEngine* audio = fl::AudioEngine::getInstance();
    audio->stopAllEffects();
    audio->preloadBackgroundMusic(kMainMusic);
    for (const char* effect :
         {kClickEffect, "music/soundEffect/ui_item_in.mp3", "music/soundEffect/ui_item_out.mp3"})
        audio->preloadEffect(effect);
    // The whole design frame fits the window, so no button is ever cut off
    // (a wide window scaled to its width would push the lowest ones out of
    // sight); the backdrop stretches to fill what the frame leaves.
    _scaleFactor = std::min(_winSize.width / 960.0f, _winSize.height / 640.0f);
    fl::TextureCache::getInstance()->setPvrImagesHavePremultipliedAlpha(true);

    _textureList = {"textures/bg-hd", "textures/opening-hd"};
    fl::logDebug("%s", kLocale);
    // Gives four paths, from "textures/zh_cn/locale_1-hd" to "textures/zh_cn/locale_4-hd".
    for (int i = 1; i <= 4; ++i)
        _textureList.push_back(std::string("textures/") + kLocale + "/locale_" + std::to_string(i) + "-hd");
    for (const char* atlas : {"textures/selectstage-hd", "textures/button-hd", "textures/medium2-hd",
                              "textures/medium-hd", "textures/other-hd"})
        _textureList.push_back(atlas);
    _gameConfig = GameConfig::getInstance();
    return true;
}

// Both handlers are registered under this scene as their owner, anew on each entry, so onExit()
// has to remove them or a second entry would react twice to one event.
void WelcomeScene::onEnter() {
    BaseLayer::onEnter();
    fl::NotificationCenter* nc = fl::NotificationCenter::getInstance();
    nc->addObserver(
        this, [this](fl::Ref* sender) { _updateCoinInfo(sender); }, GameEvents::kUpdatePlayerCoin);
    nc->addObserver(
        this, [this](fl::Ref* sender) { _buyCoin(sender); }, GameEvents::kBuyCoinSuccess);
}

void WelcomeScene::onExit() {
    // Dispatching is the whole program's: a scene that leaves mid-change must
    // not take every later touch with it.
    if (_shieldOn) _setShieldEnabled(false);
    BaseLayer::onExit();
    // The handlers hold a bare pointer to the scene; left registered, they could be called after
    // it is gone.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

// The order matters: _initBackground() makes the depth layers and fills them with the title
// screen, all from atlas frames that are not there before loading ends. _initMenu() then sets
// _menuItemY, which showing or hiding a bar button depends on.
void WelcomeScene::onTexturesLoaded() {
    BaseLayer::onTexturesLoaded();
    _initBackground();
    _initMenu();
    Util::playSound(kMainMusic, true);
    Util::showSpotAds();
}

// --- backdrop ---------------------------------------------------------------------

void WelcomeScene::_initBackground() {
    // The window in design points: the frame plus the margins the fit leaves.
    float wide = _scaleFactor > 0 ? _winSize.width / _scaleFactor : 960;
    // A scale factor of zero, from a window without size, falls back to the design size instead of
    // dividing by zero.
    float tall = _scaleFactor > 0 ? _winSize.height / _scaleFactor : 640;
    // In a 1280 by 640 window the scale is 1, so wide is 1280, the side margin 160, the top margin
    // 0 and stretch 1280 / 960 = 1.33. At most one of the two margins is above zero, as the
    // tighter direction sets the scale.
    float sideMargin = std::max(0.0f, (wide - 960) / 2), topMargin = std::max(0.0f, (tall - 640) / 2);
    float stretch = (960 + 2 * sideMargin) / 960;

    fl::Sprite* sky = frameSprite("bg.png");
    if (sky) {
        sky->setPosition(fl::Vec2(480, 320));
        // The larger of the two ratios goes to both axes, so the sky covers the margins and keeps
        // its proportions. The hills and the cloud are stretched in width only.
        sky->setScale(std::max(stretch, (640 + 2 * topMargin) / 640));
    }
    fl::Sprite* hills0 = frameSprite("bg0.png");
    fl::Sprite* hills1 = frameSprite("bg1.png");
    for (fl::Sprite* hills : {hills0, hills1}) {
        if (!hills) continue;
        hills->setAnchorPoint(fl::Vec2(0, 0));
        hills->setPosition(fl::Vec2(-sideMargin, 0));
        hills->setScaleX(stretch);
    }
    fl::Sprite* hills2 = frameSprite("bg2.png");
    if (hills2) {
        // Anchored at the bottom right and placed at the right margin's outer edge, so the stretch
        // grows leftwards; the other two hills grow rightwards from the left one.
        hills2->setAnchorPoint(fl::Vec2(1, 0));
        hills2->setPosition(fl::Vec2(960 + sideMargin, 0));
        hills2->setScaleX(stretch);
    }
    fl::Sprite* cloud = frameSprite("cloud.png");
    if (cloud) {
        cloud->setAnchorPoint(fl::Vec2(0.5f, 1));
        // Hung by its top edge from the top of the window: at 960 by 800 the scale is 1, the top
        // margin 80 and the cloud's y 720.
        cloud->setPosition(fl::Vec2(480, 640 + topMargin));
        cloud->setScaleX(stretch);
        cloud->setBlendFunc(fl::BlendFunc::brighten());
    }
    fl::Sprite* sun = fl::Sprite::create("images/sun-hd.png");
    if (sun) {
        sun->setPosition(fl::Vec2(300, 580));
        sun->setScale(0.7f);
        // The turn is relative, so each repeat goes on from the last angle and the sun never snaps
        // back.
        sun->runAction(fl::RepeatForever::create(fl::RotateBy::create(0.5f, 5)));
    } else {
        fl::logWarn("welcome: images/sun-hd.png not found");
    }

    fl::Node* background = fl::Node::create();
    background->setTag(kBackgroundTag);
    // Lowers all the layers and hills together. The hills' bottom edge starts at -50, and their
    // bob of 10 lifts it only to -40, so it stays below the design frame.
    background->setPosition(fl::Vec2(0, -50));
    // Layers and hills are added in turn, and the order of adding is the order of drawing: hills0
    // covers the far layer but lies behind the middle one. The tags let hideElement() find the
    // layers again.
    auto depthLayer = [background](int tag) {
        fl::Node* layer = fl::Node::create();
        background->addChild(layer, 0, tag);
        return layer;
    };
    _farLayer = depthLayer(kFarLayerTag);
    if (hills0) background->addChild(hills0);
    _midLayer = depthLayer(kMidLayerTag);
    if (hills1) background->addChild(hills1);
    _nearLayer = depthLayer(kNearLayerTag);
    if (hills2) background->addChild(hills2);
    _topLayer = depthLayer(kTopLayerTag);

    // Four moves make a cycle, 12 s here and 20 s for hills1, each plus its own pause, so the two
    // drift against each other. The front hills stand still.
    if (hills0) hills0->runAction(getFloatAction(3));
    if (hills1) hills1->runAction(getFloatAction(5));

    // Listed from back to front: the cloud is added last and brightens what lies under it. The
    // casts give the list one element type, and pictures that were not found are skipped.
    for (fl::Node* n : {static_cast<fl::Node*>(sky), static_cast<fl::Node*>(sun), background,
                        static_cast<fl::Node*>(cloud)}) {
        if (n) _centerLayer->addChild(n);
    }
    _showWelcome();
}

fl::RepeatForever* WelcomeScene::getFloatAction(float duration) {
    float pause = static_cast<float>(lrand48() % 10) / 10.0f;
    fl::MoveBy* up = fl::MoveBy::create(duration, fl::Vec2(0, 10));
    fl::MoveBy* again = fl::MoveBy::create(duration, fl::Vec2(0, 10));
    // The pause is inside the repeated sequence, so it comes back in each cycle: a duration of 5
    // with a drawn pause of 0.7 gives 20.7 s. Each move is followed by its reverse, so the node
    // ends a cycle where it began and does not creep upwards.
    return fl::RepeatForever::create(
        fl::Sequence::create({fl::DelayTime::create(pause), up, up->reverse(), again, again->reverse()}));
}

// --- bottom bar ---------------------------------------------------------------------

void WelcomeScene::_initMenu() {
    _backItem = fl::ImageMenuItem::createWithSpriteFrameNames(
        "back_normal.png", "back_press.png", "back_disable.png", [this](fl::MenuItem* item) { _back(item); });
    if (_backItem) {
        _backItem->setAnchorPoint(fl::Vec2(0.5f, 0));
        // The button starts at -105, 120 under its resting height of 15, and stays there until
        // _showTargetMenuItem() lifts it.
        _backItem->setPosition(fl::Vec2(60, 15 - 120));
        _backItem->setScale(0.6f);
    }
    _storeItem = fl::ImageMenuItem::createWithSpriteFrameNames(
        "store_btn_normal.png", "store_btn_press.png", [this](fl::MenuItem* item) { _showStore(item); });
    if (_storeItem) {
        _storeItem->setAnchorPoint(fl::Vec2(0.5f, 0));
        _storeItem->setPosition(fl::Vec2(760, 15 - 120));
        _storeItem->setScale(0.6f);
    }
    fl::Menu* bar = fl::Menu::createWithArray({_backItem, _storeItem});
    bar->setAnchorPoint(fl::Vec2(0, 0));
    // Under the design frame, which the fit may leave margins beside.
    bar->setPosition(fl::Vec2(std::max(0.0f, (_winSize.width - 960 * _scaleFactor) / 2), 0));
    // The bar hangs on the scene itself and not on _centerLayer, so it is scaled here: in a 1920
    // by 1280 window the factor is 2 and a button resting at 15 stands 30 above the bottom.
    bar->setScale(_scaleFactor);
    _joinFocus(bar);
    bar->setBackCallback([this] { _keyBack(); });
    addChild(bar, 0, kBottomMenuTag);
    // The height of a shown button, 15. Hiding goes 120 below it, back to -105, and _keyBack()
    // compares with it, so the three must change together.
    _menuItemY = (15 - 120) + 120;
}

// Moves to a fixed height and not by a distance, so calling it for a button already up leaves it
// in place. A button that could not be made is ignored.
void WelcomeScene::_showTargetMenuItem(fl::MenuItem* item) {
    if (!item) return;
    item->runAction(fl::EaseAction::create(
        fl::MoveTo::create(0.5f, fl::Vec2(item->getPositionX(), _menuItemY)), fl::EaseType::BackOut));
}

void WelcomeScene::_hideTargetMenuItem(fl::MenuItem* item) {
    if (!item) return;
    item->runAction(fl::EaseAction::create(
        fl::MoveTo::create(0.5f, fl::Vec2(item->getPositionX(), _menuItemY - 120)), fl::EaseType::BackIn));
}

// --- title screen -----------------------------------------------------------------------

void WelcomeScene::_showWelcome() {
    for (const Decoration& d : kDecorations) {
        // Any tag other than the far, middle and near ones falls to the top layer.
        fl::Node* layer = d.layerTag == kFarLayerTag    ? _farLayer
                          : d.layerTag == kMidLayerTag  ? _midLayer
                          : d.layerTag == kNearLayerTag ? _nearLayer
                                                        : _topLayer;
        fl::Sprite* s = frameSprite(d.frame);
        if (!s) continue;
        s->setScale(d.scale);
        // Starts 600 under its target: the title begins at -100 and rises to 500.
        s->setPosition(d.target - fl::Vec2(0, 600));
        layer->addChild(s);
        // A pause of 0 to 0.4 s before a rise of 0.5 s spreads the arrivals between 0.5 and 0.9 s.
        float pause = static_cast<float>(lrand48() % 5) / 10.0f;
        // The bob is made now but first runs after the rise, so the callback holds a reference
        // that keeps it alive until then. Starting it earlier would have two moves pulling at one
        // sprite.
        fl::RefPtr<fl::RepeatForever> floating(getFloatAction(5));
        s->runAction(fl::Sequence::create(
            {fl::DelayTime::create(pause),
             fl::EaseAction::create(fl::MoveTo::create(0.5f, d.target), fl::EaseType::BackOut),
             fl::CallFunc::create([floating](fl::Node* n) { n->runAction(floating.get()); })}));
    }

    fl::ImageMenuItem* play = fl::ImageMenuItem::createWithSpriteFrameNames(
        "play_btn_normal.png", "play_btn_press.png", [this](fl::MenuItem* item) { _playPressed(item); });
    if (!play) {
        fl::logWarn("welcome: no play button");
        return;
    }
    play->setScale(0.7f);
    play->setPosition(fl::Vec2(480, 320));
    PerfectMenu* menu = PerfectMenu::createWithItem(play);
    menu->setPosition(fl::Vec2(0, 0));
    _joinFocus(menu);
    // Added after the title, which makes this menu the top layer's last element, the one whose
    // removal runs hideElement()'s callback. Anything added to this layer later would take over
    // that role.
    _topLayer->addChild(menu);
}

void WelcomeScene::_playPressed(fl::MenuItem* item) {
    // Up before the burst starts, so a second press cannot start the change again. It is still up
    // when _showRoles() is called.
    _setShieldEnabled(true);
    Util::playEffect(kClickEffect, false);

    fl::Animation* burst = fl::Animation::create();
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    for (int i = 1; i <= 4; ++i) {
        std::string name = "explode" + std::to_string(i) + ".png";
        if (fl::SpriteFrame* frame = frames->getSpriteFrameByName(name)) {
            burst->addSpriteFrame(frame);
        } else {
            fl::logWarn("welcome: frame %s not found", name.c_str());
        }
    }
    // Four frames at 0.05 s make a burst of 0.2 s; each frame not found shortens it by 0.05 s.
    burst->setDelayPerUnit(0.05f);

    auto* button = dynamic_cast<fl::SpriteMenuItem*>(item);
    // The frames are played on the button's picture, as the button itself is only its container;
    // an item of another kind is used directly.
    fl::Node* image = button ? button->getNormalImage() : item;
    image->runAction(fl::Sequence::create(
        {fl::Animate::create(burst), fl::CallFunc::create([this](fl::Node* n) {
             // The picture is hidden once the burst is over, so the button falls unseen with the
             // rest. The drop takes 0.5 s, which puts the roles screen about 0.7 s after the
             // press.
             n->setVisible(false);
             hideElement(
                 fl::EaseAction::create(fl::MoveBy::create(0.5f, fl::Vec2(0, -600)), fl::EaseType::BackIn),
                 [this] { _showRoles(); });
         })}));
}

// --- shared operations -----------------------------------------------------------------------

void WelcomeScene::hideElement(fl::FiniteTimeAction* action, std::function<void()> callback) {
    fl::Node* background = _centerLayer ? _centerLayer->getChildByTag(kBackgroundTag) : nullptr;
    // With no backdrop or no action, nothing is removed and the callback does not run, so a caller
    // must not count on it in that case.
    if (!background || !action) return;

    // Each removal and the callback after it are one step: a node removed with
    // clean-up runs nothing of its own afterwards, and the step itself dies
    // with it, so the callback is copied out first.
    for (int tag : {kFarLayerTag, kMidLayerTag, kNearLayerTag, kTopLayerTag}) {
        fl::Node* layer = background->getChildByTag(tag);
        if (!layer) continue;
        std::vector<fl::Node*> elements =
            layer->getChildren();  // removals come later, but never walk a live list
        for (size_t e = 0; e < elements.size(); ++e) {
            fl::Node* element = elements[e];
            // On the title screen the top layer holds the title and the play menu: index 1 of 2 is
            // the menu, so it alone carries the callback. The copies all last equally long, so the
            // other elements finish at about the same moment.
            bool lastOfTop = tag == kTopLayerTag && e + 1 == elements.size();
            std::function<void()> then = lastOfTop ? callback : std::function<void()>();
            auto* menu = dynamic_cast<fl::Menu*>(element);
            std::vector<fl::Node*> items = menu ? menu->getChildren() : std::vector<fl::Node*>();
            // A menu without items leaves like any other element, so it cannot stay behind
            // (or, last in the top layer, hold the callback back for good).
            if (!menu || items.empty()) {
                // Each node gets its own copy, because a running action keeps the state of a
                // single target.
                element->runAction(
                    fl::Sequence::create({action->clone(), fl::CallFunc::create([then](fl::Node* n) {
                                              std::function<void()> next = then;
                                              n->removeFromParent();
                                              if (next) next();
                                          })}));
                continue;
            }
            // Every item moves; the last one to finish takes the menu away, so
            // the removal's clean-up cannot cut the other items' steps short.
            for (size_t i = 0; i < items.size(); ++i) {
                if (i + 1 < items.size()) {
                    items[i]->runAction(action->clone());
                    continue;
                }
                items[i]->runAction(
                    fl::Sequence::create({action->clone(), fl::CallFunc::create([then](fl::Node* n) {
                                              std::function<void()> next = then;
                                              // The item's parent is the menu, and removing it
                                              // takes all items along. If the item has no parent
                                              // any more, the callback still runs and the screen
                                              // change goes on.
                                              if (fl::Node* owner = n->getParent()) owner->removeFromParent();
                                              if (next) next();
                                          })}));
            }
        }
    }
}

// The wait is an action of the scene, so it ends with the scene: if that is removed with clean-up
// first, the callback does not run.
void WelcomeScene::_delayCall(float delay, std::function<void()> callback) {
    runAction(
        fl::Sequence::create({fl::DelayTime::create(delay), fl::CallFunc::create(std::move(callback))}));
}

void WelcomeScene::_setShieldEnabled(bool on) {
    fl::logDebug("%s", on ? "true" : "false");
    // Remembers that this scene switched dispatching off, so onExit() turns it on again only then.
    // It is a flag and not a count: one call with false undoes any number with true.
    _shieldOn = on;
    fl::EventDispatcher* events = fl::Director::getInstance()->getEventDispatcher();
    // Other fingers still down would lift unheard and leave their buttons held
    // for good: they are cancelled before the shield goes up.
    if (on) events->cancelAllTouches();
    events->setEnabled(!on);
}

// --- navigation -----------------------------------------------------------------------

void WelcomeScene::_setNavStatus(NavStatus status) {
    // Pushes even when the same status is already last; _back() relies on this when it shows a
    // screen again and then drops the older entry.
    _navStack.push_back(status);
    _navStatus = status;
}

// Only the hide operation that is chosen gets the callback; with an empty stack it is dropped.
// _navStatus keeps the old value until the next screen is pushed.
void WelcomeScene::_hideCurrentStatus(std::function<void()> callback) {
    if (_navStack.empty()) return;
    switch (_navStack.back()) {
        case NavStatus::Roles:
            _hideRoles(0.5f, std::move(callback));
            break;
        case NavStatus::GameMode:
            _hideGameMode(0.5f, std::move(callback));
            break;
        case NavStatus::LevelSelect:
            _hideLevelSelect(0.5f, std::move(callback));
            break;
        case NavStatus::Stages:
            _hideStages(0.5f, std::move(callback));
            break;
        case NavStatus::Store:
            _hideStore(0.3f, std::move(callback));
            break;
        case NavStatus::Welcome:
            break;  // nothing to hide; the callback is dropped
    }
    // The entry goes as soon as the hide operation returns, whether or not its screen has gone
    // yet. The callback must therefore not push a status before that return, or this would remove
    // the new entry instead.
    _navStack.pop_back();
}

void WelcomeScene::_back(fl::Ref*) {
    // With one entry there is no screen to return to: hiding the one on show
    // would leave the player nothing to press.
    if (_navStack.size() < 2) return;
    // No callback is passed, so the previous screen is shown right away and does not wait for this
    // one to leave.
    _hideCurrentStatus(nullptr);
    // From Roles, GameMode the hide leaves Roles, so previousAt is 0 and before is 1. _showRoles()
    // pushes a second Roles, the size becomes 2, and erasing index 0 leaves a single Roles.
    size_t previousAt = _navStack.size() - 1;
    size_t before = _navStack.size();
    switch (_navStack.back()) {
        case NavStatus::Roles:
            _showRoles();
            // Once the button sinks, _keyBack() refuses it as well, since it is no longer at its
            // resting height.
            _hideTargetMenuItem(_backItem);
            break;
        case NavStatus::GameMode:
            _showGameMode();
            // On this screen the back key goes to the change-role button instead.
            _hideTargetMenuItem(_backItem);
            break;
        case NavStatus::LevelSelect:
            _showLevelSelect();
            _showTargetMenuItem(_storeItem);
            break;
        case NavStatus::Stages:
            _showStages();
            _showTargetMenuItem(_storeItem);
            break;
        case NavStatus::Store:
            // No button was pressed to get here, so there is no sender to pass.
            _showStore(nullptr);
            break;
        case NavStatus::Welcome:
            break;
    }
    // The shown screen pushed its status anew: drop the entry it was shown from.
    if (_navStack.size() > before)
        _navStack.erase(_navStack.begin() + static_cast<std::ptrdiff_t>(previousAt));
}

// --- keys and controller ----------------------------------------------------------------

void WelcomeScene::_joinFocus(fl::Menu* menu) {
    // The scene is the common scope of the menus that pass through here, so the bottom bar and the
    // play menu belong to one group for keys and controller.
    if (!menu) return;
    menu->setFocusable(true);
    menu->setFocusScope(this);
}

void WelcomeScene::_keyBack() {
    auto* bar = dynamic_cast<fl::Menu*>(getChildByTag(kBottomMenuTag));
    if (!bar) return;
    // Only a button the player can see is pressed, exactly as a finger would press it.
    fl::MenuItem* target = _navStatus == NavStatus::GameMode ? _changeRoleItem : _backItem;
    // The change-role button can exist while it still waits outside the bar; until it has joined,
    // the key does nothing.
    if (!target || target->getParent() != bar) return;
    // With the resting height at 15, only a button between 14.5 and 15.5 is accepted. The half
    // point allows for rounding at the end of the move; a hidden button at -105 is turned down.
    if (std::fabs(target->getPositionY() - _menuItemY) > 0.5f) return;
    bar->activateWithKey(target);
}

// The welcome scene's choice screens: roles, game mode, stages and levels.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Util.h"
#include "components/PerfectMenu.h"
#include "engine/actions/Animate.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "scenes/GameScene.h"
#include "scenes/WelcomeScene.h"
#include "scenes/WelcomeSceneParts.h"

namespace {

// Played as a screen leaves, by _hideRoles for the roles and by _shrinkAway for the screens that
// shrink.
constexpr const char* kItemOutEffect = "music/soundEffect/ui_item_out.mp3";

// A role's index here is what its button hands to rolePressed. The string is part of the button's
// picture names and also the value given to setSelectRoleName. A new role needs a higher
// kRoleCount and its own step in kRoleStepY.
const char* const kRoles[] = {"vampire", "zombie", "smurf", "viking"};
constexpr int kRoleCount = 4;
// Added up from the first button's height of 320, the steps put the four buttons at y 320, 250,
// 380 and 300.
const float kRoleStepY[kRoleCount] = {0, -70, 130, -80};  // each role's rise from the one before

// One row for each stage button. The scene name goes to the game configuration and into the stored
// level key, while key names the flag that tells whether the stage is open. _selectedStage keeps
// the row's index.
struct Stage {
    const char* scene;
    const char* picture;  // the images are picture + "normal.png" / "press.png" / "disable.png"
    fl::Vec2 position;
    const char* key;
    bool near;  // _nearLayer, else _midLayer
};
const Stage kStages[] = {
    {"cl", "clstory", {300, 10}, "key_cl", true},
    {"md", "mdstory", {550, 100}, "key_md", true},
    {"bc", "bcstory", {800, 100}, "key_bc", true},
    {"cl_battle", "clbattle", {700, 230}, "key_cl_battle", false},
    {"md_battle", "mdbattle", {450, 250}, "key_md_battle", false},
    {"bc_battle", "bcbattle", {200, 260}, "key_bc_battle", false},
};
// Must equal the number of rows in kStages, because sceneOfStage and _showStages use it as the
// bound of that table.
constexpr int kStageCount = 6;

// Indexed by level number less one. Story scenes use all twelve points and battle scenes the first
// eight, so neither count may grow past this table.
const fl::Vec2 kLevelPositions[] = {{350, 70},  {510, 140}, {670, 180}, {830, 250}, {640, 300}, {440, 330},
                                    {270, 340}, {100, 330}, {400, 450}, {560, 460}, {720, 450}, {870, 430}};
constexpr int kStoryLevels = 12, kBattleLevels = 8, kTopRating = 3;

fl::ActionInterval* backInOut(fl::ActionInterval* action) {
    return fl::EaseAction::create(action, fl::EaseType::BackInOut);
}

// The stage's scene name; any index out of the table selects "bc".
std::string sceneOfStage(int index) {
    return index >= 0 && index < kStageCount ? kStages[index].scene : "bc";
}

// The number that a scene's level numbers are added to for their rating keys. The prefix gives the
// hundreds and "battle" the thousands: "cl" gives 1100, "md_battle" 2200 and "bc" 1300. A name
// with neither the md nor the bc prefix counts as 100.
int mapBase(const std::string& scene) {
    int base = scene.rfind("md", 0) == 0 ? 200 : scene.rfind("bc", 0) == 0 ? 300 : 100;
    return (scene.find("battle") != std::string::npos ? 2000 : 1000) + base;
}

}  // namespace

// --- roles ---------------------------------------------------------------------------

void WelcomeScene::_showRoles() {
    _setNavStatus(NavStatus::Roles);
    fl::logDebug("%s", "invoke show roles");
    _setShieldEnabled(true);

    std::vector<fl::MenuItem*> buttons;
    fl::Vec2 at(160, 320);
    float step = 0;
    for (int k = 0; k < kRoleCount; ++k) {
        std::string role = kRoles[k];
        fl::SpriteMenuItem* b = welcome::button(
            "selectrole_" + role + "_normal.png", "selectrole_" + role + "_press.png", "",
            [this, k](fl::MenuItem* item) { rolePressed(k, item); }, fl::Size(200, 300));
        b->setScale(0.8f);
        // The spacing is the first button's width at its drawn scale plus a gap of 20. With the
        // fallback panel, 200 wide, that is 200 * 0.8 + 20 = 180, and the buttons stand at x 160,
        // 340, 520 and 700.
        if (k == 0) step = b->getContentSize().width * 0.8f + 20;
        if (k > 0) at = at + fl::Vec2(step, kRoleStepY[k]);
        b->setPosition(fl::Vec2(at.x, 1000));
        // Made now but started when the button has landed, so the callback has to hold a reference
        // to it until then. Started earlier, it would move the button at the same time as MoveTo.
        fl::RefPtr<fl::RepeatForever> floating(getFloatAction(3));
        b->runAction(fl::Sequence::create(
            {fl::DelayTime::create(0.15f * static_cast<float>(k)), backInOut(fl::MoveTo::create(0.4f, at)),
             fl::CallFunc::create([floating](fl::Node* n) { n->runAction(floating.get()); })}));
        buttons.push_back(b);
    }
    PerfectMenu* menu = PerfectMenu::createWithArray(buttons);
    menu->setPosition(fl::Vec2(0, 0));
    _joinFocus(menu);
    menu->setInitialFocusItem(buttons.front());
    _centerLayer->addChild(menu, 0, kMenuTag);

    // The last button sets off at 0.45 s and lands at 0.85 s. The wait of 0.4 + 0.15 * 4 = 1.0 s
    // keeps the shield up until all four are in place.
    _delayCall(0.4f + 0.15f * kRoleCount, [this] {
        _setShieldEnabled(false);
        _showTargetMenuItem(_storeItem);
    });
}

// Saves the role, draws the other buttons into the pressed one, sends that one upwards and then
// opens the game mode. An index outside the table or a null item is ignored. The shield raised
// here stays up during the exit, and _showGameMode lowers it once its own buttons have grown.
void WelcomeScene::rolePressed(int index, fl::MenuItem* item) {
    if (index < 0 || index >= kRoleCount || !item) return;
    _setShieldEnabled(true);
    _gameConfig->setSelectRoleName(kRoles[index]);
    item->selected();

    fl::Node* menu = item->getParent();
    // A copy of the child list, so the loop does not depend on the menu's own list while the
    // children get actions that will remove them.
    std::vector<fl::Node*> others = menu->getChildren();
    for (fl::Node* other : others) {
        if (other == item) continue;
        // Ends the floating action, which would otherwise work against the move towards the
        // pressed button.
        other->stopAllActions();
        other->runAction(fl::Sequence::create(
            {fl::Spawn::create({fl::MoveTo::create(0.2f, item->getPosition()), fl::FadeOut::create(0.2f)}),
             fl::RemoveSelf::create()}));
    }
    // A quarter turn and back about the vertical axis, then up and away.
    item->runAction(fl::Sequence::create(
        {fl::DelayTime::create(0.15f), fl::CameraOrbit::create(0.6f, 0.5f, 0, 0, 360, 0, 0)}));
    // Runs beside the turn and not after it: 1.05 s of waiting and 0.2 s of rising, so the game
    // mode opens 1.25 s after the press.
    item->runAction(
        fl::Sequence::create({fl::DelayTime::create(0.15f + 0.9f), fl::MoveBy::create(0.2f, fl::Vec2(0, 500)),
                              fl::CallFunc::create([this](fl::Node* n) {
                                  fl::RefPtr<WelcomeScene> keep(this);
                                  // The button's parent is the whole role menu, so the pressed
                                  // button goes with it. The others have faded and removed
                                  // themselves after 0.2 s.
                                  if (fl::Node* owner = n->getParent()) owner->removeFromParent();
                                  _showGameMode();
                              })}));
}

// The buttons leave 0.2 s apart and take 0.3 s each. With four, the last sets off at 0.8 s and the
// menu removes itself at 1.1 s. The callback comes at 0.8 s, while that last button is still
// rising. The duration argument is ignored, and without a menu n stays 0, so the callback gets no
// delay.
void WelcomeScene::_hideRoles(float, std::function<void()> callback) {
    Util::playEffect(kItemOutEffect, false);
    auto* menu = dynamic_cast<fl::Menu*>(_centerLayer->getChildByTag(kMenuTag));
    size_t n = 0;
    if (menu) {
        menu->setEnabled(false);
        std::vector<fl::Node*> items = menu->getChildren();
        n = items.size();
        for (size_t k = 1; k <= n; ++k) {
            fl::Node* item = items[k - 1];
            item->runAction(
                fl::Sequence::create({fl::DelayTime::create(0.2f * static_cast<float>(k)),
                                      fl::MoveTo::create(0.3f, fl::Vec2(item->getPositionX(), 1000))}));
        }
        menu->runAction(fl::Sequence::create(
            {fl::DelayTime::create(0.2f * static_cast<float>(n) + 0.3f), fl::RemoveSelf::create()}));
    }
    if (callback) _delayCall(0.2f * static_cast<float>(n), std::move(callback));
}

// --- game mode -----------------------------------------------------------------------

void WelcomeScene::_showGameMode() {
    _setNavStatus(NavStatus::GameMode);

    struct Mode {
        const char* normal;
        const char* pressed;
        const char* disabled;
        fl::Vec2 anchor, position;
        fl::Node* layer;
        bool story;
    };
    // The anchors make story grow from its lower right corner and battle from its lower left one,
    // so the positions are those corners and not the centres.
    const Mode modes[] = {
        {"story_normal.png", "story_press.png", "story_press.png", {1, 0}, {950, 185}, _nearLayer, true},
        {"battle_normal.png", "battle_press.png", "battle_disable.png", {0, 0}, {30, 330}, _midLayer, false},
    };
    for (const Mode& m : modes) {
        fl::SpriteMenuItem* b = welcome::button(
            m.normal, m.pressed, m.disabled,
            m.story ? fl::MenuItem::Callback([this](fl::MenuItem* item) { _storyPressed(item); }) : nullptr,
            fl::Size(300, 200));
        b->setAnchorPoint(m.anchor);
        b->setPosition(m.position);
        b->setScale(0);
        b->setTag(kMenuTag);
        if (!m.story) b->setEnabled(false);  // shows its disabled picture from the start
        PerfectMenu* menu = PerfectMenu::createWithItem(b);
        menu->setPosition(fl::Vec2(0, 0));
        // The menu is off while its button grows; the callback at the end of the 0.5 s growth
        // turns it on.
        menu->setEnabled(false);
        _joinFocus(menu);
        bool story = m.story;
        b->runAction(fl::Sequence::create(
            {backInOut(fl::ScaleTo::create(0.5f, 0.85f)), fl::CallFunc::create([story](fl::Node* n) {
                 // The battle mode is on show only: its button never takes a press.
                 if (auto* owner = dynamic_cast<fl::Menu*>(n->getParent())) owner->setEnabled(true);
                 if (!story) static_cast<fl::MenuItem*>(n)->setEnabled(false);
             })}));
        m.layer->addChild(menu, 0, kMenuTag);
    }
    _delayCall(0.5f, [this] { _setShieldEnabled(false); });

    // A change-role button left from an earlier visit waits below the screen: it goes now.
    if (_changeRoleItem && !_changeRoleHeld && _changeRoleItem->getParent())
        _changeRoleItem->removeFromParent();
    // _changeRoleHeld means the scene owns a reference to a button that has not joined the bottom
    // menu yet. It is given back before the pointer is cleared, or the button would leak.
    if (_changeRoleHeld && _changeRoleItem) _changeRoleItem->release();
    _changeRoleItem = nullptr;
    _changeRoleHeld = false;

    std::string role = _gameConfig->getSelectRoleName();
    fl::SpriteMenuItem* change = welcome::button(
        "mainmenu_role_" + role + "_normal.png", "mainmenu_role_" + role + "_press.png", "",
        [this](fl::MenuItem* item) { _changeRolePressed(item); }, fl::Size(160, 160));
    change->setAnchorPoint(fl::Vec2(0.5f, 0.3f));
    // At y -140 the button waits below the bottom edge until the delayed step passes it to
    // _showTargetMenuItem.
    change->setPosition(fl::Vec2(760, -20 - 120));
    // The turning arrows are an extra: without their animation a warning is logged and the button
    // is used as it is.
    if (fl::Animation* turn = Util::addAnimation("change_role.png", 2, 0.2f)) {
        fl::Sprite* arrows = fl::Sprite::create();
        arrows->setAnchorPoint(fl::Vec2(1, 0.5f));
        arrows->setPosition(fl::Vec2(0, change->getContentSize().height / 2));
        arrows->setScale(0.7f);
        arrows->runAction(fl::RepeatForever::create(fl::Animate::create(turn)));
        change->addChild(arrows);
    } else {
        fl::logWarn("welcome: frame %s not found", "change_role.png");
    }
    _changeRoleItem = change;
    // The button has no parent yet, so this reference keeps it alive for the 0.5 s until it joins
    // the bottom menu.
    _changeRoleItem->retain();
    _changeRoleHeld = true;

    _hideTargetMenuItem(_storeItem);
    fl::RefPtr<fl::MenuItem> joining(
        change);  // compared below, so it must not be another button at its address
    _delayCall(0.5f, [this, joining] {
        // A later visit may have replaced the button and given up its reference by now. Going on
        // would then release a reference the scene no longer owns.
        if (!_changeRoleHeld || _changeRoleItem != joining.get()) return;
        if (fl::Node* bar = getChildByTag(kBottomMenuTag)) bar->addChild(joining.get());
        _changeRoleHeld = false;
        // Balances the retain above, whether or not the bottom menu was found. The captured
        // pointer still keeps the button alive for the next call.
        joining->release();
        _showTargetMenuItem(joining.get());
    });
}

// Sends the change-role button and the mode buttons away together. The store and back buttons are
// asked for after 0.5 s, the same moment at which _showStages is due.
void WelcomeScene::_storyPressed(fl::MenuItem*) {
    fl::RefPtr<fl::MenuItem> change(_changeRoleItem);
    _hideTargetMenuItem(change.get());
    _delayCall(0.5f, [this, change] {
        // Removes just the button that this press hid, not a newer one that _showGameMode has put
        // in its place. Clearing the pointer keeps later code from using a removed button.
        if (change && change.get() == _changeRoleItem && !_changeRoleHeld) {
            change->removeFromParent();
            _changeRoleItem = nullptr;
        }
        _showTargetMenuItem(_storeItem);
        _showTargetMenuItem(_backItem);
    });
    _hideGameMode(0.5f, [this] { _showStages(); });
}

// The role screen is built in the callback given to _hideCurrentStatus, so the hiding of the
// present screen is started first.
void WelcomeScene::_changeRolePressed(fl::MenuItem*) {
    _hideCurrentStatus([this] {
        _hideTargetMenuItem(_changeRoleItem);
        _showRoles();
    });
}

void WelcomeScene::_hideGameMode(float duration, std::function<void()> callback) {
    _shrinkAway(duration, std::move(callback));
}

// The common way out for the game mode, stage, level and store screens. It raises the shield and
// leaves it up, so the callback or the screen it opens has to lower it. The callback waits exactly
// as long as the shrinking takes, and the next screen therefore starts when the old one is due to
// reach scale 0.
void WelcomeScene::_shrinkAway(float duration, std::function<void()> callback) {
    Util::playEffect(kItemOutEffect, false);
    _setShieldEnabled(true);
    hideElement(backInOut(fl::ScaleTo::create(duration, 0)), nullptr);
    if (callback) _delayCall(duration, std::move(callback));
}

// --- stages --------------------------------------------------------------------------

void WelcomeScene::_showStages() {
    _setNavStatus(NavStatus::Stages);
    fl::SettingsStore* store = fl::SettingsStore::getInstance();
    // The choice by s.near and the loop that adds the menus to their layers both rely on this
    // order.
    PerfectMenu* menus[2] = {PerfectMenu::create(), PerfectMenu::create()};  // near, mid
    fl::SpriteMenuItem* first = nullptr;
    for (int i = 0; i < kStageCount; ++i) {
        const Stage& s = kStages[i];
        std::string p = s.picture;
        fl::SpriteMenuItem* b = welcome::button(
            p + "normal.png", p + "press.png", p + "disable.png",
            [this, i](fl::MenuItem*) { _stagePressed(i); }, fl::Size(260, 200));
        b->setAnchorPoint(fl::Vec2(0.5f, 0));
        b->setPosition(s.position);
        b->setScale(0);
        b->runAction(backInOut(fl::ScaleTo::create(0.5f, 0.8f)));
        // A closed stage still gets its button, which is merely disabled, so its place on the
        // screen is not left empty.
        b->setEnabled(store->getBool(s.key));
        if (i == 0) first = b;
        menus[s.near ? 0 : 1]->addChild(b);
    }
    for (int k = 0; k < 2; ++k) {
        menus[k]->setPosition(fl::Vec2(0, 0));
        _joinFocus(menus[k]);
        // The wait matches the 0.5 s in which the stage buttons grow to their scale of 0.8, so the
        // shield stays up until they are full size.
        menus[k]->runAction(fl::Sequence::create(
            {fl::DelayTime::create(0.5f), fl::CallFunc::create([this] { _setShieldEnabled(false); })}));
        (k == 0 ? _nearLayer : _midLayer)->addChild(menus[k], 0, kMenuTag);
    }
    // The first story scene is always open, whatever its stored key says.
    first->setEnabled(true);
    // The first row of kStages has near set, so its button is in menu 0. Another row put at the
    // top must have it set too, or this menu would be given an item that is not its own.
    menus[0]->setInitialFocusItem(first);
}

// The index is kept before the exit begins, because _showLevelSelect takes no argument and finds
// its scene through _selectedStage.
void WelcomeScene::_stagePressed(int index) {
    _selectedStage = index;
    _setShieldEnabled(true);
    _hideStages(0.5f, [this] { _showLevelSelect(); });
}

void WelcomeScene::_hideStages(float duration, std::function<void()> callback) {
    _shrinkAway(duration, std::move(callback));
}

// --- levels --------------------------------------------------------------------------

void WelcomeScene::_showLevelSelect() {
    _setNavStatus(NavStatus::LevelSelect);
    std::string scene = sceneOfStage(_selectedStage);
    _gameConfig->setSelectSceneName(scene);
    bool battle = scene.find("battle") != std::string::npos;
    int count = battle ? kBattleLevels : kStoryLevels;
    fl::SettingsStore* store = fl::SettingsStore::getInstance();
    // Clearing the last level stores one past it, so count + 1 opens every level.
    int highest = welcome::clampStored(store->getInt("key_" + scene + "_level"), 1, count + 1,
                                       "highest level of " + scene);
    // The first two letters choose the pictures, so "cl_battle" shares those of "cl".
    std::string p = scene.substr(0, 2);

    PerfectMenu* far = PerfectMenu::create();
    PerfectMenu* mid = PerfectMenu::create();
    PerfectMenu* near = PerfectMenu::create();
    for (PerfectMenu* m : {far, mid, near}) {
        m->setPosition(fl::Vec2(0, 0));
        _joinFocus(m);
    }
    // Ends as the last open level. highest is at least 1, so the first pass of the loop sets it;
    // with highest 5, levels 1 to 5 are enabled and this is level 5.
    fl::MenuItem* latest = nullptr;
    for (int i = 0; i < count; ++i) {
        int n = i + 1;
        // Level 5 of "md" has its rating under "1205_rate", and level 5 of "md_battle" under
        // "2205_rate".
        std::string key = std::to_string(mapBase(scene) + n) + "_rate";
        int rating = welcome::clampStored(store->getInt(key), 0, kTopRating, key);
        // Levels 4 to 8 take the second set of pictures, and the same five go to the middle menu
        // below.
        const char* pictures = n >= 4 && n <= 8 ? "_stage2" : "_stage1";
        fl::SpriteMenuItem* b = welcome::button(
            p + pictures + "_normal.png", p + pictures + "_press.png", p + pictures + "_disable.png",
            [this](fl::MenuItem* item) { _levelPressed(item); }, fl::Size(120, 120));
        // The index itself is stored in the pointer, so there is nothing to allocate or free.
        // _levelPressed casts it back the same way. Index 0 becomes a null pointer, which is
        // therefore a valid value there.
        b->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        b->setPosition(kLevelPositions[i]);
        b->setAnchorPoint(fl::Vec2(0.5f, 0));
        b->setScale(0);
        b->runAction(getFloatAction(3));
        if (i < highest) {
            b->setEnabled(true);
            latest = b;
            if (rating > 0) {
                char name[64];
                std::snprintf(name, sizeof name, "%s%s_star%d.png", p.c_str(), pictures, rating);
                if (fl::Sprite* stars = welcome::frameSprite(name)) {
                    stars->setAnchorPoint(fl::Vec2(0, 0.5f));
                    stars->setPosition(fl::Vec2(0, 110));
                    b->addChild(stars);
                }
            }
        } else {
            b->setEnabled(false);
        }
        // Each level starts growing 0.15 s after the one before: the twelfth begins at 1.65 s and
        // is full size at 1.85 s.
        b->runAction(fl::Sequence::create({fl::DelayTime::create(0.15f * static_cast<float>(i)),
                                           backInOut(fl::ScaleTo::create(0.2f, 0.8f))}));
        (n <= 3 ? near : n <= 8 ? mid : far)->addChild(b);
    }
    // The keyboard starts on the newest open level: the one a player goes on with.
    if (latest) dynamic_cast<fl::Menu*>(latest->getParent())->setInitialFocusItem(latest);
    _farLayer->addChild(far, 0, kMenuTag);
    _midLayer->addChild(mid, 0, kMenuTag);
    _nearLayer->addChild(near, 0, kMenuTag);
    // Lowered at once and not after the last button has grown, so the shield does not hold back a
    // press on a level that is already there.
    _setShieldEnabled(false);
}

void WelcomeScene::_levelPressed(fl::MenuItem* item) {
    int index = static_cast<int>(reinterpret_cast<intptr_t>(item->getUserData()));
    _gameConfig->setSelectLevel(index + 1);
    _hideLevelSelect(0.3f, [this] {
        // _shrinkAway raised the shield. Lowering it before the game scene is made covers both
        // outcomes, also the one where this scene stays.
        _setShieldEnabled(false);
        GameScene* game = GameScene::create();
        if (!game) {
            // The welcome scene stays: the level screen comes back in place of the one that left.
            fl::logError("welcome: the game scene could not be made");
            // The level screen's entry is dropped first because _showLevelSelect sets the same
            // status again. The check is needed since pop_back on an empty container is undefined.
            if (!_navStack.empty()) _navStack.pop_back();
            _showLevelSelect();
            return;
        }
        game->run();
    });
}

void WelcomeScene::_hideLevelSelect(float duration, std::function<void()> callback) {
    _shrinkAway(duration, std::move(callback));
}

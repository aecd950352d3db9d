/*
 * Shows how a level ended and stores what a win earns. The layer stays empty until an event
 * arrives: a loss builds a panel at once, while a win first adds bonuses, rates the score and
 * writes progress, and only then shows an optional unlock picture and the win panel. One state
 * value decides which of the two flows may start, and a revive sets it back so that a later loss
 * can show again. Panels are built hidden above the screen and dropped in, and the win panel's
 * count-up starts after the drop. Exit, restart and next share a one-time latch, so one press
 * decides where the game goes.
 */
#include "scenes/ResultLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "GameEvents.h"
#include "Util.h"
#include "VisibleRect.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ImageMenuItem.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextNumbers.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/PlayerInfoParam.h"
#include "game/StoredProgress.h"
#include "game/objects/Player.h"
#include "scenes/WelcomeScene.h"

namespace {

// The count-up aims at about three seconds whatever the score, so the step per tick grows with the
// total.
constexpr float kCountUpSeconds = 3.0f;
constexpr float kCountUpTick = 0.07f;
constexpr int kBattleUnlockLevel = 8;
// A win on a level above this one never advances the stored highest level.
constexpr int kLastProgressLevel = 11;

fl::SettingsStore& store() {
    return *fl::SettingsStore::getInstance();
}

// Puts the name in place of the first "%s": "key_%s_level" with "cl" gives "key_cl_level". The
// format must contain "%s", because std::string::replace throws when find returns npos.
std::string withName(const char* format, const std::string& name) {
    std::string out = format;
    out.replace(out.find("%s"), 2, name);
    return out;
}

// Spaces around the number are accepted. `out` is written only on success, so callers keep their
// default when the text is no number or does not fit an int.
bool parseInt(const std::string& text, int* out) {
    int64_t v = 0;
    // The range test runs on the 64-bit value, before the cast could cut it down.
    if (!fl::parseInteger(fl::trimSpaces(text), &v) || v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

// Callers treat the result as possibly null and leave such a button out, so the rest of a panel
// still works without it.
fl::MenuItem* imageItem(const char* stem, fl::MenuItem::Callback callback) {
    const std::string s = stem;
    return fl::ImageMenuItem::createWithSpriteFrameNames(s + "_normal.png", s + "_press.png", "",
                                                         std::move(callback));
}

// A menu whose item positions are measured from its parent's origin.
fl::Menu* panelMenu(const std::vector<fl::MenuItem*>& items) {
    fl::Menu* menu = fl::Menu::createWithArray(items);
    menu->setPosition(fl::Vec2(0, 0));
    return menu;
}

fl::Label* label(const char* font, const std::string& text) {
    return fl::Label::createWithBMFont(font, text);
}

// The panel's drop: a pause, then into the centre with a back-out, then `after`.
fl::FiniteTimeAction* drop(std::function<void()> after) {
    // `after` runs about 0.9 seconds after the start: 0.5 of waiting plus 0.4 of moving. The
    // target is the screen centre, so this suits only nodes whose parent uses screen coordinates.
    return fl::Sequence::create(
        {fl::DelayTime::create(0.5f),
         fl::EaseAction::create(fl::MoveTo::create(0.4f, VisibleRect::center()), fl::EaseType::BackOut),
         fl::CallFunc::create(std::move(after))});
}

void goToWelcome() {
    if (WelcomeScene* welcome = WelcomeScene::create()) welcome->run();
}

void postRetry() {
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameRetry);
}

void postNext() {
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameNext);
}

}  // namespace

ResultLayer* ResultLayer::create() {
    return fl::createAutoreleased<ResultLayer>();
}

ResultLayer::~ResultLayer() = default;

bool ResultLayer::init() {
    return fl::Layer::init();
}

void ResultLayer::onEnter() {
    fl::Layer::onEnter();
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    // The callbacks capture this layer, so they may stay registered only while it is in a running
    // scene; onExit takes both out again.
    center->addObserver(
        this, [this](fl::Ref* s) { _showResult(s); }, GameEvents::kGameResult);
    center->addObserver(
        this, [this](fl::Ref* s) { _gameOver(s); }, GameEvents::kGameOver);
}

void ResultLayer::onExit() {
    fl::Layer::onExit();
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

// Shared by both flows and called once for each panel. The dimmer lies at z 0, and everything
// shown over it is added at z 1.
void ResultLayer::_changeBgColor() {
    fl::AudioEngine::getInstance()->stopBackgroundMusic();
    fl::Director* director = fl::Director::getInstance();
    const fl::Size win = director->getWinSize();
    fl::ColorLayer* dimmer = fl::ColorLayer::create(fl::Color4B(0, 0, 0, 0), win.width, win.height);
    auto* listener = fl::SingleTouchListener::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further, so the map and
    // the game buttons below stop reacting while a result is on show.
    listener->onTouchBegan = [](fl::Touch*) { return true; };
    director->getEventDispatcher()->addListenerWithSceneGraphPriority(listener, dimmer);
    dimmer->runAction(fl::FadeTo::create(1.0f, 128));
    addChild(dimmer, 0, kDimmerTag);
    Util::showSpotAds();
}

// --- loss ----------------------------------------------------------------------------

void ResultLayer::_gameOver(fl::Ref*) {
    // A death after the win (during the door's swallow) leaves the win on show.
    if (_shown != Shown::Nothing) return;
    GameManager* game = GameManager::getInstance();
    // The game manager's record is checked as well as this layer's own state, so a recorded win
    // blocks the loss panel whatever the layer shows.
    if (game->getGameResult() == GameManager::GameResult::Won) return;
    // Set before the panel is built, so a second loss event finds the state taken and cannot stack
    // another dimmer and panel.
    _shown = Shown::Loss;
    Util::gameAnalyze(kAnalyzeLevelLost);
    Util::playEffect("music/soundEffect/ingame_fail.mp3", false);
    _changeBgColor();

    fl::Node* panel = fl::Node::create();
    panel->setScale(game->getScaleFactor());
    // Starts one screen height above the resting place: with a visible area of 960 x 640 at (0,
    // 0), the centre (480, 320) plus the top-left (0, 640) gives (480, 960). The drop then brings
    // it down to (480, 320).
    panel->setPosition(VisibleRect::center() + VisibleRect::leftTop());
    if (fl::Sprite* back = fl::Sprite::createWithSpriteFrameName("story_lost_bg.png")) panel->addChild(back);

    _reviveButton = imageItem("revive", [this](fl::MenuItem*) { _revive(); });
    fl::MenuItem* charge = imageItem("shop_charge_btn", [](fl::MenuItem*) { Util::charge(); });
    fl::MenuItem* exit = imageItem("exit", [this](fl::MenuItem*) { _leave(&goToWelcome); });
    fl::MenuItem* restart = imageItem("restart", [this](fl::MenuItem*) { _leave(&postRetry); });
    struct Placed {
        fl::MenuItem* item;
        fl::Vec2 at;
        int menu;
    };
    // Positions are in the panel's own unscaled points, measured from its centre. The last number
    // picks the menu: 0 for the upper one with revive and purchase, 1 for the lower one with exit
    // and restart.
    const Placed placed[] = {{_reviveButton, {0, 20}, 0},
                             {charge, {0, -150}, 0},
                             {exit, {-150, -230}, 1},
                             {restart, {150, -230}, 1}};
    std::vector<fl::MenuItem*> menus[2];
    _buttons.clear();
    for (const Placed& p : placed) {
        // A button without its picture is null and is skipped here and in the list below; the
        // others keep their places.
        if (!p.item) continue;
        p.item->setPosition(p.at);
        menus[p.menu].push_back(p.item);
    }
    for (fl::MenuItem* item : {_reviveButton, charge, exit, restart}) {
        if (item) _buttons.push_back(item);
    }
    fl::Menu* upper = panelMenu(menus[0]);
    fl::Menu* lower = panelMenu(menus[1]);
    // Both menus are one screen for the keys. Focus starts on restart and never on the revive
    // button, so a key still held from play cannot spend coins; Esc is the way out.
    if (_reviveButton) _reviveButton->setFirstFocusRefused(true);
    if (charge) charge->setFirstFocusRefused(true);
    for (fl::Menu* menu : {upper, lower}) {
        menu->setFocusable(true);
        menu->setFocusScope(panel);
        menu->setInitialFocusItem(restart);
        // Both menus get the same callback, but exit belongs to the lower one, so the key press is
        // always sent through `lower`. The captured pointers live in the same panel as the menus.
        menu->setBackCallback([lower, exit] {
            if (exit) lower->activateWithKey(exit);
        });
    }
    panel->addChild(upper, 1);
    // Anchored at the left edge, so a longer number grows to the right and its start stays at x =
    // -30.
    auto addLeft = [panel](const std::string& text, float y, int tag) {
        if (fl::Label* l = label("font/font_01.fnt", text)) {
            l->setAnchorPoint(fl::Vec2(0, 0.5f));
            l->setPosition(fl::Vec2(-30, y));
            panel->addChild(l, 2, tag);
        }
    };
    addLeft(std::to_string(kRevivePrice), -45, -1);
    // The balance is read from the store when the panel is built, and its tag lets the label be
    // found later; the price above needs none and gets -1.
    addLeft(std::to_string(StoredProgress::readCoins()), -200, kBalanceLabelTag);
    panel->addChild(lower, 1);

    panel->runAction(drop([] { Util::share(); }));
    addChild(panel, 1, kLossPanelTag);
}

void ResultLayer::_revive() {
    // The first press empties the panel; any later one in the same frame finds no loss on show.
    if (_shown != Shown::Loss) return;
    const int coins = StoredProgress::readCoins();
    // Exactly 300 coins are enough and leave 0. With 299 the panel stays open and the purchase is
    // offered, so the player can press revive again afterwards.
    if (coins < kRevivePrice) {
        Util::toast("没有足够的金币,赚取积分兑换吧!");
        Util::charge();
        return;
    }
    // Cleared before the events go out, so a repeated press is turned away and the next death can
    // open a new loss panel.
    _shown = Shown::Nothing;
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    center->postNotification(GameEvents::kPlayerRevive);
    store().setInt("key_coin_num", coins - kRevivePrice);
    // The event carries the balance read back from the store, so the coin counter shows what was
    // really kept, not a value worked out here.
    PlayerInfoParam* info = PlayerInfoParam::create();
    info->setType(PlayerInfoParam::TYPE_COIN);
    info->setValue(StoredProgress::readCoins());
    center->postNotification(GameEvents::kUpdatePlayerInfo, info);
    // Comes last because this runs inside the callback of a button that is being removed.
    _clear();
}

// --- win -----------------------------------------------------------------------------

int ResultLayer::rateScore(int score, const std::vector<std::string>* row) {
    // With thresholds "3000;5000", 2999 gives one star, 3000 gives two and 5000 gives three:
    // reaching a threshold exactly already earns the higher rating.
    std::vector<std::string> parts;
    // A null or short row leaves `parts` empty, which leads to the one-star fallback below.
    if (row && row->size() > 5) Util::split((*row)[5], ";", parts);
    int a = 0, b = 0;
    if (parts.size() < 2 || !parseInt(parts[0], &a) || !parseInt(parts[1], &b)) {
        fl::logWarn("level %s has no star thresholds: rated 1 star",
                    row && !row->empty() ? (*row)[0].c_str() : "(not in the level list)");
        return 1;
    }
    if (score < a) return 1;
    if (score < b) return 2;
    return 3;
}

// Changes the score as well as returning a name, so it must run exactly once per win; a second
// call would add every bonus again.
std::string ResultLayer::_getStarImg() {
    GameManager* game = GameManager::getInstance();
    const std::string map = MapUtil::getInstance()->getMapName();
    const std::vector<std::string>* row = MapUtil::getInstance()->getMapTxtRow(map);
    int clearScore = 0;
    // Field 4 of the level's row is a fixed bonus for clearing it. A missing or unreadable field
    // adds nothing.
    if (row && row->size() > 4 && parseInt((*row)[4], &clearScore))
        game->score(static_cast<float>(clearScore));
    if (Player* player = game->getPlayer()) game->score(2 * player->getHP());
    const int level = GameConfig::getInstance()->getSelectLevel();
    const long r = lrand48() % 10;
    // A quick win earns 15 points for each unit of battle time left under 20 x level + 20, plus a
    // random 0 to 9. On level 3 the allowance is 80, so a battle time of 50 gives 30 x 15 = 450 to
    // 459.
    const long bonus = (20L * level + 20 - game->getBattleTime()) * 15 + r;
    // A slow run gives a negative bonus, which is raised to 0 so that time never takes points
    // away.
    game->score(static_cast<float>(std::max(0L, bonus)));
    // Rated after all bonuses are in, since the thresholds apply to the final score.
    _stars = rateScore(game->getGameScore(), row);
    return "gameover_star" + std::to_string(_stars) + ".png";
}

void ResultLayer::_showResult(fl::Ref*) {
    if (_shown != Shown::Nothing) return;
    // Set first, so a second win event cannot add the bonuses twice and a death from here on shows
    // nothing.
    _shown = Shown::Win;
    GameManager* game = GameManager::getInstance();
    game->setGameResult(GameManager::GameResult::Won);
    Util::gameAnalyze(kAnalyzeLevelWon);
    _changeBgColor();

    GameConfig* config = GameConfig::getInstance();
    const std::string scene = config->getSelectSceneName();
    const int level = config->getSelectLevel();
    const int last = StoredProgress::levelCount(scene);
    const std::string levelKey = withName("key_%s_level", scene);
    // Three kinds of key are used: per scene for the highest level and the battle flag, the bare
    // map name for the best score, and the map name with "_rate" for the stars.
    const std::string battleKey = withName("key_%s_battle", scene);
    const std::string map = MapUtil::getInstance()->getMapName();
    const std::string rateKey = map + "_rate";

    // Must come before the score is read on the next line, because this call adds the finishing
    // bonuses to it.
    _starImg = _getStarImg();
    const int score = game->getGameScore();
    // Kept from before the batch overwrites it: the win panel shows this old best, and the record
    // badge compares against it.
    _previousBest = StoredProgress::readInt(map, 0, INT_MAX);
    const int storedStars = StoredProgress::readInt(rateKey, 0, 3);
    const int highest = StoredProgress::readInt(levelKey, 1, last);

    std::string unlock;
    {
        // Everything this win stores reaches the disk together or not at all.
        fl::SettingsStore::Batch batch(store());
        // Only a win on the highest open level opens the next one. In a scene of 12 levels,
        // winning level 3 while 3 is the highest stores 4; winning level 2 then leaves the stored
        // 4 alone.
        if (level <= kLastProgressLevel && level == highest) {
            // The highest level never passes the scene's last one.
            if (store().getInt(levelKey) < std::min(level + 1, last))
                store().setInt(levelKey, std::min(level + 1, last));
            // Winning this level as the highest one also opens the scene's battle mode. The flag
            // is tested first, so the picture appears only the first time.
            if (level == kBattleUnlockLevel && !store().getBool(battleKey)) {
                store().setBool(battleKey, true);
                unlock = withName("unlock_%s_challenge.png", scene);
            }
        } else if (scene == "cl" && !store().getBool("key_md")) {
            store().setBool("key_md", true);
            unlock = "unlock_md.png";
        } else if (scene == "md" && !store().getBool("key_bc")) {
            store().setBool("key_bc", true);
            unlock = "unlock_bc.png";
        }
        // A worse run never replaces a better rating or best score (nor one read above range).
        if (_stars > storedStars) store().setInt(rateKey, _stars);
        if (score > _previousBest) store().setInt(map, score);
    }

    const float f = game->getScaleFactor();
    fl::Sprite* picture = unlock.empty() ? nullptr : fl::Sprite::createWithSpriteFrameName(unlock);
    if (!picture) {
        // Nothing unlocked, or its picture is missing: the win panel comes at once.
        _showWinPanel();
        return;
    }
    picture->setPosition(VisibleRect::center());
    picture->setOpacity(0);
    picture->setScale(0.5f * f);
    // Grows in over 0.3 seconds, holds for 2, then swells to twice its size while fading for 0.3;
    // the win panel follows after about 2.6 seconds. Everything is already stored by then, so
    // leaving during the picture loses nothing.
    picture->runAction(fl::Sequence::create(
        {fl::Spawn::create({fl::EaseAction::create(fl::ScaleTo::create(0.3f, f), fl::EaseType::BackOut),
                            fl::FadeTo::create(0.3f, 255)}),
         fl::DelayTime::create(2.0f),
         fl::Spawn::create({fl::EaseAction::create(fl::ScaleTo::create(0.3f, 2 * f), fl::EaseType::BackIn),
                            fl::FadeOut::create(0.3f)}),
         fl::CallFunc::create([this] { _showWinPanel(); })}));
    addChild(picture, 1, kUnlockTag);
}

void ResultLayer::_showWinPanel() {
    Util::playEffect("music/soundEffect/ingame_win.mp3", false);
    fl::Node* panel = fl::Node::create();
    // Panel positions are laid out for a height of 640, so a window 960 high scales them by 1.5.
    panel->setScale(fl::Director::getInstance()->getWinSize().height / 640);
    panel->setPosition(VisibleRect::center() + VisibleRect::leftTop());
    for (const char* name : {"gameover_win_bg.png", "gameover_win_story_info.png"}) {
        if (fl::Sprite* s = fl::Sprite::createWithSpriteFrameName(name)) panel->addChild(s);
    }
    if (fl::Sprite* stars = fl::Sprite::createWithSpriteFrameName(_starImg)) {
        stars->setPosition(fl::Vec2(7, 101));
        panel->addChild(stars);
    }
    fl::MenuItem* exit = imageItem("exit", [this](fl::MenuItem*) { _leave(&goToWelcome); });
    fl::MenuItem* restart = imageItem("restart", [this](fl::MenuItem*) { _leave(&postRetry); });
    fl::MenuItem* next = imageItem("next", [this](fl::MenuItem*) { _leave(&postNext); });
    std::vector<fl::MenuItem*> items;
    const std::pair<fl::MenuItem*, fl::Vec2> placed[] = {
        {exit, {-150, -200}}, {restart, {0, -200}}, {next, {150, -200}}};
    // Missing buttons are dropped, so `items` and the public button list hold no null entries.
    for (const auto& p : placed) {
        if (!p.first) continue;
        p.first->setPosition(p.second);
        items.push_back(p.first);
    }
    _buttons = items;
    fl::Menu* menu = panelMenu(items);
    menu->setFocusable(true);
    menu->setInitialFocusItem(next);
    // The back key acts as a press on exit, so it passes through the same latch as the buttons.
    menu->setBackCallback([menu, exit] {
        if (exit) menu->activateWithKey(exit);
    });
    panel->addChild(menu, 1);
    // The text must start as "0": the count-up reads its progress back from this label.
    if (fl::Label* score = label("font/number01.fnt", "0")) {
        score->setPosition(fl::Vec2(0, -15));
        panel->addChild(score, 2, kScoreLabelTag);
    }
    if (fl::Label* best = label("font/number02.fnt", std::to_string(_previousBest))) {
        best->setPosition(fl::Vec2(0, -113));
        panel->addChild(best, 2, kBestLabelTag);
    }
    panel->runAction(drop([this] {
        Util::playEffect("music/soundEffect/ingame_count_number.mp3", false);
        // Scheduled only once the panel has landed, so the player sees the count from its start.
        // The key names this one timer on the layer.
        schedule([this](float dt) { _scoreAnimateSelector(dt); }, kCountUpKey, kCountUpTick);
        Util::share();
    }));
    addChild(panel, 1, kWinPanelTag);
}

// Keeps no counter of its own: each tick reads the number on the label, adds a step and writes it
// back, until the final score is reached.
void ResultLayer::_scoreAnimateSelector(float dt) {
    fl::Node* panel = getChildByTag(kWinPanelTag);
    auto* score = panel ? dynamic_cast<fl::Label*>(panel->getChildByTag(kScoreLabelTag)) : nullptr;
    // The panel or its label is gone, so there is nothing left to count and the timer stops.
    if (!score) {
        unscheduleAllCallbacks();
        return;
    }
    const int total = GameManager::getInstance()->getGameScore();
    const int shown = std::atoi(score->getString().c_str());
    // With a score of 1000 and a tick of 0.07 seconds, 1000 / (3 / 0.07) + 1 is about 24.3, cut to
    // 24, which takes 42 ticks or about 2.9 seconds. The added 1 keeps the step from being 0 for
    // small scores, which would never finish.
    const double step =
        std::trunc(static_cast<double>(total) / (kCountUpSeconds / static_cast<double>(dt)) + 1.0);
    // Added in 64 bits, since the sum can pass the int range when the score is close to it.
    long long n = shown + static_cast<long long>(step);
    // The last step is cut back to the exact score. A score of 0 ends here on the first tick.
    if (n >= total) {
        n = total;
        unscheduleAllCallbacks();
        // The result was stored when the win arrived; the badge only shows it.
        if (total > _previousBest) {
            if (fl::Sprite* badge = fl::Sprite::createWithSpriteFrameName("new_record.png")) {
                badge->setPosition(fl::Vec2(-125, 225));
                badge->setScale(5);
                badge->setOpacity(0);
                badge->runAction(
                    fl::Spawn::create({fl::ScaleTo::create(0.3f, 1.0f), fl::FadeTo::create(0.3f, 255)}));
                panel->addChild(badge, 3, kNewRecordTag);
            }
        }
    }
    score->setString(std::to_string(n));
}

// --- leaving -------------------------------------------------------------------------

void ResultLayer::_leave(void (*go)()) {
    // The latch is never released, so once one button has been accepted, exit, restart and next
    // all stay dead for the life of this layer.
    if (_leaving) return;
    _leaving = true;
    // Kept as the last statement because the call may replace the scene that holds this layer.
    go();
}

void ResultLayer::_clear() {
    // The button whose callback is running sits below one of these children. Without the extra
    // hold, removing them could destroy it in the middle of its own call.
    for (fl::Node* child : getChildren()) {
        child->retain();
        child->autorelease();
    }
    removeAllChildren();
    // These are plain pointers into the removed panel and would dangle once it is freed.
    _buttons.clear();
    _reviveButton = nullptr;
}

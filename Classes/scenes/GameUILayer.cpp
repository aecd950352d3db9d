/*
 * Draws the display laid over a running level and keeps it current: portrait and HP bar, the
 * pause, HP bottle and timer bomb buttons, a strip of counters along the top, and a boss bar once
 * a boss is announced. The fixed parts are built when the textures are loaded. From then on
 * notifications change them, with values taken from the payload, the game state or the map
 * builder, while button presses spend the stock kept in the settings store. A handler whose bar,
 * panel or label does not exist returns without effect, so events may arrive before the parts are
 * built.
 */
#include "scenes/GameUILayer.h"

#include <algorithm>
#include <cstdio>

#include "GameEvents.h"
#include "Util.h"
#include "VisibleRect.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ImageMenuItem.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/PlayerInfoParam.h"
#include "game/StoredProgress.h"
#include "game/objects/Bomb.h"
#include "game/objects/Player.h"

namespace {

constexpr float kBarSeconds = 1.0f;
// The warning sound plays strictly below this value: an update that leaves 49 HP sounds it, one
// that leaves 50 does not.
constexpr float kLowHp = 50;

fl::SettingsStore& store() {
    return *fl::SettingsStore::getInstance();
}

// Prefix of the scene's own pictures: "cl" selects cl_main_sign.png and cl_boss_icon.png.
std::string sceneLetters() {
    return GameConfig::getInstance()->getSelectSceneName().substr(0, 2);
}

// Anchored at the middle of its left edge, so the x that _buildInfoPanel gives is where the text
// starts, and longer text grows to the right. The result may be null, which place and widthOf
// accept.
fl::Label* makeLabel(const char* font, const std::string& text) {
    fl::Label* label = fl::Label::createWithBMFont(font, text, fl::TextAlignment::Left);
    if (label) label->setAnchorPoint(fl::Vec2(0, 0.5f));
    return label;
}

// A picture or label that could not be made counts as 0 wide, so the layout sums still work
// without it.
float widthOf(const fl::Node* node) {
    return node ? node->getContentSize().width : 0;
}

// A progress bar of `frame`, or one over an empty sprite so that its actions still run.
fl::ProgressBar* makeBar(const char* frame, const fl::Vec2& rate) {
    fl::Sprite* picture = fl::Sprite::createWithSpriteFrameName(frame);
    if (!picture) picture = fl::Sprite::create();
    fl::ProgressBar* bar = fl::ProgressBar::create(picture);
    if (!bar) return nullptr;
    bar->setType(fl::ProgressBar::Type::Bar);
    bar->setMidpoint(fl::Vec2(0, 0));
    // From the lower left midpoint, a rate of (0, 1) keeps the width and lets the height follow
    // the percentage, while (1, 0) does the reverse. With (1, 0), a bar 200 wide at 40 percent
    // shows its left 80.
    bar->setBarChangeRate(rate);
    bar->setPercentage(100);
    return bar;
}

void setCountLabel(fl::MenuItem* button, int count) {
    if (!button) return;
    if (auto* label = dynamic_cast<fl::Label*>(button->getChildByTag(GameUILayer::kCountLabelTag)))
        label->setString(std::to_string(count));
}

}  // namespace

GameUILayer::GameUILayer() = default;
GameUILayer::~GameUILayer() = default;

GameUILayer* GameUILayer::create() {
    return fl::createAutoreleased<GameUILayer>();
}

// Calls fl::Layer::init and not BaseLayer::init, so the inherited fields used here are set by
// hand. The scale is the height ratio, unlike the width ratio in GameScene: a 1280 x 960 window
// gives 1.5 here and 1.33 there.
bool GameUILayer::init() {
    if (!fl::Layer::init()) return false;
    _gameManager = GameManager::getInstance();
    _winSize = fl::Director::getInstance()->getWinSize();
    _scaleFactor = _winSize.height / 640;
    return true;
}

void GameUILayer::onEnter() {
    BaseLayer::onEnter();
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    center->addObserver(
        this, [this](fl::Ref* s) { _updateHpHandler(s); }, GameEvents::kUpdateHp);
    center->addObserver(
        this, [this](fl::Ref* s) { _updatePlayerInfoHandler(s); }, GameEvents::kUpdatePlayerInfo);
    center->addObserver(
        this, [this](fl::Ref* s) { _updateMonsterCount(s); }, GameEvents::kUpdateMonsterCount);
    center->addObserver(
        this, [this](fl::Ref* s) { _showBossHp(s); }, GameEvents::kShowBossHp);
    center->addObserver(
        this, [this](fl::Ref* s) { _updateBossHp(s); }, GameEvents::kUpdateBossHp);
    center->addObserver(
        this, [this](fl::Ref* s) { _timerBombHandler(s); }, GameEvents::kTimerBombBomb);
}

void GameUILayer::onExit() {
    BaseLayer::onExit();
    // Takes away all the registrations of onEnter at once. Their callbacks hold this pointer, so
    // they must not outlive the layer's time on screen.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

void GameUILayer::onTexturesLoaded() {
    BaseLayer::onTexturesLoaded();
    if (_hpBar) return;  // built once, even if the layer enters again
    _buildLeftGroup();
    _buildButtons();
    _buildInfoPanel();
}

void GameUILayer::_buildLeftGroup() {
    _leftLayer->setAnchorPoint(fl::Vec2(0, 1));
    _leftLayer->setPosition(VisibleRect::leftTop());
    const std::string role = GameConfig::getInstance()->getSelectRoleName();
    float portraitHeight = 0;
    if (fl::Sprite* portrait = fl::Sprite::createWithSpriteFrameName(role + "_icon_big.png")) {
        portrait->setAnchorPoint(fl::Vec2(0, 1));
        portrait->setPosition(fl::Vec2(10, 630));
        portraitHeight = portrait->getContentSize().height;
        _leftLayer->addChild(portrait);
    }
    // Positions are in the 640-high design frame. A portrait 100 high spans 630 down to 530, and
    // the bar's top lands at 640 - 100 - 20 = 520, a gap of 10. Without a portrait the bar moves
    // up to 620.
    const fl::Vec2 barAt(10, 640 - portraitHeight - 20);
    if (fl::Sprite* back = fl::Sprite::createWithSpriteFrameName("hp_value_bg.png")) {
        back->setAnchorPoint(fl::Vec2(0, 1));
        back->setPosition(barAt);
        _leftLayer->addChild(back);
    }
    // The filled part keeps the picture's width and grows upward with the HP.
    _hpBar = makeBar("hp_value.png", fl::Vec2(0, 1));
    if (!_hpBar) return;
    _hpBar->setAnchorPoint(fl::Vec2(0, 1));
    _hpBar->setPosition(barAt);
    _leftLayer->addChild(_hpBar);
}

void GameUILayer::_buildButtons() {
    // The stem names the pictures: "hp_icon" gives hp_icon_normal.png, hp_icon_press.png and
    // hp_icon_disable.png. The item may come back null, so each use below tests it.
    auto button = [this](const char* stem, bool disabled, fl::MenuItem::Callback callback) -> fl::MenuItem* {
        const std::string s = stem;
        fl::MenuItem* item = fl::ImageMenuItem::createWithSpriteFrameNames(
            s + "_normal.png", s + "_press.png", disabled ? s + "_disable.png" : "", std::move(callback));
        if (item) item->setScale(_scaleFactor);
        return item;
    };
    // The button only posts the event; showing the dialog is left to whoever observes it.
    _pauseButton = button("setting", false, [](fl::MenuItem*) {
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kShowPause);
    });
    _hpButton = button("hp_icon", true, [this](fl::MenuItem*) { _useHpBottle(); });
    _timerBombButton = button("timer_bomb", true, [this](fl::MenuItem*) { _useTimerBomb(); });

    const fl::Vec2 hpAt = VisibleRect::right() + fl::Vec2(-40, 100);
    if (_pauseButton) {
        _pauseButton->setAnchorPoint(fl::Vec2(1, 1));
        _pauseButton->setPosition(VisibleRect::rightTop() - fl::Vec2(20, 20));
    }
    auto addCount = [](fl::MenuItem* item, const char* key) {
        // The bounds are the same as in _useHpBottle and _useTimerBomb, so the label and the
        // handlers read the same count.
        const int count = StoredProgress::readInt(key, 0, 999999);
        fl::Label* label = fl::Label::createWithBMFont("font/number01.fnt", std::to_string(count));
        if (!label) return;
        const fl::Size size = item->getContentSize();
        label->setAnchorPoint(fl::Vec2(0, 0));
        // Measured in the button's own unscaled units, so the count shrinks and grows with the
        // button. On a button of 80 x 80 its lower left corner sits at (70, 65), near the top
        // right.
        label->setPosition(fl::Vec2(size.width - 10, size.height - 15));
        item->addChild(label, 1, kCountLabelTag);
    };
    if (_hpButton) {
        _hpButton->setAnchorPoint(fl::Vec2(1, 1));
        _hpButton->setPosition(hpAt);
        addCount(_hpButton, "hp_bottle_num");
    }
    if (_timerBombButton) {
        _timerBombButton->setAnchorPoint(fl::Vec2(1, 1));
        // The drop follows the game state's scale: 80 at a factor of 1, 120 at 1.5.
        _timerBombButton->setPosition(hpAt - fl::Vec2(0, 80 * _gameManager->getScaleFactor()));
        addCount(_timerBombButton, "timer_bomb_num");
    }
    std::vector<fl::MenuItem*> items;
    for (fl::MenuItem* item : {_pauseButton, _hpButton, _timerBombButton}) {
        if (item) items.push_back(item);
    }
    fl::Menu* menu = fl::Menu::createWithArray(items);
    // With anchor and position at the origin, the menu adds no offset, and the screen positions
    // given to the buttons above hold unchanged.
    menu->setAnchorAffectsPosition(true);
    menu->setAnchorPoint(fl::Vec2(0, 0));
    menu->setPosition(fl::Vec2(0, 0));
    addChild(menu);
}

void GameUILayer::_buildInfoPanel() {
    fl::Node* panel = fl::Node::create();
    panel->setScale(_scaleFactor * 1.2f);
    fl::Sprite* back = fl::Sprite::createWithSpriteFrameName("role_info_bg.png");
    if (back) {
        back->setAnchorPoint(fl::Vec2(0.5f, 1));
        panel->addChild(back);
    }
    // The tag is the item type for the four counters, which is how _updatePlayerInfoHandler finds
    // the right label. A node that could not be made is skipped.
    auto place = [panel](fl::Node* node, int tag, float x) {
        if (!node) return;
        node->setPosition(fl::Vec2(x, -20));
        panel->addChild(node, 1, tag);
    };
    char coins[32];
    std::snprintf(coins, sizeof coins, "%06d", StoredProgress::readCoins());
    // The shoe and power counters start a level at "0" and "1" whatever the game state holds.
    const float shoeX = 40 - widthOf(back) / 2;
    // The strip is centred on the panel's origin. If it is 600 wide, its left edge is at -300 and
    // the counters start at -260, -190, -110 and -30.
    const float powerX = shoeX + 70;
    const float bombX = powerX + 80;
    const float coinX = bombX + 80;
    place(makeLabel("font/font_02.fnt", "0"), PlayerInfoParam::TYPE_SHOE, shoeX);
    place(makeLabel("font/font_02.fnt", "1"), PlayerInfoParam::TYPE_BOMB_POWER, powerX);
    place(makeLabel("font/font_02.fnt", std::to_string(_gameManager->getBombNum())),
          PlayerInfoParam::TYPE_BOMB_NUM, bombX);
    fl::Label* coinLabel = makeLabel("font/font_02.fnt", coins);
    place(coinLabel, PlayerInfoParam::TYPE_COIN, coinX);

    // From here each piece starts after the measured width of the one before. Continuing that
    // example with a coin label 120 wide, the sign starts at 160; with a sign 60 wide, the level
    // number starts at 225.
    float x = coinX + widthOf(coinLabel) + 70;
    fl::Sprite* sign = fl::Sprite::createWithSpriteFrameName(sceneLetters() + "_main_sign.png");
    place(sign, -1, x);
    x += widthOf(sign) + 5;
    fl::Label* level =
        makeLabel("font/font_01.fnt", std::to_string(GameConfig::getInstance()->getSelectLevel()));
    place(level, kLevelLabelTag, x);
    x += widthOf(level) + 50;
    // Only a first text; _updateMonsterCount replaces it with the current figures.
    fl::Label* monsters =
        makeLabel("font/font_01.fnt", "0/" + std::to_string(_gameManager->getMonsterCount()));
    place(monsters, kMonsterLabelTag, x);
    x += widthOf(monsters);

    panel->setContentSize(fl::Size(x, 1));
    panel->setAnchorPoint(fl::Vec2(0.5f, 1));
    const fl::Vec2 at = VisibleRect::top() + fl::Vec2(100, 0);
    panel->setPosition(at);
    // On a screen too narrow for the strip at its size, it shrinks until it stands between
    // the screen's left edge and the pause button.
    // In panel units from the node's origin: the strip reaches half its width to either
    // side, the labels end at x; the anchor puts x / 2 under `at`.
    const float half = widthOf(back) / 2;
    // For a strip 600 wide and labels ending at x = 355, the left reach is 300 + 177.5 = 477.5 and
    // the right reach is 355 - 177.5 = 177.5.
    const float leftReach = std::max(half, x / 2) + x / 2;
    const float rightReach = std::max(half, x) - x / 2;
    const fl::Rect visible = VisibleRect::getVisibleRect();
    // Needs the pause button in its final place, which is why onTexturesLoaded builds the buttons
    // before this panel.
    const float right = _pauseButton ? _pauseButton->getBoundingBox().getMinX() : visible.getMaxX();
    const float margin = 8;
    float scale = panel->getScale();
    // With those reaches, `at` at 580 and a screen starting at 0, the left side allows 572 /
    // 477.5, about 1.198, so a starting scale of 1.2 is cut slightly. The test on the reach avoids
    // a division by zero.
    if (leftReach > 0) scale = std::min(scale, (at.x - visible.getMinX() - margin) / leftReach);
    if (rightReach > 0) scale = std::min(scale, (right - margin - at.x) / rightReach);
    // If there is no room at all the limit is zero or negative; the panel then keeps its starting
    // scale rather than vanish or flip.
    if (scale > 0) panel->setScale(scale);
    addChild(panel, 0, kInfoPanelTag);
}

// Expects the player's HP to be lowered already, with the damage as payload: at 40 HP after a hit
// of 20, the bar runs from 60 to 40. HP is used directly as the bar's percentage.
void GameUILayer::_updateHpHandler(fl::Ref* sender) {
    Player* player = _gameManager->getPlayer();
    if (!player || !_hpBar) return;
    const float hp = player->getHP();
    const int damage = readIntPayload(sender);
    _hpBar->runAction(fl::ProgressFromTo::create(kBarSeconds, hp + static_cast<float>(damage), hp));
    if (hp < kLowHp) Util::playEffect("music/soundEffect/player_low_hp.mp3", false);
}

void GameUILayer::_useHpBottle() {
    Player* player = _gameManager->getPlayer();
    const int bottles = StoredProgress::readInt("hp_bottle_num", 0, 999999);
    // A bottle is not spent without a player or when the HP has already reached the cap.
    if (!player || bottles == 0 || player->getHP() >= kBottleMaxHp) return;
    const float old = player->getHP();
    const float hp = std::min(old + 50, kBottleMaxHp);
    // The bar is driven from here, with the old HP as its start, because this method posts no HP
    // event of its own.
    if (_hpBar) _hpBar->runAction(fl::ProgressFromTo::create(kBarSeconds, old, hp));
    player->setHP(hp);
    store().setInt("hp_bottle_num", bottles - 1);
    setCountLabel(_hpButton, bottles - 1);
    Util::playEffect("music/soundEffect/item_use_hp.mp3", false);
}

// One button with two jobs: the first press lays a timer bomb, the next sets it off while it is
// still on the map and unexploded. The held reference keeps the bomb object alive, so its parent
// and state can be asked even after it has left the map.
void GameUILayer::_useTimerBomb() {
    if (_isTimerBombPlaced && _timerBomb && _timerBomb->getParent() && !_timerBomb->getExploded()) {
        _timerBomb->bomb();
        return;
    }
    // A bomb already gone (exploded, or removed with its map) is never set off again.
    _timerBombHandler(nullptr);
    const int stock = StoredProgress::readInt("timer_bomb_num", 0, 999999);
    Player* player = _gameManager->getPlayer();
    // A timer bomb is spent only when one is laid: a refused press keeps the stock.
    if (stock == 0 || !player || _gameManager->getBombNum() <= 0) return;
    // The player may refuse to lay a bomb; the null return then leaves the stock, the label and
    // the placed flag alone.
    Bomb* bomb = player->addBomb(Bomb::BombType::Timer);
    if (!bomb) return;
    store().setInt("timer_bomb_num", stock - 1);
    setCountLabel(_timerBombButton, stock - 1);
    _timerBomb = bomb;
    _isTimerBombPlaced = true;
}

// Serves both the notification and _useTimerBomb, which passes null, so the argument is ignored.
// Assigning an empty reference releases the hold on the bomb.
void GameUILayer::_timerBombHandler(fl::Ref*) {
    _isTimerBombPlaced = false;
    _timerBomb = fl::RefPtr<Bomb>();
}

void GameUILayer::_updatePlayerInfoHandler(fl::Ref* sender) {
    auto* info = dynamic_cast<PlayerInfoParam*>(sender);
    fl::Node* panel = getChildByTag(kInfoPanelTag);
    if (!info || !panel) return;
    auto* counter = dynamic_cast<fl::Label*>(panel->getChildByTag(info->getType()));
    if (!counter) return;
    const int value = info->getValue();
    if (value == 0) {
        // The pulse may be stopped halfway, so the scale has to be put back to 1 by hand.
        counter->stopAllActions();
        counter->setScale(1);
    } else if (!counter->getActionByTag(kPulseActionTag) && info->getType() != PlayerInfoParam::TYPE_COIN) {
        // Grows to 1.5 times the size and back in 0.8 seconds, without end. The tag test above
        // keeps a second pulse from starting on top, where the two relative scalings would
        // multiply.
        fl::ScaleBy* grow = fl::ScaleBy::create(0.4f, 1.5f);
        fl::Action* pulse = fl::RepeatForever::create(fl::Sequence::create({grow, grow->reverse()}));
        pulse->setTag(kPulseActionTag);
        counter->runAction(pulse);
    }
    if (info->getType() == PlayerInfoParam::TYPE_COIN) {
        char text[32];
        std::snprintf(text, sizeof text, "%06d", value);
        counter->setString(text);
    } else {
        counter->setString(std::to_string(value));
    }
}

void GameUILayer::_updateMonsterCount(fl::Ref*) {
    fl::Node* panel = getChildByTag(kInfoPanelTag);
    auto* label = panel ? dynamic_cast<fl::Label*>(panel->getChildByTag(kMonsterLabelTag)) : nullptr;
    if (!label) return;
    // The first figure is the dead, worked out as the total minus the monsters still in the
    // builder's list: 8 counted and 5 left shows "3/8".
    const long total = _gameManager->getMonsterCount();
    const long living = static_cast<long>(MapUtil::getInstance()->getMonsters().size());
    char text[48];
    std::snprintf(text, sizeof text, "%ld/%ld", total - living, total);
    label->setString(text);
}

void GameUILayer::_showBossHp(fl::Ref*) {
    // Two bosses share one bar: the second announcement changes nothing.
    if (_bossBar) return;
    fl::Node* node = fl::Node::create();
    fl::Sprite* back = fl::Sprite::createWithSpriteFrameName("boss_hp_bg.png");
    if (back) node->addChild(back);
    _bossBar = makeBar("boss_hp.png", fl::Vec2(1, 0));
    if (_bossBar) node->addChild(_bossBar);
    if (fl::Sprite* icon = fl::Sprite::createWithSpriteFrameName(sceneLetters() + "_boss_icon.png")) {
        icon->setAnchorPoint(fl::Vec2(0, 0));
        const fl::Vec2 at = back ? back->getPosition() : fl::Vec2();
        // The icon starts 20 units to the right of the background, whose position is its centre:
        // 400 wide at x = 0 puts the icon at 220. Without a background it starts at 20.
        icon->setPosition(fl::Vec2(at.x + widthOf(back) / 2 + 20, at.y));
        node->addChild(icon);
    }
    node->setScale(_gameManager->getScaleFactor());
    node->setPosition(VisibleRect::bottom() + fl::Vec2(0, 20));
    addChild(node, 0, kBossNodeTag);
    // Held as a percentage, not as the boss's real hit points, so it starts full at 100.
    _bossHp = 100;
    _bossDeadPosted = false;
}

void GameUILayer::_updateBossHp(fl::Ref* sender) {
    if (!_bossBar || _bossDeadPosted) return;
    // A payload of 20 takes one percent, so 2000 in total empties the bar. The cast comes before
    // the division so that small hits count too: 10 takes 0.5.
    _bossHp -= static_cast<float>(readIntPayload(sender)) / 20;
    _bossBar->stopAllActions();
    // Starts from what the bar shows at this moment, so a hit during a running animation continues
    // without a jump. The old animation is stopped first, or both would set the percentage. The
    // value may fall below 0, and only the bar's target is clamped.
    _bossBar->runAction(
        fl::ProgressFromTo::create(kBarSeconds, _bossBar->getPercentage(), std::max(_bossHp, 0.0f)));
    if (_bossHp <= 0) {
        // Set before posting, so that a further hit reported while the observers are still running
        // cannot announce the death twice.
        _bossDeadPosted = true;
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kBossDead);
    }
}

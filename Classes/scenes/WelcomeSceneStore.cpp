// The welcome scene's store: health bottles and timer bombs for coins, the
// balance label, and the fly-up when the platform reports bought coins.

#include <cstdio>
#include <string>

#include "Util.h"
#include "VisibleRect.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/storage/SettingsStore.h"
#include "scenes/WelcomeScene.h"
#include "scenes/WelcomeSceneParts.h"

namespace {

constexpr const char* kCoinKey = "key_coin_num";
constexpr const char* kHpBottleKey = "hp_bottle_num";
constexpr const char* kTimerBombKey = "timer_bomb_num";
constexpr const char* kInfoFont = "font/font_04.fnt";

// snprintf cuts the text to the buffer and ends it with a zero. Four 32-bit numbers of at most 11
// characters and 33 bytes of UTF-8 words make 77, so the 128 bytes are enough; longer words must
// keep that true.
std::string coinInfoText(int points, int coins, int bottles, int timers) {
    char text[128];
    std::snprintf(text, sizeof text, "积分:%d 金币:%d \n 血瓶:%d 定时:%d", points, coins, bottles, timers);
    return text;
}

}  // namespace

void WelcomeScene::_showStore(fl::Ref*) {
    _setShieldEnabled(true);
    _showTargetMenuItem(_backItem);
    _hideTargetMenuItem(_storeItem);
    // Captures just the scene pointer, so it can be handed to _hideCurrentStatus and run after
    // this method has returned.
    auto build = [this] {
        _setNavStatus(NavStatus::Store);
        struct Item {
            const char* normal;
            const char* pressed;
            fl::Vec2 position;
            fl::Node* layer;
            bool bottle;
        };
        const Item items[] = {
            {"shop_item_timerbomb_normal.png", "shop_item_timerbomb_press.png", {750, 80}, _nearLayer, false},
            {"shop_item_hp_normal.png", "shop_item_hp_press.png", {200, 230}, _midLayer, true},
        };
        for (const Item& it : items) {
            bool bottle = it.bottle;
            fl::SpriteMenuItem* b = welcome::button(
                it.normal, it.pressed, "",
                [this, bottle](fl::MenuItem* item) { bottle ? _buyHpBottle(item) : _buyTimerBomb(item); },
                fl::Size(300, 300));
            b->setAnchorPoint(fl::Vec2(0.5f, 0));
            b->setPosition(it.position);
            b->setScale(0);
            b->runAction(fl::EaseAction::create(fl::ScaleTo::create(0.3f, 1.0f), fl::EaseType::BackOut));
            if (fl::Label* one = fl::Label::createWithBMFont("font/number03.fnt", "1")) {
                one->setAnchorPoint(fl::Vec2(0, 0.5f));
                fl::Size s = b->getContentSize();
                one->setPosition(fl::Vec2(s.width - 20, s.height - 40));
                b->addChild(one);
            }
            fl::Menu* menu = fl::Menu::createWithItem(b);
            menu->setAnchorPoint(fl::Vec2(0, 0));
            menu->setPosition(fl::Vec2(0, 0));
            _joinFocus(menu);
            it.layer->addChild(menu);
        }
        // Matches the 0.3 s in which the items grow, and lowers the shield raised at the top of
        // _showStore. It is set before the label is made, so the store can be used even when the
        // label fails.
        _delayCall(0.3f, [this] { _setShieldEnabled(false); });

        fl::Label* info = fl::Label::createWithBMFont(kInfoFont, coinInfoText(0, 1000, 3, 3));
        if (!info) {
            fl::logWarn("welcome: the store's balance cannot be shown");
            return;
        }
        info->setAnchorPoint(fl::Vec2(1, 0));
        info->setScale(_scaleFactor * 0.7f);
        // The label starts 300 beyond the right edge and moves 330 to the left. Its anchor is the
        // lower right corner, so its text ends 30 inside the edge.
        info->setPosition(fl::Vec2(VisibleRect::right().x + 300, 15));
        info->runAction(
            fl::EaseAction::create(fl::MoveBy::create(0.2f, fl::Vec2(-330, 0)), fl::EaseType::BackOut));
        addChild(info, 0, kCoinInfoTag);
        // The label's first words are a stand-in: the real numbers replace them before any frame is drawn.
        _updateCoinInfo(nullptr);
    };
    // Back to a store left below another screen: that screen has gone already,
    // and hiding it again would leave the stack with two store entries.
    if (!_navStack.empty() && _navStack.back() == NavStatus::Store) {
        build();
        return;
    }
    _setNavStatus(_navStatus);
    _hideCurrentStatus(build);
}

// The items shrink over the given duration while the balance label slides out on its own 0.2 s
// clock and then removes itself. A store without a label just shrinks.
void WelcomeScene::_hideStore(float duration, std::function<void()> callback) {
    _shrinkAway(duration, std::move(callback));
    if (fl::Node* info = getChildByTag(kCoinInfoTag)) {
        info->setTag(fl::Node::kInvalidTag);  // gone at once for the label's readers, though it still slides
        info->runAction(fl::Sequence::create(
            {fl::EaseAction::create(fl::MoveBy::create(0.2f, fl::Vec2(300, 0)), fl::EaseType::BackIn),
             fl::RemoveSelf::create()}));
    }
}

// Reads the numbers afresh from the settings each time, so a purchase must have been stored before
// this is called. It does nothing when no label carries the tag, as when the store is closed or is
// being left.
void WelcomeScene::_updateCoinInfo(fl::Ref*) {
    auto* info = dynamic_cast<fl::Label*>(getChildByTag(kCoinInfoTag));
    if (!info) return;
    fl::SettingsStore* store = fl::SettingsStore::getInstance();
    int points = Util::getPoint(), coins = store->getInt(kCoinKey), bottles = store->getInt(kHpBottleKey),
        timers = store->getInt(kTimerBombKey);
    fl::logDebug("store balance: points %d, coins %d, health bottles %d, timer bombs %d", points, coins,
                 bottles, timers);
    info->setString(coinInfoText(points, coins, bottles, timers));
}

// Shows the gain and changes no stored number. The text rises from 100 below the centre to 200
// above it while fading in for 0.3 s, rests for 0.3 s, then swells to three times its size while
// fading out for 0.2 s. After 0.8 s in all it removes itself.
void WelcomeScene::_buyCoin(fl::Ref*) {
    fl::Label* fly = fl::Label::createWithBMFont(kInfoFont, "金币+1000", fl::TextAlignment::Center);
    if (!fly) {
        fl::logWarn("welcome: the bought coins cannot be shown");
        return;
    }
    fly->setAnchorPoint(fl::Vec2(0.5f, 0.5f));
    fly->setOpacity(0);
    fly->setPosition(VisibleRect::center() - fl::Vec2(0, 100));
    addChild(fly);
    fly->runAction(fl::Sequence::create(
        {fl::Spawn::create({fl::MoveBy::create(0.3f, fl::Vec2(0, 300)), fl::FadeTo::create(0.3f, 255)}),
         fl::DelayTime::create(0.3f),
         fl::Spawn::create({fl::ScaleTo::create(0.2f, 3), fl::FadeTo::create(0.2f, 0)}),
         fl::RemoveSelf::create()}));
}

// Takes the price and adds one item of stockKey, or returns false with nothing written. Having
// exactly the price is enough: 500 coins at a price of 500 leave 0. The label is not touched, so
// the callers refresh it.
bool WelcomeScene::_purchase(int price, const char* stockKey) {
    fl::SettingsStore* store = fl::SettingsStore::getInstance();
    int coins = store->getInt(kCoinKey);
    if (coins < price) return false;
    // The coins and the item reach the disk together or not at all.
    fl::SettingsStore::Batch batch(*store);
    // Both writes have to come while the batch object exists. It lives until the method returns,
    // so a write moved out to a caller would no longer be part of it.
    store->setInt(kCoinKey, coins - price);
    store->setInt(stockKey, store->getInt(stockKey) + 1);
    return true;
}

// With too few coins the player gets the charge prompt and the label stays as it was. Otherwise
// the label is refreshed from the stock that _purchase has just stored. _buyTimerBomb follows the
// same pattern with its own price and key.
void WelcomeScene::_buyHpBottle(fl::MenuItem*) {
    if (!_purchase(kHpBottlePrice, kHpBottleKey)) {
        Util::chargeConfirm();
        return;
    }
    _updateCoinInfo(nullptr);
    Util::toast("血瓶购买成功!");
}

void WelcomeScene::_buyTimerBomb(fl::MenuItem*) {
    if (!_purchase(kTimerBombPrice, kTimerBombKey)) {
        Util::chargeConfirm();
        return;
    }
    Util::toast("定时炸弹购买成功!");
    _updateCoinInfo(nullptr);
}

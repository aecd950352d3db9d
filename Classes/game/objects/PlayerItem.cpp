/*
 * Drops collectable items on map cells and applies their effect when the player touches them. A
 * drop is rolled, checked and added to the tile layer; on entering, the item starts its animations
 * and a per-frame overlap test, which ends in the pick-up that changes the game state, notifies
 * listeners and removes the item. The speed boost outlives its item: its timer runs on the running
 * scene, and the shoe count in the game state tells how many intervals remain. The speed to
 * restore is kept in a file-level variable shared by the pick-up and the timer's tick.
 */
#include "game/objects/PlayerItem.h"

#include <cstdlib>

#include "GameEvents.h"
#include "Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameManager.h"
#include "game/PlayerInfoParam.h"
#include "game/objects/MapObject.h"
#include "game/objects/Player.h"

namespace {

constexpr const char* kCoinKey = "key_coin_num";
constexpr int kSmallCoin = 50;
constexpr int kBigCoin = 100;

// The player's speed when the boost began: what the boost's end restores.
float g_speedBeforeBoost = 0;

// Row 0 is the appearing animation and row 1 the idle loop.
fl::Animation* itemAnimation(const std::string& name, int row) {
    return fl::AnimationCache::getInstance()->getAnimation(name + "_" + std::to_string(row));  // "%s_%d"
}

}  // namespace

PlayerItem* PlayerItem::create() {
    return fl::createAutoreleased<PlayerItem>();
}

PlayerItem* PlayerItem::createWithSpriteFrame(fl::SpriteFrame* frame) {
    auto* item = new PlayerItem();
    // Until autorelease is called this function owns the item, so a failed init has to delete it
    // here.
    if (!(frame ? item->initWithSpriteFrame(frame) : item->init())) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

PlayerItem* PlayerItem::createWithSpriteFrameName(const std::string& name) {
    fl::SpriteFrameCache* cache = fl::SpriteFrameCache::getInstance();
    fl::SpriteFrame* frame = cache->hasSpriteFrame(name) ? cache->getSpriteFrameByName(name) : nullptr;
    if (!frame) fl::logError("Invalid spriteFrameName: %s", name.c_str());
    // An unknown name is logged but still yields an item, made without a frame through the plain
    // init.
    return createWithSpriteFrame(frame);
}

// Returns an index into the item kinds, or -1 for no drop. Indices 0, 1, 2 and 4 come up in 1 of
// 10 rolls each, index 3 in 1 of 30, so about 43 of 100 calls give an index.
int PlayerItem::rollDrop() {
    const int r = static_cast<int>(lrand48() % 10);
    if (r > 4) return -1;
    // The power item needs a second roll: it drops a third as often as the others.
    if (r == 3 && lrand48() % 3 != 0) return -1;
    return r;
}

PlayerItem* PlayerItem::dropAt(MapObject* tile) {
    if (!tile) return nullptr;
    const int row = tile->getRow();
    const int col = tile->getCol();
    const int index = rollDrop();
    if (index < 0) return nullptr;
    GameManager* game = GameManager::getInstance();
    // A local copy of the list, so the reference to the kind taken below stays valid until the
    // function returns.
    const std::vector<PlayerItemType> kinds = game->getPlayerItems();
    if (static_cast<size_t>(index) >= kinds.size()) {
        fl::logWarn("item index %d is beyond the %zu item kinds; nothing dropped", index, kinds.size());
        return nullptr;
    }
    const PlayerItemType& kind = kinds[static_cast<size_t>(index)];
    // Both animations are checked before anything is created, so a kind lacking one never reaches
    // the map.
    if (!itemAnimation(kind.name, 0) || !itemAnimation(kind.name, 1)) {
        fl::logWarn("item %s has no animation; nothing dropped", kind.name.c_str());
        return nullptr;
    }
    fl::Node* layer = game->getMapTileLayer();
    if (!layer) {
        fl::logWarn("no map to drop item %s on", kind.name.c_str());
        return nullptr;
    }
    PlayerItem* item = create();
    if (!item) return nullptr;
    // The type must be set before addChild, because onEnter builds the animation names from it.
    item->setItemType(kind);
    item->setLocalZOrder(row * 10);
    item->setIdx(index);
    item->setPosition(
        tile->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
    layer->addChild(item);
    return item;
}

void PlayerItem::onEnter() {
    fl::Sprite::onEnter();
    fl::Animation* appear = itemAnimation(_itemType.name, 0);
    // The callback below captures this reference, which keeps the idle animation alive while the
    // appearing one plays.
    fl::RefPtr<fl::Animation> idle(itemAnimation(_itemType.name, 1));
    if (appear && idle) {
        runAction(fl::Sequence::create({fl::Animate::create(appear), fl::CallFunc::create([this, idle]() {
                                            runAction(
                                                fl::RepeatForever::create(fl::Animate::create(idle.get())));
                                        })}));
    } else if (idle) {
        runAction(fl::RepeatForever::create(fl::Animate::create(idle.get())));
    }
    setAnchorPoint(fl::Vec2(0.5f, 0));
    scheduleUpdate();
}

fl::Rect PlayerItem::getPickUpBox() const {
    fl::Rect box = getBoundingBox();
    // The size is fixed, but the origin still comes from the sprite's bounding box.
    box.size = fl::Size(kPickUpWidth, kPickUpHeight);
    return box;
}

void PlayerItem::update(float) {
    Player* player = GameManager::getInstance()->getPlayer();
    if (!player || !player->isRunning()) return;
    if (getPickUpBox().intersectsRect(player->getBoundingBox())) _pickUp(player);
}

void PlayerItem::_pickUp(Player* player) {
    // Removing the item from its parent inside its own update must not free it mid-call.
    fl::RefPtr<PlayerItem> keep(this);
    GameManager* game = GameManager::getInstance();
    PlayerInfoParam* info = PlayerInfoParam::create();
    info->setType(static_cast<PlayerInfoParam::TYPE>(_itemType.kind));
    switch (_itemType.kind) {
        case PlayerInfoParam::TYPE_BOMB_NUM:
            game->setBombNum(game->getBombNum() + 1);
            info->setValue(game->getBombNum());
            Util::playEffect("music/soundEffect/item_get_bombnum.mp3", false);
            break;
        case PlayerInfoParam::TYPE_SHOE:
            game->setShoe(game->getShoe() + 1);
            // A shoe taken during a boost only raises the count. Saving the speed again would
            // record the boosted value as the normal one, and multiplying again would stack the
            // boost.
            if (!isBoostRunning()) {
                g_speedBeforeBoost = player->getSpeed();
                player->setSpeed(g_speedBeforeBoost * kBoostFactor);
                checkShoeNum();
            }
            info->setValue(game->getShoe());
            Util::playEffect("music/soundEffect/item_get_shoe.mp3", false);
            break;
        case PlayerInfoParam::TYPE_BOMB_POWER:
            game->setBombPower(game->getBombPower() + 1);
            info->setValue(game->getBombPower());
            Util::playEffect("music/soundEffect/item_get_power.mp3", false);
            break;
        case PlayerInfoParam::TYPE_COIN: {
            fl::SettingsStore* store = fl::SettingsStore::getInstance();
            // Index 0 is the small coin and any other index the big one: with 120 stored, the
            // total becomes 170 or 220.
            const int coins = store->getInt(kCoinKey) + (_idx != 0 ? kBigCoin : kSmallCoin);
            store->setInt(kCoinKey, coins);
            info->setValue(coins);
            Util::playEffect(_idx != 0 ? "music/soundEffect/item_get_big_coin.mp3"
                                       : "music/soundEffect/item_get_little_coin.mp3",
                             false);
            break;
        }
        default:
            // An unknown kind changes no counter, yet the item still scores, notifies and
            // disappears below.
            fl::logWarn("item %s has kind %d, which has no effect", _itemType.name.c_str(), _itemType.kind);
            break;
    }
    game->score(kPickUpScore);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdatePlayerInfo, info);
    removeFromParent();
}

// The tagged action on the scene is itself the boost's state; there is no separate flag to keep in
// step.
bool PlayerItem::isBoostRunning() {
    fl::Scene* scene = fl::Director::getInstance()->getRunningScene();
    return scene && scene->getActionByTag(kBoostActionTag);
}

// Starts a full interval from now, replacing a timer already under way.
void PlayerItem::checkShoeNum() {
    fl::Scene* scene = fl::Director::getInstance()->getRunningScene();
    if (!scene) {
        fl::logWarn("no running scene to time the speed boost on");
        return;
    }
    // At most one boost timer.
    scene->stopActionByTag(kBoostActionTag);
    _runBoostTimer();
}

void PlayerItem::_runBoostTimer() {
    fl::Scene* scene = fl::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The tick reads the game state only: the item that started the boost is long gone.
    fl::Action* timer = fl::Sequence::create(
        {fl::DelayTime::create(kBoostSeconds), fl::CallFunc::create([]() { _boostTick(); })});
    // isBoostRunning and checkShoeNum find the timer by this tag.
    timer->setTag(kBoostActionTag);
    scene->runAction(timer);
}

// Each tick uses up one shoe. With two collected, the first tick leaves 1 and starts another
// interval; the second leaves 0 and restores the speed, so the boost lasts two intervals.
void PlayerItem::_boostTick() {
    GameManager* game = GameManager::getInstance();
    game->setShoe(game->getShoe() - 1);
    PlayerInfoParam* info = PlayerInfoParam::create();
    info->setType(PlayerInfoParam::TYPE_SHOE);
    info->setValue(game->getShoe());
    // Posted before the check below, so listeners also receive the final count.
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdatePlayerInfo, info);
    if (game->getShoe() < 1) {
        // The player is looked up afresh because it may be gone by the time the interval ends;
        // then there is no speed to restore.
        if (Player* player = game->getPlayer()) player->setSpeed(g_speedBeforeBoost);
        return;
    }
    _runBoostTimer();
}

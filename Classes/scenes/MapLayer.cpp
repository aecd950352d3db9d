#include "scenes/MapLayer.h"

#include <algorithm>

#include "VisibleRect.h"
#include "engine/director/Director.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace {
// How far past the screen centre the player may walk before the map follows.
constexpr float kDeadZone = 20;
// The player's update runs at 10; the camera follows it in the same frame.
constexpr int kCameraPriority = 11;
}  // namespace

MapLayer* MapLayer::create() {
    return fl::createAutoreleased<MapLayer>();
}

void MapLayer::onEnter() {
    fl::Node::onEnter();
    const fl::Size tiles = MapUtil::getInstance()->getMapSize();
    const float s = GameManager::getInstance()->getScaleFactor();
    const fl::Size win = fl::Director::getInstance()->getWinSize();
    // A map no larger than the window has nothing to scroll: a negative limit
    // would push the map away from its corner as soon as the player walks.
    _horizontalLimit = std::max(0.0f, (tiles.width - 1) * 80 * s - win.width);
    _verticalLimit = std::max(0.0f, (tiles.height - 1) * 80 * s - win.height);
    scheduleUpdateWithPriority(kCameraPriority);
    _origin = getPosition();
    _scrollOffset = fl::Vec2(0, 0);
}

void MapLayer::update(float) {
    // Without a player (a level that has none) the map stays where the scene put it.
    Player* player = GameManager::getInstance()->getPlayer();
    if (!player || !player->getParent()) return;
    const fl::Vec2 world = player->getParent()->convertToWorldSpace(player->getPosition());
    followPlayer(world, player->getIsCollision(), player->getWalkSpeed(), player->getSmartDirection());
}

void MapLayer::followPlayer(const fl::Vec2& player, bool blocked, const fl::Vec2& walkSpeed,
                            WalkDirection direction) {
    if (blocked) return;
    const fl::Vec2 v = walkSpeed * GameManager::getInstance()->getScaleFactor();
    const fl::Vec2 c = VisibleRect::center();
    switch (direction) {
        case WalkDirection::Up:
            if (player.y > c.y + kDeadZone) _scrollOffset = _scrollOffset + v;
            _scrollOffset.y = std::min(_scrollOffset.y, 0.0f);
            break;
        case WalkDirection::Down:
            if (player.y < c.y - kDeadZone) _scrollOffset = _scrollOffset + v;
            _scrollOffset.y = std::max(_scrollOffset.y, -_verticalLimit);
            break;
        case WalkDirection::Left:
            if (player.x < c.x - kDeadZone) _scrollOffset = _scrollOffset + v;
            _scrollOffset.x = std::max(_scrollOffset.x, 0.0f);
            break;
        case WalkDirection::Right:
            if (player.x > c.x + kDeadZone) _scrollOffset = _scrollOffset + v;
            _scrollOffset.x = std::min(_scrollOffset.x, _horizontalLimit);
            break;
        default:
            break;
    }
    setPosition(_origin - _scrollOffset);
}

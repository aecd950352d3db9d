/*
 * Tests boxes against the running game's player and against the obstacle grid. The two hurt
 * functions first give up once the game is over, then look up the player, then share one helper
 * that compares the boxes and passes on the damage. The obstacle test touches no player: it turns
 * a box into a range of cells and asks the map about them.
 */
#include "game/objects/PlayerContact.h"

#include <cmath>

#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace PlayerContact {

namespace {
constexpr float kTile = MapUtil::kTileSize;

bool hurtIfTouching(Player* player, const fl::Rect& playerBox, const fl::Rect& box, float damage) {
    if (!playerBox.intersectsRect(box)) return false;
    player->beAttack(damage);
    return true;
}
}  // namespace

Player* playerOnMap() {
    Player* player = GameManager::getInstance()->getPlayer();
    // A registered player without a parent is off the map, so callers get null instead of hitting
    // it.
    return player && player->getParent() ? player : nullptr;
}

bool hurtOnContact(const fl::Rect& box, float damage) {
    if (GameManager::getInstance()->getIsGameOver()) return false;
    Player* player = playerOnMap();
    return player && hurtIfTouching(player, player->getBoundingBox(), box, damage);
}

bool hurtFeetOnContact(const fl::Rect& box, float height, float damage) {
    if (GameManager::getInstance()->getIsGameOver()) return false;
    Player* player = playerOnMap();
    if (!player) return false;
    fl::Rect feet = player->getBoundingBox();
    // The box's origin is its bottom edge, so changing the height moves the top edge while the
    // feet stay put.
    feet.size.height = height;
    return hurtIfTouching(player, feet, box, damage);
}

bool obstacleIntersects(MapUtil* mapUtil, const fl::Rect& box, float mapHeight) {
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    // Cell c spans x in [c x 80, c x 80 + 80); row r spans y in [H - r x 80 - 80, H - r x 80).
    // Rectangles that only touch do not intersect, so the ranges below are open at the far ends.
    const int c0 = static_cast<int>(std::floor(box.getMinX() / kTile));
    // Subtracting 1 after ceil leaves out a cell the box merely touches: x from 80 to 160 gives c0
    // = 1 and c1 = ceil(2) - 1 = 1, column 1 alone.
    const int c1 = static_cast<int>(std::ceil(box.getMaxX() / kTile)) - 1;
    const int r0 = static_cast<int>(std::floor((mapHeight - box.getMaxY()) / kTile));
    const int r1 = static_cast<int>(std::ceil((mapHeight - box.getMinY()) / kTile)) - 1;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const fl::Rect cell(static_cast<float>(c) * kTile,
                                mapHeight - static_cast<float>(r) * kTile - kTile, kTile, kTile);
            if (!cell.intersectsRect(box)) continue;
            if (mapUtil->getObstacleAt(fl::Vec2(static_cast<float>(c), static_cast<float>(r)))) return true;
        }
    }
    return false;
}

}  // namespace PlayerContact

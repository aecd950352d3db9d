#pragma once
// How traps, fire walls and projectiles reach the player: through the running
// game's state, and not at all once the game is over, so a level the door has
// won cannot turn into a loss (a revival ends the game over, and hits count again).

#include "engine/core/Geometry.h"

class MapUtil;
class Player;

namespace PlayerContact {

/// Damage of every trap and projectile hit.
constexpr float kHitDamage = 33;

/// The running game's player while it stands on the map, or null.
Player* playerOnMap();
/// Calls Player::beAttack(damage) when the game is not over and the player's
/// collision box intersects `box`; true when it did.
bool hurtOnContact(const fl::Rect& box, float damage = kHitDamage);
/// As hurtOnContact, testing only the bottom `height` points of the player's box (its feet).
bool hurtFeetOnContact(const fl::Rect& box, float height, float damage = kHitDamage);
/// True when an object of the obstacle list stands on a cell whose rectangle
/// (column x 80, H - row x 80 - 80, 80, 80) intersects `box`; the same answer a walk
/// over the list gives, asked of the cells the box covers.
bool obstacleIntersects(MapUtil* mapUtil, const fl::Rect& box, float mapHeight);

}  // namespace PlayerContact

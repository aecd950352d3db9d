// Placeholder bodies so that the game links while the player is being built;
// the player's own work replaces this file whole.
#include "game/objects/Player.h"

Player::Player() = default;
Player::~Player() = default;
Player* Player::create(MapCell* cell) { return createWithCell<Player>(cell); }
bool Player::initWithMapCell(MapCell* cell) { return MapObject::initWithMapCell(cell); }
void Player::run() {}
void Player::onEnter() { MapObject::onEnter(); }
void Player::onExit() { MapObject::onExit(); }
fl::Rect Player::getBoundingBox() const {
    const fl::Vec2 p = getPosition();
    return fl::Rect(p.x - _width / 2, p.y + _footPos, _width, _height);
}
void Player::update(float) {}
fl::Vec2* Player::getCoordinate() { return &_coordinate; }
void Player::walk(WalkDirection, bool) {}
std::string Player::getDirectionStr() const { return "down"; }
void Player::stand() {}
void Player::beAttack(float) {}
void Player::die() {}
void Player::_revive(fl::Ref*) {}
Bomb* Player::addBomb(Bomb::BombType) { return nullptr; }
void Player::loadPlayerInfo() {}

#pragma once
// The character the user steers across the level's grid.
//
// Movement (per-frame update, priority 10) is a fixed displacement per frame:
// the frame time is ignored. The player looks ahead only near cell alignments
// and slides around obstacle corners into the free lane. Its life cycle
// (entrance, breathing, hurt blink, death, revival, laying bombs) runs as
// actions on the player itself, so removing it stops every timer.
//
// Hazards (flames, monsters) are read from the map builder's shared lists; a
// later kind of hazard only has to fill its list.

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "game/objects/Bomb.h"
#include "game/objects/MapObject.h"
#include "game/objects/WalkDirection.h"

class Player : public MapObject {
public:
    /// Marks "no direction yet" right after creation and during revival.
    static constexpr int kNoDirection = 999;
    static constexpr int kUpdatePriority = 10;
    /// Action tags of the walking and the breathing loops.
    static constexpr int kWalkActionTag = 0;
    static constexpr int kBreathActionTag = 1;

    static constexpr const char* kRoleTable = "res/players.bin";
    /// Damage of a flame touching the player.
    static constexpr float kFlameDamage = 50;
    /// HP every role starts with, whatever the role table says.
    static constexpr float kStartHP = 99;

    /// The player of `cell` (type 88) with the selected role's animations and
    /// table values, registered as the game state's player; null when the
    /// sprite cannot be made (nothing is registered then).
    static Player* create(MapCell* cell);

    bool initWithMapCell(MapCell* cell) override;
    /// The entrance: "chuchang" three times, then stand; attaches the marker.
    void run() override;
    void onEnter() override;
    void onExit() override;
    /// The collision box: origin (x - width / 2, y + footPos), size (width, height).
    fl::Rect getBoundingBox() const override;
    void update(float dt) override;

    /// Recomputes the grid coordinate from the feet, sets the drawing order and
    /// returns the stored coordinate (owned by the player).
    fl::Vec2* getCoordinate();
    /// Starts walking in `direction`; `force` restarts the walk even when the
    /// direction is unchanged or the game is over.
    void walk(WalkDirection direction, bool force);
    /// "up", "left", "right", or "down" for every other value.
    std::string getDirectionStr() const;

    /// Stops walking and breathes facing the last direction.
    void stand();
    /// A hit (negative damage heals): blink and 2 s of invulnerability, or death at HP 0.
    virtual void beAttack(float damage);
    void die();
    /// Handler of "player_revive".
    void _revive(fl::Ref* sender);
    /// Lays a bomb of `type` on the player's cell; null when none is left, the
    /// cell holds a bomb already, or the game is over.
    Bomb* addBomb(Bomb::BombType type);
    /// Width, height, speed and foot offset of the selected role; HP 99. A missing
    /// or unreadable table, a missing role, or a value that is not a whole number
    /// in its range (width and height 1 to 80, speed 1 to 8, foot offset 1 to 26)
    /// is logged and the role's default used instead.
    void loadPlayerInfo();

    virtual float getWidth() const { return _width; }
    virtual void setWidth(float w) { _width = w; }
    virtual float getHeight() const { return _height; }
    virtual void setHeight(float h) { _height = h; }
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float s) { _speed = s; }
    virtual float getFootPos() const { return _footPos; }
    virtual void setFootPos(float f) { _footPos = f; }
    virtual float getHP() const { return _HP; }
    virtual void setHP(float hp) { _HP = hp; }
    virtual std::string getRoleName() const { return _roleName; }
    virtual void setRoleName(std::string name) { _roleName = std::move(name); }
    virtual WalkDirection getWalkDirection() const { return _walkDirection; }
    virtual void setWalkDirection(WalkDirection d) { _walkDirection = d; }
    virtual fl::Vec2 getWalkSpeed() const { return _walkSpeed; }
    virtual void setWalkSpeed(const fl::Vec2& s) { _walkSpeed = s; }
    virtual fl::Vec2 getLvDaiSpeed() const { return _lvDaiSpeed; }
    virtual void setLvDaiSpeed(const fl::Vec2& s) { _lvDaiSpeed = s; }
    virtual WalkDirection getSmartDirection() const { return _smartDirection; }
    virtual void setSmartDirection(WalkDirection d) { _smartDirection = d; }
    virtual bool getIsCollision() const { return _isCollision; }
    virtual void setIsCollision(bool c) { _isCollision = c; }
    virtual WalkDirection getLvDaiDirection() const { return _lvDaiDirection; }
    virtual void setLvDaiDirection(WalkDirection d) { _lvDaiDirection = d; }
    /// True while hits hurt.
    bool getAttackable() const { return _attackable; }
    /// True from a death until the next revival.
    bool getIsDead() const { return _isDead; }

    Player();
    ~Player() override;

private:
    /// The role's animations, cut from its three sheets into the animation cache.
    void _buildAnimations();
    /// Flames, then monsters: the first of each whose box meets the player's hits it.
    void _touchHazards();
    /// True once the level is decided (lost, or won by the exit door): hits and bombs no longer count.
    bool _isLevelOver() const;
    /// Runs the cached animation roleName + "_" + `name` forever with `tag`; false when it is missing.
    bool _loop(const std::string& name, int tag);
    /// Positions a new bomb on `cell` and adds it to the map's tile layer.
    Bomb* _placeBomb(Bomb* bomb, const fl::Vec2& cell);

    fl::Vec2 _coordinate;
    bool _attackable = true;
    float _width = 0;
    float _height = 0;
    float _speed = 0;
    float _footPos = 0;
    float _HP = 0;
    std::string _roleName;
    WalkDirection _walkDirection = WalkDirection::None;
    fl::Vec2 _walkSpeed;
    fl::Vec2 _lvDaiSpeed;
    WalkDirection _smartDirection = WalkDirection::None;
    bool _isCollision = false;
    WalkDirection _lvDaiDirection = WalkDirection::None;
    bool _isDead = false;
    // Reused for the per-frame hazard snapshots, so a frame allocates nothing.
    std::vector<fl::RefPtr<MapObject>> _scan;
};

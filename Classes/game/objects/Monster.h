#pragma once
// The enemy character: walks the grid cell by cell choosing free directions
// at random, dies in the player's flames, attacks with its table's skills.
// Three monsters are bosses, told apart by their sheet's file name.
//
// A monster decides only on a cell centre (collision flag set): it draws a
// direction and walks to the next cell's centre when that cell is open;
// boxed in, it draws again every frame. Cells outside the map count as the
// border. Every draw goes through the game's one random source.
//
// Lists: a monster joins the monster list when it enters the map with a
// monster-table row, and leaves it when it leaves the map; only the removal
// at the end of a death posts "update_monster_count" (and "game_pass" for the
// last monster), so a map torn down with monsters on it announces nothing.
//
// Rows the monster cannot walk or animate with (speed not above 0, a frame
// width or frame time not above 0) are logged; such a monster is counted,
// stands on its cell and can still be killed.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/objects/MapObject.h"
#include "game/objects/WalkDirection.h"

class MonsterProperty;

class Monster : public MapObject {
public:
    static constexpr int kTypeMonster = 100;
    /// A monster row's speed over this is the points it walks a frame.
    static constexpr float kSpeedDivisor = 30;
    /// Tag of the walking animation.
    static constexpr int kWalkActionTag = 10010;
    /// Tag of a boss's red flash when a flame touches it.
    static constexpr int kTintActionTag = 10011;
    /// Damage a flame does to a boss's bar on every frame of contact.
    static constexpr int kBossFlameDamage = 50;
    /// A summoning boss stops adding monsters once the monster list holds this
    /// many times the monsters counted when it first summoned.
    static constexpr int kSummonBoundFactor = 3;
    static constexpr const char* kDeathEffect = "music/soundEffect/monster_bombed_dead.mp3";

    static Monster* create(MapCell* cell);
    /// True for the three bosses' sheets.
    static bool isBossFileName(const std::string& fileName);

    /// The plain sprite and the sheet's strips as cached animations ("<file>_up", ...).
    bool initWithMapCell(MapCell* cell) override;
    /// The table row, counting and the monster list, then the placement.
    void onEnter() override;
    /// Out of the monster list.
    void onExit() override;
    /// Flame contact, then the decision on a cell centre, then the move.
    void update(float dt) override;
    /// Walks right and starts the attack loop.
    void run() override;
    /// Death in a flame: blink, removal, reward at once (ordinary monsters).
    void doTileDestory() override;
    /// One cycle of the attack loop: a pause, the attack strip, a skill, again.
    void doTileAttack() override;

    /// The walking animation for `direction` (tag 10010); it does not move the monster.
    void walk(WalkDirection direction);
    /// A ring of MonsterFire (`fire`) or MonsterDiCi (`guzhua`) of half-size size / 2.
    void fire(int size);
    void guzhua(int size);
    /// Boss bombs in a cross: `reach` cells up and left, `reach` - 1 down and right.
    void bullet(int reach);
    /// Three monsters of the summon `kind` on this monster's cell, within the bound.
    void callMonster(int kind);
    /// The boss's death on "boss_dead": its dead strip, a pause, a fade, removal.
    void bossDead(fl::Ref* sender);
    /// What skill number `skill` does: a fire ring or claw ring of `value` (the size
    /// `fire` and `guzhua` take), a boss-bomb cross of reach `value`, or three monsters
    /// of summon kind `value`. Unknown numbers do nothing.
    enum class SkillKind { None, FireRing, ClawRing, BombCross, Summon };
    struct SkillEffect {
        SkillKind kind = SkillKind::None;
        int value = 0;
    };
    static SkillEffect skillEffect(int skill);
    /// Performs skill number `skill` (unknown numbers do nothing).
    void doSkill(int skill);

    bool isBoss() const;
    /// The skills of the monster's row, in table order (no empty pieces).
    std::vector<int> getSkillList() const;

    virtual MonsterProperty* getMonsterProperty() const { return _monsterProperty; }
    virtual void setMonsterProperty(MonsterProperty* p) { _monsterProperty = p; }
    virtual bool getIsCollison() const { return _isCollison; }
    virtual void setIsCollison(bool c) { _isCollison = c; }
    virtual fl::Vec2 getVecSpeed() const { return _vecSpeed; }
    virtual void setVecSpeed(const fl::Vec2& v) { _vecSpeed = v; }
    virtual fl::Vec2 getCornerPoint() const { return _cornerPoint; }
    virtual void setCornerPoint(const fl::Vec2& p) { _cornerPoint = p; }
    virtual WalkDirection getDirection() const { return _direction; }
    virtual void setDirection(WalkDirection d) { _direction = d; }
    virtual fl::Vec2 getNextCoordinate() const { return _nextCoordinate; }
    virtual void setNextCoordinate(const fl::Vec2& c) { _nextCoordinate = c; }
    virtual fl::Vec2 getPrevPosition() const { return _prevPosition; }
    virtual void setPrevPosition(const fl::Vec2& p) { _prevPosition = p; }
    virtual bool getCanMove() const { return _canMove; }
    virtual void setCanMove(bool b) { _canMove = b; }
    virtual WalkDirection getSmartDirection() const { return _smartDirection; }
    virtual void setSmartDirection(WalkDirection d) { _smartDirection = d; }
    virtual bool getSmartWalk() const { return _smartWalk; }
    virtual void setSmartWalk(bool b) { _smartWalk = b; }
    virtual float getSpeedRate() const { return _speedRate; }
    virtual void setSpeedRate(float r) { _speedRate = r; }

    /// True while the monster is dying (its blink and death play): it no longer hurts on contact.
    bool getIsDying() const { return _isDying; }
    /// True while an attack holds it still (from the halt to the strike).
    bool getIsHalted() const { return _halted; }
    /// True when its row or sheet cannot make it walk: it stands where it was placed.
    bool getStandsStill() const { return _standsStill; }

protected:
    bool _isDying = false;

private:
    /// The decision step of a cell centre; true when the chosen step is open.
    bool _chooseStep();
    /// Whether a walker may enter `cell`.
    bool _isOpen(const fl::Vec2& cell) const;
    /// The border ring or outside the map.
    bool _isWall(const fl::Vec2& cell) const;
    /// Moves by the speed vector; arrives on the corner point.
    void _move();
    void _arrive();
    /// Flame contact of this frame; true when the update must end (death).
    bool _touchFlames();
    void _halt();
    void _strike(int skill);
    /// Ring cells of half-size h around the monster, in order of dx then dy.
    std::vector<fl::Vec2> _ringCells(int size) const;
    /// Free for a skill effect: inside the map, not the border, no obstacle.
    bool _freeForEffect(const fl::Vec2& cell) const;
    /// Leaves the map at the end of a death; announces the count, and the level's end.
    void _removeAfterDeath();
    void _buildSheet(MapCell* cell);
    /// Logs `what` once for this monster.
    void _logOnce(int bit, const char* format, const std::string& arg);

    // Read every frame by the flame test: the sheet's name, compared once.
    bool _boss = false;
    bool _halted = false;
    bool _haltedOnCell = false;
    bool _standsStill = false;
    bool _counted = false;
    int _summonBound = -1;
    unsigned _logged = 0;
    MonsterProperty* _monsterProperty = nullptr;
    bool _isCollison = false;
    fl::Vec2 _vecSpeed;
    fl::Vec2 _cornerPoint;
    WalkDirection _direction = WalkDirection::None;
    fl::Vec2 _nextCoordinate;
    fl::Vec2 _prevPosition;
    bool _canMove = false;
    WalkDirection _smartDirection = WalkDirection::None;
    bool _smartWalk = false;
    float _speedRate = 0;
};

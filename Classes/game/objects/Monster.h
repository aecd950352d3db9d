#pragma once
// The enemy character: walks the grid cell by cell choosing free directions
// at random, dies in the player's flames, attacks with its table's skills.
// Three monsters are bosses, told apart by their sheet's file name.

#include "engine/core/Geometry.h"
#include "game/objects/MapObject.h"
#include "game/objects/WalkDirection.h"

class MonsterProperty;

class Monster : public MapObject {
public:
    static constexpr int kTypeMonster = 100;

    static Monster* create(MapCell* cell);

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

    // Movement, attacks, death and the boss behaviour are declared by the
    // monsters' own work.
protected:
    bool _isDying = false;

private:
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

#pragma once
// The bomb the player lays on its cell, and its cross-shaped explosion.
//
// A normal bomb burns its fuse for 3.2 s (8 rounds of its fuse animation); a
// timer bomb waits until it is detonated or a flame reaches it. Each bomb
// explodes exactly once.

#include "game/objects/MapObject.h"

class Bomb : public MapObject {
public:
    enum class BombType : int {
        Timer = 0,
        Normal = 1,
    };
    static constexpr int kTypeBomb = 14;

    /// A bomb of `type` with the game state's bomb power, appended to the bomb
    /// list; lowers the bomb count. The caller positions it and adds it to the
    /// map's tile layer. Null when the sprite cannot be made.
    static Bomb* create(BombType type);

    /// The explosion; does nothing once the bomb has exploded.
    virtual void bomb();
    /// Posts "update_player_info" with the bombs left.
    virtual void updateBombnum();
    virtual BombType getBombType() const { return _bombType; }
    virtual void setBombType(BombType type) { _bombType = type; }
    virtual int getPower() const { return _power; }
    virtual void setPower(int power) { _power = power; }
    virtual float getBombTime() const { return _bombTime; }
    virtual void setBombTime(float t) { _bombTime = t; }
    /// True from the moment the explosion starts.
    bool getExploded() const { return _exploded; }

    int getRow() const override { return _row; }
    void setRow(int row) override { _row = row; }
    int getCol() const override { return _col; }
    void setCol(int col) override { _col = col; }

    // Implementation (initialisation, enter/exit, doTileDestory, animations)
    // is declared by the bombs' own work.
protected:
    bool _exploded = false;
    BombType _bombType = BombType::Normal;
    int _row = 0;
    int _col = 0;
    int _power = 0;
    float _bombTime = 0;
};

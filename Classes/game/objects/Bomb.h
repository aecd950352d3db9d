#pragma once
// The bomb the player lays on its cell, and its cross-shaped explosion.
//
// A normal bomb burns its fuse for 3.2 s (8 rounds of its fuse animation); a
// timer bomb waits until it is detonated or a flame reaches it. Each bomb
// explodes exactly once.
//
// Lists: a bomb joins the bomb list when it is made and the obstacle list when
// it enters the map; it leaves both when it leaves the map (at the end of its
// explosion, or with the map). Lookups during an explosion are made afresh for
// every cell, never over a walk that a chained explosion could change.
//
// Lifetimes: a bomb keeps itself alive until its own explosion returns, so a
// caller holding a plain or reference-counted pointer (the heads-up display's
// timer bomb) may call bomb() at any time; once exploded it does nothing.
//
// Derived bombs (the boss's) reuse the explosion through the protected pieces
// below: the fuse, the picture names, the flame factory and the flame steps.

#include <string>

#include "engine/core/Geometry.h"
#include "game/objects/MapObject.h"

class BombFire;

class Bomb : public MapObject {
public:
    enum class BombType : int {
        Timer = 0,
        Normal = 1,
    };
    static constexpr int kTypeBomb = 14;
    /// Rounds of the normal fuse animation before the explosion.
    static constexpr int kFuseRounds = 8;
    static constexpr const char* kPutEffect = "music/soundEffect/item_put_bomb.mp3";
    static constexpr const char* kExplodeEffect = "music/soundEffect/item_bomb_explode.mp3";

    /// A bomb of `type` with the game state's bomb power, appended to the bomb
    /// list; lowers the bomb count. The caller positions it and adds it to the
    /// map's tile layer. Null when the sprite cannot be made.
    static Bomb* create(BombType type);

    /// Plain sprite, `exploded` cleared, the role's bomb and flame animations.
    bool init() override;
    /// Caches the fuse and flame animations of the selected role.
    void initBombAnimations();

    /// The explosion; does nothing once the bomb has exploded, or while it is
    /// not on a map (its flames would have no cells).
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

    /// Joins the obstacle list, starts the fuse, plays the laying sound.
    void onEnter() override;
    /// Leaves the obstacle list and the bomb list.
    void onExit() override;
    /// A flame reached the bomb: it explodes unless it has already.
    void doTileDestory() override;

protected:
    /// The fuse animation's name: the role's "-zd.png" or "-timer-zd.png".
    virtual std::string _fuseAnimationName() const;
    /// The animation of flame piece `piece` (1 the centre; 2/3 left end/inner,
    /// 4/5 up, 6/7 right, 8/9 down).
    virtual std::string _fireAnimationName(int piece) const;
    /// How long a flame burns when its picture is missing: the length its animation would have.
    virtual float _fireSeconds() const;
    /// A new flame of this bomb's kind.
    virtual BombFire* _createFire() const;

    /// Runs `animation` `rounds` times and then explodes (`rounds` 0: loops
    /// forever). A missing animation is logged; the bomb then waits as long as
    /// `rounds` rounds of `fallbackRound` seconds and explodes all the same.
    void _startFuse(const std::string& animation, int rounds, float fallbackRound);
    /// The centre flame and the four arms (left, up, right, down), each up to
    /// the power in cells: stopped by the border ring and the map's edge, by
    /// the first obstacle (sent doTileDestory unless its type is 15) or by a
    /// burning flame.
    void _throwFlames();
    /// Out of its parent and every list.
    void _finishExplosion();
    /// A flame showing piece `piece` on `cell` at `position`, added to the map's tile layer.
    void _addFire(int piece, const fl::Vec2& cell, const fl::Vec2& position);
    /// The layer flames go to: the game state's map tile layer, else the bomb's parent.
    fl::Node* _fireLayer() const;

    bool _exploded = false;
    BombType _bombType = BombType::Normal;
    int _row = 0;
    int _col = 0;
    int _power = 0;
    float _bombTime = 0;
};

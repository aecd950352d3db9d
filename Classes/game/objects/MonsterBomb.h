#pragma once
// The bomb a boss lays with its bomb skill: a Bomb with the boss's pictures,
// a fixed fuse of 3.2 s, no part in the player's bomb stock and no events.
// Its flames are MonsterBombFire: they hurt the player like any flame, set
// off bombs and break tiles, but monsters do not react to them.
//
// Lists: it joins the bomb list when made (so no bomb can be laid on its
// cell), the obstacle list and the boss-bomb list when it enters the map, and
// leaves all three when it leaves the map.

#include <string>

#include "game/objects/Bomb.h"
#include "game/objects/BombFire.h"

class MonsterBomb : public Bomb {
public:
    static constexpr const char* kFuse = "boss-zd.png";

    /// A boss bomb in the bomb list; `type` is not kept (boss bombs have one
    /// behaviour). The creator sets power, column and row and adds it to the
    /// map's tile layer. Null when the sprite cannot be made.
    static MonsterBomb* create(BombType type);

    /// Plain sprite, `exploded` cleared, the boss bomb's animations.
    bool init() override;
    /// Caches the fuse and the nine flame pictures, the same for every role.
    virtual void initBombAnimations();
    /// Stands on its cell's bottom centre, starts the fuse, joins the obstacle
    /// and boss-bomb lists, plays the laying sound.
    void onEnter() override;
    /// Leaves the obstacle, bomb and boss-bomb lists.
    void onExit() override;
    /// The cross of boss flames; nothing for the bomb stock, no events.
    void bomb() override;
    /// Boss bombs are no part of the player's stock.
    void updateBombnum() override {}

protected:
    std::string _fuseAnimationName() const override { return kFuse; }
    std::string _fireAnimationName(int piece) const override;
    float _fireSeconds() const override;
    BombFire* _createFire() const override;
};

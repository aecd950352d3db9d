#pragma once
// A launcher (cell types 15 fire vent, 55 pea shooter, 59 snowman), in the
// obstacle list. Every cycle it idles, waits 3 s, throws: a snowman rolls a
// snowball beside it, the others shoot a bullet from the next cell in their
// direction (argument 0), each for argument 2 cells, once.
//
// The projectile is built from the catalogue cell "bc-雪球-左"; when that cell
// is missing or has fewer than two arguments, it is logged once and the
// launcher keeps idling without throwing.

#include "engine/core/Ref.h"
#include "game/objects/MapObject.h"

class SnowBallOrWorm;

class SnowBallMan : public MapObject {
public:
    static constexpr const char* kProjectileCell = "bc-雪球-左";
    static constexpr float kThrowPause = 3;

    static SnowBallMan* create(MapCell* cell);

    void run() override;
    /// Leaves the obstacle list.
    void onExit() override;
    /// One cycle: idle, pause, throw animation, throw, again.
    void doAnimate();

    /// The last projectile thrown (null before the first throw).
    SnowBallOrWorm* getLastProjectile() const { return _lastProjectile.get(); }
    /// True once the projectile cell turned out unusable.
    bool getIsIdle() const { return _idle; }

private:
    void _throw();

    fl::RefPtr<SnowBallOrWorm> _lastProjectile;
    bool _idle = false;
};

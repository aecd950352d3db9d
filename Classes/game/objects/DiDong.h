#pragma once
// A hole in the ground (cell type 44), in the obstacle list. When the player,
// having stood on one of its four side neighbours, walks away, the hole stirs
// and one time in ten lets a mushroom monster out on the cell the player left.
//
// Spawners never flood the map: nothing comes out once the game is over, nor
// while the level's live monsters number kSpawnBoundFactor times the monsters
// the level placed (counted on the spawner's first frame, at least one), and
// only onto cells of the map. A spawned monster's catalogue cell that is
// missing or has no argument (its monster row) is logged once; the spawner
// then stays idle.

#include <string>

#include "engine/core/Geometry.h"
#include "game/objects/MapObject.h"

class Monster;

class DiDong : public MapObject {
public:
    static constexpr int kType = 44;
    static constexpr const char* kMonsterCell = "蘑菇怪";
    /// One release in this many walks away.
    static constexpr int kReleaseOdds = 10;
    /// Live monsters are held at this many times the monsters the level placed.
    static constexpr int kSpawnBoundFactor = 3;

    static DiDong* create(MapCell* cell);

    /// Nothing: the hole waits for the player.
    void run() override;
    /// The neighbourhood test.
    void update(float dt) override;
    /// Leaves the obstacle list.
    void onExit() override;

    /// The most monsters that may be alive before this spawner releases one.
    int getSpawnBound() const { return _spawnBound; }
    /// True once the spawned monster's cell turned out unusable (the spawner is idle for good).
    bool getIsIdle() const { return _idle; }

protected:
    /// Runs the spawner's animations and release once the player has walked away.
    virtual void _stir();
    /// The hole's release: one in ten, on the remembered player cell.
    virtual void _release();
    /// A monster of `cellName` on (col, row), added beside the spawner; null (nothing made)
    /// when the game is over, the live monsters are at the bound, the cell is off the map,
    /// or the monster's catalogue cell is unusable.
    Monster* _spawn(const char* cellName, int col, int row);
    /// False (the game over, or at the bound): nothing may come out now.
    bool _mayRelease();

    bool _playerBeside = false;
    fl::Vec2 _playerCoordinate;

private:
    int _spawnBound = 0;
    bool _idle = false;
};

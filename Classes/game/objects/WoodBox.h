#pragma once
// A pushable box (cell type 9). It stands in the obstacle list; a player that
// keeps walking into it for 0.2 s slides it one cell (0.3 s) unless a border,
// an obstacle or the exit door is on the next cell (monsters do not stop it).
// While it slides it is in the running game's sliding list and still counts as
// standing on its old cell. Flames destroy it; a destroyed box drops an item.

#include "game/objects/MapObject.h"
#include "game/objects/WalkDirection.h"

class WoodBox : public MapObject {
public:
    static constexpr int kType = 9;
    /// The level of "cl" on which no box moves.
    static constexpr int kFixedBoxLevel = 11;
    static constexpr float kPushDelay = 0.2f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr const char* kMoveEffect = "music/soundEffect/scene_move_box.mp3";
    static constexpr const char* kPushKey = "moveBoxSelect";

    static WoodBox* create(MapCell* cell);

    /// The push test while resting.
    void update(float dt) override;
    /// Remembers that the box was destroyed (only then does it drop an item), then the base destruction.
    void doTileDestory() override;
    /// Leaves the sliding list and the obstacle list; posts "create_player_item" when destroyed.
    void onExit() override;

    /// The push attempt, 0.2 s after the player started pushing.
    void moveBoxSelect(float dt);

    virtual WalkDirection getMovingDirection() const { return _movingDirection; }
    virtual void setMovingDirection(WalkDirection d) { _movingDirection = d; }
    bool getIsMoving() const { return _isMoving; }

private:
    void _land(int col, int row);
    void _leaveSlidingList();
    bool _doorOn(int col, int row) const;

    bool _isMoving = false;
    bool _destroyed = false;
    WalkDirection _movingDirection = WalkDirection::None;
};

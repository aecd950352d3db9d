#pragma once
// The node that holds a level's map (base ground, tile map, border, objects)
// and scrolls it after the player. The game scene anchors it at its top-left
// corner and scales it; from its entering on, a per-frame step at priority 11
// (after the player's movement at 10) moves the map while the player is more
// than 20 points past the screen centre in the direction it is steering.

#include "engine/nodes/Node.h"
#include "game/objects/WalkDirection.h"

class MapLayer : public fl::Node {
public:
    static MapLayer* create();

    /// Computes the scroll limits, keeps the position as the origin, starts the camera.
    void onEnter() override;
    /// The camera step for the game state's player.
    void update(float dt) override;

    /// One camera step. `player` is the player's position in world (screen) points,
    /// `blocked` its collision flag, `walkSpeed` its displacement per frame in map
    /// points and `direction` the direction it is actually moving in.
    void followPlayer(const fl::Vec2& player, bool blocked, const fl::Vec2& walkSpeed,
                      WalkDirection direction);

    /// Largest rightward scroll: (map width in tiles - 1) x 80 x s - window width, at least 0.
    float getHorizontalLimit() const { return _horizontalLimit; }
    /// Largest downward scroll: (map height in tiles - 1) x 80 x s - window height, at least 0.
    float getVerticalLimit() const { return _verticalLimit; }
    /// (0, 0) shows the map's top-left; x in [0, horizontal limit], y in [-vertical limit, 0].
    const fl::Vec2& getScrollOffset() const { return _scrollOffset; }
    const fl::Vec2& getOrigin() const { return _origin; }

private:
    float _horizontalLimit = 0;
    float _verticalLimit = 0;
    fl::Vec2 _scrollOffset;
    fl::Vec2 _origin;
};

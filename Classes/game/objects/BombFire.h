#pragma once
// One burning cell of an explosion. It has no catalogue entry: its creator
// places it, runs its picture once and removes it. While it is on the map it
// is in the flame list, where the player and the monsters look for flames.

#include "game/objects/MapObject.h"

class BombFire : public MapObject {
public:
    static constexpr int kTypeFire = 15;

    /// A plain flame of type 15, auto-released; null when the sprite cannot be made.
    static BombFire* create();

    /// The plain enter step, then into the flame list.
    void onEnter() override;
    /// Out of the flame list.
    void onExit() override;

protected:
    /// Sprite initialisation and the game's shortcuts, for create() and derived flames.
    bool _initFire();
};

#pragma once
// A pick-up item that a destroyed tile may leave on its cell. It is a plain
// sprite, not a map object: it blocks neither walkers nor flames, and flames
// do not destroy it. Each frame it tests the player's collision box; on
// contact it gives its effect, 20 points and an "update_player_info", and
// leaves the map.
//
// The speed boost is one timer on the running scene: it goes with the
// level's scene, so a new level never starts with a boost running. Its end
// restores the player's speed from before the boost.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/nodes/Sprite.h"
#include "game/objects/PlayerItemType.h"

namespace fl {
class SpriteFrame;
}
class MapObject;
class Player;

class PlayerItem : public fl::Sprite {
public:
    /// The box the player must touch: the item's bounding box with this size, origin kept.
    static constexpr float kPickUpWidth = 80;
    static constexpr float kPickUpHeight = 40;
    static constexpr int kPickUpScore = 20;
    static constexpr float kBoostFactor = 1.3f;
    static constexpr float kBoostSeconds = 10;
    /// Tag of the boost timer on the running scene.
    static constexpr int kBoostActionTag = 0x5eed;

    static PlayerItem* create();
    static PlayerItem* createWithSpriteFrame(fl::SpriteFrame* frame);
    /// A name missing from the sprite-frame cache is logged ("Invalid spriteFrameName: %s")
    /// and the item is made without a picture.
    static PlayerItem* createWithSpriteFrameName(const std::string& name);

    /// One drop roll through the game's random source: the index of the kind
    /// dropped, or -1 for none. Small coin, big coin, shoe and bomb 1 in 10
    /// each, power 1 in 30.
    static int rollDrop();
    /// The drop for `tile`, which a flame destroyed: rolls, and puts the kind
    /// rolled on the tile's cell in the game state's map tile layer. Nothing
    /// (logged) for an index beyond the kinds list or a kind without its
    /// animations.
    static PlayerItem* dropAt(MapObject* tile);

    /// Starts the boost timer: every 10 s one shoe is used up, and with the
    /// last one the speed comes back.
    static void checkShoeNum();
    /// Whether the running scene has the boost timer.
    static bool isBoostRunning();

    virtual PlayerItemType getItemType() const { return _itemType; }
    virtual void setItemType(const PlayerItemType& type) { _itemType = type; }
    virtual int getIdx() const { return _idx; }
    virtual void setIdx(int idx) { _idx = idx; }

    /// Appearing animation, then the idle loop; bottom-centre anchor; the pick-up test each frame.
    void onEnter() override;
    void update(float dt) override;
    fl::Rect getPickUpBox() const;

private:
    void _pickUp(Player* player);
    static void _runBoostTimer();
    static void _boostTick();

    PlayerItemType _itemType;
    int _idx = 0;
};

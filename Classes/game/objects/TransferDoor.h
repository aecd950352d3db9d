#pragma once
// The exit door (cell type 36). Closed, it only idles; "game_pass" (the last
// monster's death) opens it, and on level 4 of "md" and "bc" it stands open
// from the start with the bomb button switched off. The first time the centre
// of the player's node box lies inside the open door, the level is won: the
// door swallows the player and posts "game_result". Monsters may walk onto it;
// it is in no list.

#include "game/objects/MapObject.h"

namespace fl {
class Ref;
}

class TransferDoor : public MapObject {
public:
    static constexpr int kType = 36;
    /// The open-door animation's ID.
    static constexpr int kOpenAnimationId = 4;
    static constexpr const char* kPassEffect = "music/soundEffect/play_enter_tongguandian.mp3";

    static TransferDoor* create(MapCell* cell);

    /// The idle animation, for ever.
    void run() override;
    void onEnter() override;
    /// While open: the pass test.
    void update(float dt) override;

    /// Opens the door (observer of "game_pass"; the payload is ignored). Opening
    /// an open door changes nothing.
    void _enableTransfor(fl::Ref* sender);
    bool getIsOpen() const { return _isOpen; }

private:
    void _swallowPlayer();

    bool _isOpen = false;
};

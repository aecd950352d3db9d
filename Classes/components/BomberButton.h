#pragma once
// The bomb button in the bottom-right corner: pressing shows the pressed
// picture, lifting the finger (wherever it is) asks the player for a normal
// bomb. "disable_bomb_button" switches it off for the rest of the level; so
// does the game state's lasting flag when the event came before the button.
// A touch the system cancels restores the ready picture and lays nothing.

#include "engine/nodes/Sprite.h"

namespace fl {
class SingleTouchListener;
class Touch;
}  // namespace fl

class BomberButton : public fl::Sprite {
public:
    static BomberButton* create();
    ~BomberButton() override;

    void addEventListeners();
    void onEnter() override;
    void onExit() override;
    /// Handler of "disable_bomb_button"; the object is ignored.
    void _disableBomb(fl::Ref* sender);

    /// True once switched off (final).
    bool isDisabled() const { return _disabled; }

private:
    bool _onTouchBegan(fl::Touch* touch);
    void _onTouchEnded(fl::Touch* touch);
    void _onTouchCancelled(fl::Touch* touch);

    fl::SingleTouchListener* _listener = nullptr;  // retained while registered
    bool _disabled = false;
};

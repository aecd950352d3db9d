#pragma once
// Keys and game controllers play a level through the same direction pad and
// bomb button as a finger, so the game cannot tell the devices apart.
//
// The arrows and W A S D (by their place on the keyboard), a controller's
// d-pad and its left stick (past a dead zone) hold the pad's knob on its
// circle in the held direction; the last one pressed wins and, when it is
// let go, the one still held takes over. Space, Enter and the controller's
// south button press and release the bomb button. A held direction is sent
// again whenever the player stops under it (end of the entrance, a revival).
//
// Routing: these keys become touches only while the director runs (not
// paused), the game is not over and the running scene holds a direction pad;
// otherwise every key goes to the engine's keyboard listeners, and a
// controller's d-pad, A and B (or Back) move, press and leave through the
// screens' menu focus as the arrows, Enter and Escape do.

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/events/InputFilter.h"

namespace fl {
class Director;
class Node;
}  // namespace fl
class BomberButton;
class DirectionButton;

class DesktopSteering : public fl::InputFilter {
public:
    /// Touch ids of the pad and the button, beyond every finger's and script's.
    static constexpr int kPadTouchId = (1 << 20) + 1;
    static constexpr int kBombTouchId = (1 << 20) + 2;
    /// A stick pushed less than this far (of its full travel) counts as at rest.
    static constexpr float kStickDeadZone = 0.25f;
    /// The per-frame check runs before every game object's update.
    static constexpr int kUpdatePriority = -1000;

    /// Becomes `director`'s input filter and schedules the per-frame check.
    explicit DesktopSteering(fl::Director* director);
    ~DesktopSteering() override;
    DesktopSteering(const DesktopSteering&) = delete;
    DesktopSteering& operator=(const DesktopSteering&) = delete;

    bool filterKey(fl::KeyCode key, fl::KeyCode physical, bool pressed) override;
    void filterStick(float x, float y) override;

    /// The routing rule: whether steering keys drive the pad and button now.
    bool isSteering() const;
    /// Once a frame: re-sends a held direction the player stopped under, and lets go
    /// of the pad and the button when steering ends.
    void update();

    /// The pad and bomb button of the running scene, or null.
    DirectionButton* findPad() const;
    BomberButton* findBombButton() const;

private:
    struct Held {
        int source;  // a KeyCode, or kStickSource
        float angle;
    };
    static constexpr int kStickSource = -1;

    /// A controller button outside play, given to the menu focus; true when it was used.
    bool _moveMenuFocus(fl::KeyCode key);
    void press(int source, float angle);
    void letGo(int source);
    void sync();
    void liftPad();

    fl::Director* _director;
    std::vector<Held> _held;             // in the order they were pressed
    std::vector<fl::KeyCode> _bombKeys;  // bomb keys held since a press while steering
    const fl::Node* _pad = nullptr;      // compared only: the pad our touch went to
    bool _padDown = false;
    float _padAngle = 0;
    fl::Vec2 _padPoint;
    bool _bombDown = false;
    fl::Vec2 _bombPoint;
};

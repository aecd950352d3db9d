#pragma once
// The desktop's way into the pause dialog: Esc or P presses the display's pause
// button (or, with the dialog open, its resume button), and losing the window's
// focus presses the pause button, so the game cannot tell these from a touch.

namespace fl {

/// Registers the Esc / P listener with the director's event dispatcher.
void installPauseKeys();
/// Esc or P: opens the pause dialog of the level being played, or closes it.
void togglePause();
/// Opens the pause dialog when a level is being played and nothing covers it. True when it
/// opened it (then the P key, pressed now, would have done the same).
bool pauseForBackground();

}  // namespace fl

#pragma once

namespace fl {

/// Keys the game and the desktop shell react to.
enum class KeyCode {
    Unknown,
    Escape, Back, Enter, Space, Tab, Backspace,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    // A game controller's buttons, by place: A is the south face button.
    PadUp, PadDown, PadLeft, PadRight, PadA, PadB, PadX, PadY, PadStart, PadBack,
};

/// "escape", "up", "a", "f11", "0", "pad-up", "pad-a"... (lower case); Unknown for anything else.
KeyCode keyCodeFromName(const char* name);
const char* keyCodeName(KeyCode key);

}  // namespace fl

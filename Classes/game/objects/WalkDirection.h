#pragma once
// The direction a walker moves in. Turning back is a change of sign.

enum class WalkDirection : int {
    None = 0,
    Up = 1,
    Down = -1,
    Left = 2,
    Right = -2,
};

/// The direction pointing the other way (None stays None).
inline WalkDirection oppositeDirection(WalkDirection d) {
    return static_cast<WalkDirection>(-static_cast<int>(d));
}

/// The word that names a direction's animations: "up", "down", "left", "right"; "" for None
/// and for values outside the enumeration.
inline const char* walkDirectionWord(WalkDirection d) {
    switch (d) {
        case WalkDirection::Up:
            return "up";
        case WalkDirection::Down:
            return "down";
        case WalkDirection::Left:
            return "left";
        case WalkDirection::Right:
            return "right";
        case WalkDirection::None:
            break;
    }
    return "";
}

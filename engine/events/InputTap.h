#pragma once
// Hears the input that comes into the engine from outside (a window, a
// script, an automated player), before it is dispatched: a recorder of runs
// is one. Events the engine's own translators make from earlier input (a key
// turned into a touch of an on-screen control) are not heard, so that playing
// the heard events again makes the same translations once, not twice.

#include "engine/core/Geometry.h"
#include "engine/events/KeyCode.h"

namespace fl {

enum class TouchPhase;

class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void tapTouch(TouchPhase phase, int touchId, const Vec2& location) = 0;
    /// `physical` is the key at that place on the keyboard (never Unknown here).
    virtual void tapKey(KeyCode key, KeyCode physical, bool pressed) = 0;
    virtual void tapStick(float x, float y) = 0;
};

}  // namespace fl

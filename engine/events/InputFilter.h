#pragma once
// A filter that sees every key and controller-stick event before any keyboard
// listener does. The desktop shell's steering is one: it turns the keys it
// takes into touches of the game's own controls.

#include "engine/events/KeyCode.h"

namespace fl {

class InputFilter {
public:
    virtual ~InputFilter() = default;
    /// True when the filter took the key: no keyboard listener hears it.
    /// `physical` names the key by its place on the keyboard (layout-independent).
    virtual bool filterKey(KeyCode key, KeyCode physical, bool pressed) = 0;
    /// A controller's left stick, each axis in [-1, 1], y up; (0, 0) at rest.
    virtual void filterStick(float x, float y) = 0;
};

}  // namespace fl

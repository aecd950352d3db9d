#pragma once
// Helpers the welcome scene's screens share (not part of its interface).

#include <string>

#include "engine/core/Geometry.h"
#include "engine/nodes/MenuItem.h"

namespace fl {
class FiniteTimeAction;
class Sprite;
}  // namespace fl

namespace welcome {

/// A sprite of an atlas frame; a missing frame is logged and gives null, and
/// the screen goes on without that picture.
fl::Sprite* frameSprite(const std::string& name);

/// A button of atlas frames (the pressed and disabled ones may be missing).
/// Without its normal frame the loss is logged and the button is a plain
/// panel of `fallback` size, so it can still be seen and pressed.
fl::SpriteMenuItem* button(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           fl::MenuItem::Callback callback, const fl::Size& fallback);

/// `value` held to [low, high]; a value outside is logged with `what`.
int clampStored(int value, int low, int high, const std::string& what);

}  // namespace welcome

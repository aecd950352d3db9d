/*
 * Finds or builds the pictures and buttons of the welcome screens and tidies the numbers they read
 * from storage. A missing frame is logged, then either passed on as null or covered by plain
 * coloured panels. Stored values outside their range are logged and held to the nearer end, so a
 * screen can go on with bad data.
 */
#include "scenes/WelcomeSceneParts.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ImageMenuItem.h"
#include "engine/nodes/Sprite.h"

namespace welcome {

fl::Sprite* frameSprite(const std::string& name) {
    fl::Sprite* s = fl::Sprite::createWithSpriteFrameName(name);
    if (!s) fl::logWarn("welcome: frame %s not found", name.c_str());
    return s;
}

fl::SpriteMenuItem* button(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           fl::MenuItem::Callback callback, const fl::Size& fallback) {
    // The callback is copied here and moved only in the last use below, so the fallback button
    // still has it when this attempt fails.
    if (fl::ImageMenuItem* item =
            fl::ImageMenuItem::createWithSpriteFrameNames(normal, pressed, disabled, callback))
        return item;
    fl::logWarn("%s not found", normal.c_str());
    auto panel = [&fallback](uint8_t r, uint8_t g, uint8_t b) {
        return fl::ColorLayer::create(fl::Color4B(r, g, b, 230), fallback.width, fallback.height);
    };
    return fl::SpriteMenuItem::create(panel(230, 150, 40), panel(170, 100, 20), panel(120, 120, 120),
                                      std::move(callback));
}

int clampStored(int value, int low, int high, const std::string& what) {
    if (value >= low && value <= high) return value;
    int held = value < low ? low : high;
    fl::logWarn("stored %s %d out of range, read as %d", what.c_str(), value, held);
    return held;
}

}  // namespace welcome

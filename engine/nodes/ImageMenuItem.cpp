/*
 * Makes menu items from image names. The public factories differ only in the sprite maker they
 * pass on and in whether a disabled image is named; build does the work for them all. It turns
 * names into sprites, gives up without a normal one, and hands the sprites and the callback to the
 * item's init.
 */
#include "engine/nodes/ImageMenuItem.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

namespace fl {
namespace {

using MakeSprite = Sprite* (*)(const std::string&);

Sprite* fromFile(const std::string& path) {
    return Sprite::create(path);
}

Sprite* imageOrNull(MakeSprite make, const std::string& name, const char* role) {
    // An empty name is a legal way to leave an image out, so it returns before the warning; only a
    // failed lookup is logged.
    if (name.empty()) return nullptr;
    Sprite* sprite = make(name);
    if (!sprite) logWarn("menu item: no %s image %s", role, name.c_str());
    return sprite;
}

ImageMenuItem* build(MakeSprite make, const std::string& normal, const std::string& pressed,
                     const std::string& disabled, MenuItem::Callback callback) {
    Sprite* normalImage = imageOrNull(make, normal, "normal");
    if (!normalImage) {
        // imageOrNull has already logged a name that failed but is silent for an empty one, so the
        // missing normal name is reported here.
        if (normal.empty()) logWarn("menu item: no normal image named");
        return nullptr;
    }
    Sprite* pressedImage = imageOrNull(make, pressed, "pressed");
    Sprite* disabledImage = imageOrNull(make, disabled, "disabled");
    auto* item = new ImageMenuItem();
    if (!item->init(normalImage, pressedImage, disabledImage, std::move(callback))) {
        // The item is not yet autoreleased at this point, so a failed init has to delete it
        // directly.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace

ImageMenuItem* ImageMenuItem::create(const std::string& normalFile, const std::string& pressedFile,
                                     const std::string& disabledFile, Callback callback) {
    return build(fromFile, normalFile, pressedFile, disabledFile, std::move(callback));
}

// Lets a caller give a callback as third argument without naming a disabled image.
ImageMenuItem* ImageMenuItem::create(const std::string& normalFile, const std::string& pressedFile,
                                     Callback callback) {
    return build(fromFile, normalFile, pressedFile, "", std::move(callback));
}

ImageMenuItem* ImageMenuItem::createWithSpriteFrameNames(const std::string& normalName,
                                                         const std::string& pressedName,
                                                         const std::string& disabledName, Callback callback) {
    return build(Sprite::createWithSpriteFrameName, normalName, pressedName, disabledName,
                 std::move(callback));
}

ImageMenuItem* ImageMenuItem::createWithSpriteFrameNames(const std::string& normalName,
                                                         const std::string& pressedName, Callback callback) {
    return build(Sprite::createWithSpriteFrameName, normalName, pressedName, "", std::move(callback));
}

}  // namespace fl

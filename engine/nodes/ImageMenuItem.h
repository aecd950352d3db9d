#pragma once
// A SpriteMenuItem whose normal, pressed and disabled images are Sprites made
// from picture files (TextureCache) or sprite-frame names (SpriteFrameCache).
// An empty name means no such image; a name that cannot be found is logged.
// Without a normal image the item is not made (null); without a pressed or
// disabled image the normal one is shown in that state.

#include <string>

#include "engine/nodes/MenuItem.h"

namespace fl {

class ImageMenuItem : public SpriteMenuItem {
public:
    static ImageMenuItem* create(const std::string& normalFile, const std::string& pressedFile,
                                 const std::string& disabledFile = "", Callback callback = nullptr);
    static ImageMenuItem* create(const std::string& normalFile, const std::string& pressedFile,
                                 Callback callback);
    static ImageMenuItem* createWithSpriteFrameNames(const std::string& normalName,
                                                     const std::string& pressedName,
                                                     const std::string& disabledName = "",
                                                     Callback callback = nullptr);
    static ImageMenuItem* createWithSpriteFrameNames(const std::string& normalName,
                                                     const std::string& pressedName, Callback callback);
};

}  // namespace fl

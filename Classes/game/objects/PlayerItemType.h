#pragma once

#include <string>

/// One kind of pick-up item: its sheet, animation name, frame delay and effect.
struct PlayerItemType {
    std::string frameName;
    std::string name;
    float delay = 0;
    int kind = 0;  // the PlayerInfoParam::TYPE it posts on pick-up
};

#pragma once
// One piece of the frame drawn along the map's edges (type 13). The map
// builder creates, rotates and places it; entering the map it joins the
// builder's border list and gets an empty priority -1 update. Which cells are
// wall is told by MapUtil::isBorder, not by these pieces.

#include <string>

#include "game/objects/MapObject.h"

namespace fl {
class SpriteFrame;
}

class MapBorder : public MapObject {
public:
    static constexpr int kType = 13;

    /// The frame from the SpriteFrameCache. A missing frame is logged as
    /// "Invalid spriteFrameName: %s" and the piece is made without a picture.
    static MapBorder* createWithSpriteFrameName(const std::string& name);
    /// A null frame gives a piece without a picture.
    static MapBorder* createWithSpriteFrame(fl::SpriteFrame* frame);

    /// The engine's enter step only (no placement), then the update and the border list.
    void onEnter() override;
};

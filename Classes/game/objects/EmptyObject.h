#pragma once
// An invisible blocker on one cell of a big building's footprint. It has no
// catalogue entry, so it is not placed: only its column and row matter. It
// joins the obstacle list when it enters the map and leaves it on exit;
// explosions stop at it and cannot destroy it.

#include <string>

#include "game/objects/MapObject.h"

namespace fl {
class SpriteFrame;
}

class EmptyObject : public MapObject {
public:
    /// The frame from the SpriteFrameCache. A missing frame is logged as
    /// "Invalid spriteFrameName: %s" and the blocker is made without a picture,
    /// so the footprint still blocks.
    static EmptyObject* createWithSpriteFrameName(const std::string& name);
    /// A null frame gives a blocker without a picture.
    static EmptyObject* createWithSpriteFrame(fl::SpriteFrame* frame);

    /// Does nothing: flames stop here and the blocker stays.
    void doTileDestory() override;
    void onEnter() override;
    void onExit() override;
};

#pragma once
// Ghost fire (cell type 4): never placed by the map builder. One that enters a
// map anyway leaves it on the next frame (not while its parent walks its children).

#include "game/objects/MapObject.h"

class GuiHuo : public MapObject {
public:
    static constexpr int kType = 4;

    static GuiHuo* create(MapCell* cell);

    void run() override;
};

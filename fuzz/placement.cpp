// The placement files "res/map/map%s.sce".
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/MapUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::vector<MapUtil::Placement> cells = MapUtil::parsePlacement(fuzz::asText(data, size), "fuzz.sce");
    // Cells off any grid the game can build are refused, never passed on.
    for (const auto& p : cells) {
        if (p.x < 0 || p.y < 0 || p.x > MapUtil::kMaxGridSide || p.y > MapUtil::kMaxGridSide) std::abort();
    }
    fuzz::endFrame();
    return 0;
}

// The cell catalogue "res/scenetex.cfg".
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    MapCellVector cells = MapUtil::parseMapCells(fuzz::asText(data, size), "fuzz.cfg");
    for (const auto& cell : cells) {
        // Every entry is complete: its lists are readable, whatever the file left out.
        if (!cell) std::abort();
        (void)cell->args().size();
        (void)cell->animations().size();
    }
    cells.clear();
    fuzz::endFrame();
    return 0;
}

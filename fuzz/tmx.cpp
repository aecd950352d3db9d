// Tile maps "map/map%s.tmx": the engine's reader and the game's 80-point rewrite before it.
#include "engine/resources/TileMapData.h"
#include "fuzz/FuzzSupport.h"
#include "game/MapUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text = fuzz::asText(data, size);
    (void)fl::parseTileMap(text, "map", "fuzz.tmx");
    const std::string hd = MapUtil::rewriteTmxForHd(text, "fuzz.tmx");
    if (!hd.empty()) (void)fl::parseTileMap(hd, "map", "fuzz-hd.tmx");
    fuzz::endFrame();
    return 0;
}

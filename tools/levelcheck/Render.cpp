/*
 * Draws a level as text: a floor grid ringed with '#', then the placed cells in file order, each
 * found by name in the catalogue and reduced to one character. A later cell overwrites an earlier
 * one, ground excepted.
 */
#include "tools/levelcheck/Render.h"

#include <vector>

namespace levelcheck {

namespace {

char symbolOf(const MapCell& c) {
    switch (c.type) {
        case 1: return '#';
        case 2: return 'O';
        case 5: return 'x';
        case 9: return 'b';
        case 12: return ',';
        case 36: return 'D';
        case 88: return 'P';
        // Bosses share type 100 with monsters, so only the picture's file name tells them apart.
        case 100: return c.fileName.find("_MB_") != std::string::npos ? 'B' : 'M';
        case 7: case 11: case 15: case 38: case 40: case 42: case 44: case 55: case 59: return 'T';
        case 51: return 'H';
        default: return '~';
    }
}

}  // namespace

std::string renderLevel(const Content& content, const TileMap& tmx, const PlacementFile& sce) {
    const int w = tmx.width, h = tmx.height;
    if (w <= 0 || h <= 0 || w > 100 || h > 100) return std::string();
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) rows[y][x] = '#';
        }
    }
    for (const auto& p : sce.cells) {
        const MapCell* c = content.catalogue.find(p.name);
        // Keeps the row and column indexing below in range.
        if (!c || p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
        char s = symbolOf(*c);
        // Drawn as a strip down column 0, whatever p.x is: y = 3 marks rows 1 to 3, y = 0 marks
        // none.
        if (c->type == 16) {
            for (int y = 1; y <= p.y && y < h; ++y) rows[y][0] = 'F';
            continue;
        }
        if (s == ',' && rows[p.y][p.x] != '.') continue;  // ground lies under other cells
        rows[p.y][p.x] = s;
    }
    std::string out;
    for (const auto& r : rows) out += "     " + r + "\n";
    return out;
}

}  // namespace levelcheck

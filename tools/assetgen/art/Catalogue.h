#pragma once
// The cell catalogue as the game-art module needs it: entries, and the
// pictures they share, each laid out as the strips that its entries cut.

#include <string>
#include <vector>

namespace assetgen::art {

struct CellAnim {
    std::string id;
    int width = 0, height = 0, frames = 0;  // half units, as in the file
    double offsetX = 0, offsetY = 0;        // half units
};

struct CellEntry {
    std::string name, fileName, group;
    int type = 0;
    std::vector<CellAnim> anims;
    std::vector<std::string> args;  // values, in file order
};

/// One strip of a picture: where it sits (pixels) and the first entry that cuts it.
struct Strip {
    int x = 0, y = 0, frameW = 0, frameH = 0, frames = 0;
    const CellEntry* entry = nullptr;
    int animIndex = 0;  // index of the animation within that entry
};

struct Picture {
    std::string fileName;
    int width = 0, height = 0;
    std::vector<Strip> strips;
    const CellEntry* first = nullptr;
};

/// Reads the catalogue; a missing or malformed file ends the run with an error line.
std::vector<CellEntry> readCatalogue(const std::string& path);
/// The pictures of the entries, in order of first use; overlapping strips end the run.
std::vector<Picture> layoutPictures(const std::vector<CellEntry>& entries);

}  // namespace assetgen::art

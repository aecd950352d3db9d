#pragma once
// The game content as levelcheck reads it: plain records, filled by the
// loaders in Loaders.h from what the game's own loaders read, in file order.

#include <map>
#include <string>
#include <vector>

namespace levelcheck {

/// One finding: the file it concerns (relative to the asset root) and why.
struct Problem {
    std::string file;
    std::string reason;
};
using Problems = std::vector<Problem>;

struct CellAnimation {
    std::string id;
    int width = 0;
    int height = 0;
    int frameNum = 0;
    float frameTime = 0;
    float offsetX = 0;
    float offsetY = 0;
};

struct CellArg {
    std::string type;
    std::string value;
};

struct MapCell {
    std::string name;
    std::string fileName;
    std::string groupId;
    int type = 0;
    float anchorX = 0;
    float anchorY = 0;
    std::vector<CellAnimation> animations;
    std::vector<CellArg> args;

    /// The argument as the game reads it (atoi of the text); 0 when absent.
    int argInt(size_t index) const;
    bool hasArg(size_t index) const { return index < args.size(); }
    const CellAnimation* animationById(const std::string& id) const;
};

struct Catalogue {
    std::vector<MapCell> cells;  // file order; the first of a name wins lookups
    const MapCell* find(const std::string& name) const;
};

struct MonsterRow {
    int id = 0;
    std::string name;
    int hp = 0, wudi = 0, attack = 0, shiye = 0, zhuizong = 0, speed = 0;
    std::string skills;
    int width = 0, height = 0, footPos = 0, reward = 0;
};

struct MonsterTable {
    std::vector<MonsterRow> rows;
    const MonsterRow* find(int id) const;
};

struct RoleRow {
    std::string name;
    int width = 0, height = 0, speed = 0, footPos = 0;
};

struct RoleTable {
    std::vector<RoleRow> roles;
};

/// "res/map.txt": one row of non-empty tab-separated fields per line.
struct LevelList {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string>* find(const std::string& mapName) const;
};

struct Placement {
    std::string name;
    int x = 0;
    int y = 0;
};

struct PlacementFile {
    std::vector<Placement> cells;
};

struct TileMap {
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::string imageSource;
    int imageWidth = 0;
    int imageHeight = 0;
    int firstGid = 1;
    int tileCount = 0;
    std::vector<int> gids;  // the first tile layer, row by row
};

/// Map number -> tip sentence ("res/tips.txt", map<TAB>text per line).
using TipTable = std::map<int, std::string>;

}  // namespace levelcheck

#pragma once
// Orthogonal tile maps in the TMX format the Tiled editor writes: embedded
// tilesets with one image each, tile layers in any <data> encoding, and a
// minimal copy of object groups. Coordinates are pixels with y down, row 0 at the top.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace fl {

/// Flip bits of a raw TMX gid.
constexpr uint32_t kGidFlipHorizontal = 0x80000000u;
constexpr uint32_t kGidFlipVertical = 0x40000000u;
constexpr uint32_t kGidFlipDiagonal = 0x20000000u;
constexpr uint32_t kGidFlagMask = kGidFlipHorizontal | kGidFlipVertical | kGidFlipDiagonal;

/// One cell: the tile id without flags (0 = empty) and the flags apart.
struct TileCell {
    uint32_t gid = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
    /// Swap x and y (applied before the other two flips).
    bool flipDiagonal = false;

    static TileCell fromRaw(uint32_t raw);
    uint32_t raw() const;
};

struct TilesetData {
    std::string name;
    uint32_t firstGid = 0;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;
    /// As written in the file.
    std::string imageSource;
    /// Resolved against the map's folder and normalised, ready for FileUtils.
    std::string imagePath;
    int imageWidth = 0, imageHeight = 0;
    /// From the image size, margin and spacing (and the file's tilecount when smaller).
    int columns = 0;
    uint32_t tileCount = 0;
};

struct TileLayerData {
    std::string name;
    int width = 0, height = 0;
    bool visible = true;
    float opacity = 1;
    /// width * height cells, row-major.
    std::vector<TileCell> cells;
    std::map<std::string, std::string> properties;

    const TileCell& at(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
};

struct MapObjectData {
    int id = 0;
    std::string name, type;
    float x = 0, y = 0, width = 0, height = 0;
    /// Tile objects only; gid 0 otherwise.
    TileCell tile;
    std::map<std::string, std::string> properties;
};

struct ObjectGroupData {
    std::string name;
    bool visible = true;
    std::vector<MapObjectData> objects;
};

/// Where a tile's pixels are: a tileset and a rect in its image (pixels, y down).
struct TileSource {
    size_t tileset = 0;
    Rect rect;
};

struct TileMapData {
    static constexpr int kMaxMapSide = 1024;
    static constexpr int kMaxTileSide = 1024;
    /// Cells over all layers, so a small compressed file cannot claim gigabytes.
    static constexpr uint64_t kMaxTotalCells = 8u * 1024u * 1024u;

    int width = 0, height = 0;
    int tileWidth = 0, tileHeight = 0;
    /// Sorted by firstGid.
    std::vector<TilesetData> tilesets;
    /// In file order (first drawn first); layers inside groups are flattened.
    std::vector<TileLayerData> layers;
    std::vector<ObjectGroupData> objectGroups;
    std::map<std::string, std::string> properties;

    /// The tileset holding `gid` (flags ignored), or -1 for 0 and unknown ids.
    int tilesetIndexForGid(uint32_t gid) const;
    /// Tileset and source rect for `gid` (flags ignored); nullopt for 0 and unknown ids.
    std::optional<TileSource> tileSource(uint32_t gid) const;
    const TileLayerData* findLayer(const std::string& name) const;
};

/// `resourceFolder` is the map's folder (relative to the asset root, or
/// absolute); tileset images resolve against it and may not leave the asset
/// root (or, for an absolute folder, the folder itself). Any fault refuses the
/// whole map with a log line naming `name` and the reason.
[[nodiscard]] std::optional<TileMapData> parseTileMap(const std::string& xml, const std::string& resourceFolder,
                                                      const std::string& name);
/// Through FileUtils; the resource folder is the folder part of `name`.
[[nodiscard]] std::optional<TileMapData> loadTileMapFile(const std::string& name);

}  // namespace fl

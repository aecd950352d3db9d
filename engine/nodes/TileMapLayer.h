#pragma once
// One tile layer of a TileMap, drawn with its map's tileset textures.
//
// Placement, in node space with y up: cell (col, row) of a map h rows high
// has its bottom-left corner at (col x tileWidth, (h - 1 - row) x tileHeight),
// so row 0 is the top row as in the file. A tileset whose tiles are larger
// than the map's grows up and to the right from there. Flip flags turn the
// texture coordinates: diagonal (swap x and y) first, then horizontal, then
// vertical. Only cells whose quads meet the renderer's view are visited and
// drawn; vertex colour = displayed colour x displayed opacity, premultiplied
// for premultiplied textures. Tiles of a tileset whose image failed to load
// are not drawn.
//
// Lifetimes: every layer of a map shares the parsed map and holds the
// tileset textures, so a layer taken out of its map still draws.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"

namespace fl {

class Texture;
struct TileMapData;

class TileMapLayer : public Node {
public:
    /// Layer `index` of `map`; `textures` has one entry per tileset (null for one that failed).
    /// Null when the index is out of range.
    static TileMapLayer* create(std::shared_ptr<const TileMapData> map, size_t index,
                                std::vector<RefPtr<Texture>> textures);
    TileMapLayer();
    ~TileMapLayer() override;

    /// The name in the file (also the node's name).
    const std::string& getLayerName() const;
    /// In tiles.
    Size getLayerSize() const;
    /// The map's tile size in points.
    Size getMapTileSize() const;
    /// The tile id at a cell without flip flags (0 = empty, also outside the layer);
    /// `flags`, when given, receives the cell's kGidFlip* bits.
    uint32_t getTileGIDAt(int col, int row, uint32_t* flags = nullptr) const;
    /// Tiles sent to the renderer by the last draw (after culling).
    size_t getDrawnTileCount() const { return _drawn; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    bool init(std::shared_ptr<const TileMapData> map, size_t index, std::vector<RefPtr<Texture>> textures);

    std::shared_ptr<const TileMapData> _map;
    size_t _index = 0;
    std::vector<RefPtr<Texture>> _textures;
    // Tileset tiles reach this far beyond a map cell, widening the range culling visits.
    float _overhangX = 0, _overhangY = 0;
    size_t _drawn = 0;
};

}  // namespace fl

#pragma once
// A node showing an orthogonal TMX tile map: one TileMapLayer child per tile
// layer, in file order (z-order = layer index), named like the layer. Its
// content size is the map size times the tile size; the anchor is (0, 0).
// The data is parsed by parseTileMap (TileMapData.h); tileset images come
// through the TextureCache.
//
// Faults: a map the parser refuses gives null with a log line. A tileset
// image that fails to load is logged once and its tiles are not drawn.

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace fl {

class TileMapLayer;
struct TileMapData;

class TileMap : public Node {
public:
    /// The TMX file through FileUtils; tileset images resolve against its folder.
    static TileMap* create(const std::string& tmxPath);
    /// TMX text; tileset images resolve against `resourceFolder` (relative to the asset root, or absolute).
    static TileMap* createWithXML(const std::string& xml, const std::string& resourceFolder);

    /// In tiles.
    const Size& getMapSize() const { return _mapSize; }
    /// In points.
    const Size& getTileSize() const { return _tileSize; }

    /// The first layer child with that name, or null.
    TileMapLayer* getLayer(const std::string& name) const;
    /// Names of the layer children in drawing order.
    std::vector<std::string> getLayerNames() const;
    /// A map property from the file, or "" when absent.
    std::string getProperty(const std::string& name) const;

private:
    static TileMap* createWithData(TileMapData&& data, const std::string& name);
    bool initWithData(TileMapData&& data, const std::string& name);

    std::shared_ptr<const TileMapData> _map;
    Size _mapSize, _tileSize;
};

}  // namespace fl

/*
 * Builds a map node from parsed TMX data. Both public create functions parse into a TileMapData
 * and pass it to createWithData, whose initWithData loads one texture per tileset and then adds a
 * TileMapLayer child for each layer it can make. The node itself draws nothing here; it shares the
 * parsed data with its layers and answers lookups from that data and its current children.
 */
#include "engine/nodes/TileMap.h"

#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/nodes/TileMapLayer.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TileMapData.h"

namespace fl {
TileMap* TileMap::create(const std::string& tmxPath) {
    std::optional<TileMapData> data = loadTileMapFile(tmxPath);
    if (!data) {
        logWarn("tile map: no map from %s", tmxPath.c_str());
        return nullptr;
    }
    return createWithData(std::move(*data), tmxPath);
}

TileMap* TileMap::createWithXML(const std::string& xml, const std::string& resourceFolder) {
    // The name only labels log lines, as XML text has no path of its own.
    const std::string name =
        "XML text in " + (resourceFolder.empty() ? std::string("the asset root") : resourceFolder);
    std::optional<TileMapData> data = parseTileMap(xml, resourceFolder, name);
    if (!data) {
        logWarn("tile map: no map from %s", name.c_str());
        return nullptr;
    }
    return createWithData(std::move(*data), name);
}

TileMap* TileMap::createWithData(TileMapData&& data, const std::string& name) {
    auto* map = new TileMap();
    if (!map->initWithData(std::move(data), name)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TileMap::initWithData(TileMapData&& data, const std::string& name) {
    if (!Node::init()) return false;
    std::vector<RefPtr<Texture>> textures;
    for (const TilesetData& ts : data.tilesets) {
        Texture* texture = TextureCache::getInstance()->addImage(ts.imagePath);
        if (texture &&
            (texture->getPixelsWide() < ts.imageWidth || texture->getPixelsHigh() < ts.imageHeight)) {
            // Tile rects come from the declared size; a smaller picture would be sampled outside.
            logWarn(
                "tile map %s: tileset \"%s\" image %s is %d x %d, smaller than the declared %d x %d; its "
                "tiles "
                "are not drawn",
                name.c_str(), ts.name.c_str(), ts.imagePath.c_str(), texture->getPixelsWide(),
                texture->getPixelsHigh(), ts.imageWidth, ts.imageHeight);
            // A picture larger than declared is accepted; one that is smaller in either direction
            // is treated like a failed load.
            texture = nullptr;
        } else if (!texture) {
            logWarn("tile map %s: tileset \"%s\" image %s cannot be loaded; its tiles are not drawn",
                    name.c_str(), ts.name.c_str(), ts.imagePath.c_str());
        }
        // A failed tileset still adds a null entry, because layers find a texture by tileset index
        // and a gap would shift the later ones.
        textures.emplace_back(texture);
    }
    // The data is moved only after the tileset loop has finished reading it. From here on it is
    // const, since the layers share it.
    _map = std::make_shared<const TileMapData>(std::move(data));
    _mapSize = Size(float(_map->width), float(_map->height));
    _tileSize = Size(float(_map->tileWidth), float(_map->tileHeight));
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
    for (size_t i = 0; i < _map->layers.size(); ++i) {
        if (TileMapLayer* layer = TileMapLayer::create(_map, i, textures)) addChild(layer, int(i));
    }
    return true;
}

// Searches the current children, so a layer taken out of the map is no longer found, and children
// of other types are skipped.
TileMapLayer* TileMap::getLayer(const std::string& name) const {
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TileMapLayer*>(child);
        if (layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

std::vector<std::string> TileMap::getLayerNames() const {
    std::vector<std::string> names;
    for (Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<TileMapLayer*>(child)) names.push_back(layer->getLayerName());
    }
    return names;
}

std::string TileMap::getProperty(const std::string& name) const {
    auto it = _map->properties.find(name);
    // A property stored as empty text cannot be told from an absent one.
    return it == _map->properties.end() ? std::string() : it->second;
}

}  // namespace fl

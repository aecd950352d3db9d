/*
 * Draws one layer of a shared tile map as a quad per visible tile. The init method checks the
 * layer index, takes the shared map and textures, and works out how far oversized tiles reach past
 * their cells. On each draw the view is brought into node space to pick a range of cells; each
 * tile there is then placed, given its flipped texture coordinates, moved to world space and
 * tested against the view. Quad transform and colour come from Sprite's static helpers.
 */
#include "engine/nodes/TileMapLayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/TileMapData.h"

namespace fl {
namespace {

// The cells [lo, hi] whose tiles, `cell` apart and reaching `cell + overhang`, may meet [minV, maxV].
void cellRange(float minV, float maxV, float cell, float overhang, int count, int* lo, int* hi) {
    // Clamp in float first: a far-away view must not overflow the int conversion.
    float first = std::floor((minV - overhang) / cell), last = std::ceil(maxV / cell) - 1;
    *lo = int(clampf(first, 0, float(count)));
    *hi = int(clampf(last, -1, float(count - 1)));
}

}  // namespace

TileMapLayer::TileMapLayer() = default;
TileMapLayer::~TileMapLayer() = default;

TileMapLayer* TileMapLayer::create(std::shared_ptr<const TileMapData> map, size_t index,
                                   std::vector<RefPtr<Texture>> textures) {
    auto* layer = new TileMapLayer();
    if (!layer->init(std::move(map), index, std::move(textures))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TileMapLayer::init(std::shared_ptr<const TileMapData> map, size_t index,
                        std::vector<RefPtr<Texture>> textures) {
    if (!Node::init()) return false;
    if (!map || index >= map->layers.size()) {
        logWarn("tile map layer: no layer %zu in the map", index);
        return false;
    }
    _map = std::move(map);
    _index = index;
    _textures = std::move(textures);
    // Gives every tileset an entry, null where the caller passed too few, so draw can index by
    // tileset without a range check.
    _textures.resize(_map->tilesets.size());
    const TileLayerData& layer = _map->layers[index];
    setName(layer.name);
    setContentSize(Size(float(layer.width * _map->tileWidth), float(layer.height * _map->tileHeight)));
    setVisible(layer.visible);
    // Opacity from the file is held to 0..1 and rounded: 0.5 gives 127.5, stored as 128.
    setOpacity(uint8_t(std::lround(clampf(layer.opacity, 0, 1) * 255)));
    for (const TilesetData& ts : _map->tilesets) {
        // Keeps the largest excess over all tilesets: 48-wide tiles on a 32-wide grid give 16.
        // Smaller tiles never take it below 0.
        _overhangX = std::max(_overhangX, float(ts.tileWidth - _map->tileWidth));
        _overhangY = std::max(_overhangY, float(ts.tileHeight - _map->tileHeight));
    }
    return true;
}

// Read from the map data, so renaming the node does not change it.
const std::string& TileMapLayer::getLayerName() const {
    return _map->layers[_index].name;
}

Size TileMapLayer::getLayerSize() const {
    const TileLayerData& layer = _map->layers[_index];
    return Size(float(layer.width), float(layer.height));
}

Size TileMapLayer::getMapTileSize() const {
    return Size(float(_map->tileWidth), float(_map->tileHeight));
}

uint32_t TileMapLayer::getTileGIDAt(int col, int row, uint32_t* flags) const {
    const TileLayerData& layer = _map->layers[_index];
    TileCell cell;
    // Outside the layer the cell stays default-made, giving an id of 0 and no flags.
    if (col >= 0 && row >= 0 && col < layer.width && row < layer.height) cell = layer.at(col, row);
    if (flags) *flags = cell.raw() & kGidFlagMask;
    return cell.gid;
}

void TileMapLayer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    // Reset before the early return, so a collapsed layer reports 0 tiles.
    _drawn = 0;
    const TileMapData& map = *_map;
    const TileLayerData& layer = map.layers[_index];
    // A zero determinant has no inverse, which the next step needs.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return;  // collapsed to a line
    const Rect view = renderer.getViewRect();
    const Rect local = toWorld.inverse().apply(view);
    const float tw = float(map.tileWidth), th = float(map.tileHeight);
    int colLo, colHi, fromBottomLo, fromBottomHi;
    // With 32-wide cells and an overhang of 16, a view from x 40 to 100 gives floor(24 / 32) = 0
    // to ceil(100 / 32) - 1 = 3; column 0 counts because its tile may reach 48. A view past either
    // side gives lo above hi, so the loops do not run.
    cellRange(local.getMinX(), local.getMaxX(), tw, _overhangX, layer.width, &colLo, &colHi);
    // Rows are counted from the bottom here because y points up. In a layer 10 high, 2 to 4 from
    // the bottom become rows 5 to 7 in the loop.
    cellRange(local.getMinY(), local.getMaxY(), th, _overhangY, layer.height, &fromBottomLo, &fromBottomHi);
    const bool aligned = Sprite::isAxisAligned(toWorld);

    // Top row first, like the file: a taller tile of a lower row overlaps the row above it.
    for (int row = layer.height - 1 - fromBottomHi; row <= layer.height - 1 - fromBottomLo; ++row) {
        for (int col = colLo; col <= colHi; ++col) {
            const TileCell& cell = layer.at(col, row);
            if (cell.gid == 0) continue;
            std::optional<TileSource> src = map.tileSource(cell.gid);
            if (!src) continue;
            Texture* texture = _textures[src->tileset].get();
            if (!texture) continue;
            const TilesetData& ts = map.tilesets[src->tileset];

            const float x0 = float(col) * tw, y0 = float(layer.height - 1 - row) * th;
            const float x1 = x0 + float(ts.tileWidth), y1 = y0 + float(ts.tileHeight);
            Quad quad;
            Vertex* c = quad.corners;  // bottom-left, bottom-right, top-left, top-right
            c[0].position = Vec2(x0, y0);
            c[1].position = Vec2(x1, y0);
            c[2].position = Vec2(x0, y1);
            c[3].position = Vec2(x1, y1);
            // Each corner as (s, t) in the tile picture, t down; the flips map it to the texel it shows.
            static constexpr float kCorner[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
            const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
            for (int i = 0; i < 4; ++i) {
                float s = cell.flipHorizontal ? 1 - kCorner[i][0] : kCorner[i][0];
                float t = cell.flipVertical ? 1 - kCorner[i][1] : kCorner[i][1];
                // This goes from the drawn corner back to the picture, so the diagonal swap comes
                // last, the reverse of the order in which the flips turn the tile. With horizontal
                // and diagonal set, the top-left corner (0, 0) becomes (1, 0), then (0, 1): it
                // shows the picture's bottom-left, a quarter turn clockwise.
                if (cell.flipDiagonal) std::swap(s, t);
                c[i].u = (src->rect.origin.x + s * src->rect.size.width) / texW;
                c[i].v = (src->rect.origin.y + t * src->rect.size.height) / texH;
            }
            // The call also moves the corners to world space, as drawQuad gets them. The test is
            // still needed after the cell range, which is too wide when the layer is turned.
            if (!view.intersectsRect(Sprite::transformQuad(&quad, toWorld))) continue;
            // Chosen per tile, since the tilesets of one layer may differ in alpha type.
            BlendFunc blend =
                texture->hasPremultipliedAlpha() ? BlendFunc::premultiplied() : BlendFunc::straight();
            Color4B color = Sprite::vertexColor(getDisplayedColor(), getDisplayedOpacity(), blend);
            for (Vertex& v : quad.corners) v.color = color;
            // A diagonal flip turns the picture a quarter, which the axis-aligned path cannot show.
            quad.axisAligned = aligned && !cell.flipDiagonal;
            renderer.drawQuad(texture, blend, quad);
            ++_drawn;
        }
    }
}

}  // namespace fl

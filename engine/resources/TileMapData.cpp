/*
 * Reads a TMX map from XML into a TileMapData, refusing the whole map at the first thing it cannot
 * take. parseTileMap checks the root, then readChildren walks the elements and hands each to its
 * reader; groups are flattened, passing their visibility and opacity down. A Reader carries the
 * log, the folder, the map being filled and a running cell count through all of them. Once
 * everything is read, the tilesets are sorted by first gid and each cell and object is checked
 * against them. The lookups tilesetIndexForGid and tileSource depend on that order.
 */
#include "engine/resources/TileMapData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/resources/AssetPath.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/Inflate.h"
#include "engine/resources/ParseLog.h"
#include "engine/resources/TextNumbers.h"

namespace fl {
namespace {

using tinyxml2::XMLElement;

constexpr size_t kMaxMapBytes = 64u << 20;
// The largest gid that leaves the flag bits clear.
constexpr uint32_t kMaxGid = ~kGidFlagMask;
constexpr int kMaxSpacing = 4096;
// Bounds the recursion of readChildren, whose depth is otherwise set by the file.
constexpr int kMaxGroupDepth = 32;

bool isNamed(const XMLElement* e, const char* name) { return e && std::strcmp(e->Name(), name) == 0; }

// Everything read from one file, with the log all refusals go to.
struct Reader {
    ParseLog& log;
    const std::string& folder;
    TileMapData& map;
    // Summed over all layers, so the cap holds for the whole map and not just for one layer.
    uint64_t cells = 0;
};

// Integer attribute in [lo, hi]; a missing one is an error unless `fallback` is given.
bool intAttr(Reader& r, const XMLElement* e, const char* attr, int64_t lo, int64_t hi, int64_t* out,
             const int64_t* fallback = nullptr) {
    const char* text = e->Attribute(attr);
    if (!text) {
        // The fallback is not held to lo..hi, so a caller can pass a value outside the range to
        // recognise a missing attribute, as readTileset does with -1 for "tilecount".
        if (fallback) {
            *out = *fallback;
            return true;
        }
        r.log.refuse("<%s> lacks the \"%s\" attribute", e->Name(), attr);
        return false;
    }
    int64_t value = 0;
    if (!parseInteger(text, &value) || value < lo || value > hi) {
        r.log.refuse("<%s %s=\"%s\"> is not a whole number in %lld..%lld", e->Name(), attr, text,
                     static_cast<long long>(lo), static_cast<long long>(hi));
        return false;
    }
    *out = value;
    return true;
}

// Parses in 64 bits through the overload above. The bounds are ints, so a value that passed them
// fits the narrowing cast; the fallback came from an int as well.
bool intAttr(Reader& r, const XMLElement* e, const char* attr, int lo, int hi, int* out, const int* fallback = nullptr) {
    int64_t value = 0, fb = fallback ? *fallback : 0;
    if (!intAttr(r, e, attr, lo, hi, &value, fallback ? &fb : nullptr)) return false;
    *out = static_cast<int>(value);
    return true;
}

bool floatAttr(Reader& r, const XMLElement* e, const char* attr, double fallback, float* out) {
    const char* text = e->Attribute(attr);
    double value = fallback;
    // Only text that is present is tested; a missing attribute takes the fallback silently. The
    // limits keep the value well inside what a float can hold, though large ones lose digits.
    if (text && (!parseNumber(text, &value) || value < -1e9 || value > 1e9)) {
        r.log.refuse("<%s %s=\"%s\"> is not a number", e->Name(), attr, text);
        return false;
    }
    *out = static_cast<float>(value);
    return true;
}

// A missing attribute means visible; anything but 0 or 1 is refused.
bool visibleAttr(Reader& r, const XMLElement* e, bool* out) {
    int value = 1, fallback = 1;
    if (!intAttr(r, e, "visible", 0, 1, &value, &fallback)) return false;
    *out = value != 0;
    return true;
}

// A missing attribute and an empty one look the same here. Where the difference matters, callers
// ask Attribute() themselves, as readTileset does for the image source.
std::string textAttr(const XMLElement* e, const char* attr) {
    const char* text = e->Attribute(attr);
    return text ? text : "";
}

void readProperties(const XMLElement* parent, std::map<std::string, std::string>* out) {
    const XMLElement* props = parent->FirstChildElement("properties");
    if (!props) return;
    for (const XMLElement* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        const char* value = p->Attribute("value");
        // A property may carry its value as element text instead of an attribute. With neither it
        // is stored as "", and when a name repeats the last value wins.
        if (!value) value = p->GetText();
        (*out)[textAttr(p, "name")] = value ? value : "";
    }
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Whitespace is skipped; '=' may only pad the end. Stops past `maxBytes`.
bool decodeBase64(std::string_view text, size_t maxBytes, std::vector<uint8_t>* out, std::string* why) {
    out->clear();
    // `acc` is never cleared: old bits move up and fall off the top, which is well defined for an
    // unsigned type, and the cast to uint8_t below drops whatever lies above the wanted byte.
    // `bits` counts the low bits not yet written out.
    uint32_t acc = 0;
    int bits = 0, chars = 0, padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = base64Value(c);
        // Once a '=' has been seen, any further digit is an error, which is what confines padding
        // to the end.
        if (v < 0 || padding > 0) {
            *why = "invalid base64";
            return false;
        }
        ++chars;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // For "AQ" the digits are 0 and 16. After the second, 12 bits are held and acc is 16; bits
        // drops to 4 and 16 >> 4 writes the byte 1. The four bits left over are discarded.
        if (bits >= 8) {
            bits -= 8;
            // Tested before the push, so exactly `maxBytes` bytes still pass and the buffer cannot
            // grow beyond them.
            if (out->size() >= maxBytes) {
                *why = "base64 data longer than " + std::to_string(maxBytes) + " bytes";
                return false;
            }
            out->push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    // A lone digit in the last group holds 6 bits, too few for a byte. Padding may be left out,
    // but if present it must complete the group: "AQ" and "AQ==" pass, "AQ=" does not.
    if (chars % 4 == 1 || padding > 2 || (padding > 0 && (chars + padding) % 4 != 0)) {
        *why = "truncated base64";
        return false;
    }
    return true;
}

bool decodeCsv(std::string_view text, size_t count, std::vector<uint32_t>* gids, std::string* why) {
    text = trimSpaces(text);
    size_t start = 0;
    // `<=` rather than `<`, so that an empty last entry is seen: "1,2," has length 4 and start
    // reaches 4 after the 2, giving an empty token that cannot pass. Without a trailing comma
    // start ends at size + 1 and the loop stops. Empty text fails the same way.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = trimSpaces(text.substr(start, end - start));
        start = end + 1;
        // Checked before the entry is parsed, so an overlong list never holds more than `count`
        // numbers.
        if (gids->size() == count) {
            *why = "CSV has more than " + std::to_string(count) + " numbers";
            return false;
        }
        int64_t v = 0;
        // parseInteger alone would take a sign, and a gid has none. The upper limit is the full 32
        // bits because the flip flags share the number with the gid.
        bool digitsOnly = !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digitsOnly || !parseInteger(token, &v) || v > int64_t(UINT32_MAX)) {
            *why = "CSV entry \"" + std::string(token.substr(0, 20)) + "\" is not a gid";
            return false;
        }
        gids->push_back(static_cast<uint32_t>(v));
    }
    if (gids->size() != count) {
        *why = "CSV has " + std::to_string(gids->size()) + " numbers, expected " + std::to_string(count);
        return false;
    }
    return true;
}

bool decodeData(const XMLElement* data, size_t count, std::vector<uint32_t>* gids, std::string* why) {
    gids->clear();
    // The caller has already held `count` to the map's cell cap, so this reservation is bounded
    // before any data is looked at.
    gids->reserve(count);
    std::string encoding = textAttr(data, "encoding");
    std::string compression = textAttr(data, "compression");
    if (data->FirstChildElement("chunk")) {
        *why = "chunked (infinite) data is not supported";
        return false;
    }
    if (encoding.empty()) {
        if (!compression.empty()) {
            *why = "compression without base64 encoding";
            return false;
        }
        // With no encoding, each cell is a <tile> child. Other elements are passed over, and a
        // tile without a gid counts as an empty cell with value 0, so it still takes up its place
        // in the grid.
        for (const XMLElement* t = data->FirstChildElement(); t; t = t->NextSiblingElement()) {
            if (!isNamed(t, "tile")) continue;
            if (gids->size() == count) {
                *why = "more than " + std::to_string(count) + " <tile> entries";
                return false;
            }
            int64_t v = 0;
            const char* gid = t->Attribute("gid");
            if (gid && (!parseInteger(gid, &v) || v < 0 || v > int64_t(UINT32_MAX))) {
                *why = std::string("<tile gid=\"") + gid + "\"> is not a gid";
                return false;
            }
            gids->push_back(static_cast<uint32_t>(v));
        }
        if (gids->size() != count) {
            *why = std::to_string(gids->size()) + " <tile> entries, expected " + std::to_string(count);
            return false;
        }
        return true;
    }
    const char* body = data->GetText();
    std::string_view text = body ? body : "";
    if (encoding == "csv") {
        if (!compression.empty()) {
            *why = "compressed CSV is not a TMX encoding";
            return false;
        }
        return decodeCsv(text, count, gids, why);
    }
    if (encoding != "base64") {
        *why = "encoding \"" + encoding + "\" is not supported";
        return false;
    }
    // Each cell is four bytes, so a 2 x 2 layer must yield exactly 16.
    const size_t expected = count * 4;
    std::vector<uint8_t> bytes;
    if (compression.empty()) {
        if (!decodeBase64(text, expected, &bytes, why)) return false;
        if (bytes.size() != expected) {
            *why = "base64 data has " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(expected);
            return false;
        }
    } else if (compression == "zlib" || compression == "gzip") {
        std::vector<uint8_t> packed;
        // Base64 never decodes to more bytes than it has characters, so the text's own length is a
        // sufficient limit. The size that matters is the inflated one, passed on the next lines as
        // `expected`.
        if (!decodeBase64(text, text.size(), &packed, why)) return false;
        auto wrapper = compression == "zlib" ? DeflateWrapper::Zlib : DeflateWrapper::Gzip;
        if (!inflateExact(wrapper, packed.data(), packed.size(), expected, &bytes, why)) return false;
    } else {
        *why = "compression \"" + compression + "\" is not supported";
        return false;
    }
    // Indexes `bytes` without further checks, so every branch above must leave count * 4 bytes in
    // it. Values are little-endian whatever the host: 05 01 00 00 gives 261. Flip flags are still
    // in them; readLayer splits those off.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &bytes[i * 4];
        gids->push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    return true;
}

bool readTileset(Reader& r, const XMLElement* e) {
    if (e->Attribute("source")) {
        r.log.refuse("external tileset \"%s\" is not supported; embed it in the map", e->Attribute("source"));
        return false;
    }
    TilesetData ts;
    int64_t firstGid = 0;
    const int zero = 0;
    // First gids start at 1 because 0 stands for an empty cell. Spacing and margin may be missing
    // and are then 0.
    if (!intAttr(r, e, "firstgid", 1, kMaxGid, &firstGid) ||
        !intAttr(r, e, "tilewidth", 1, TileMapData::kMaxTileSide, &ts.tileWidth) ||
        !intAttr(r, e, "tileheight", 1, TileMapData::kMaxTileSide, &ts.tileHeight) ||
        !intAttr(r, e, "spacing", 0, kMaxSpacing, &ts.spacing, &zero) ||
        !intAttr(r, e, "margin", 0, kMaxSpacing, &ts.margin, &zero)) {
        return false;
    }
    ts.firstGid = static_cast<uint32_t>(firstGid);
    ts.name = textAttr(e, "name");
    const XMLElement* image = e->FirstChildElement("image");
    if (!image) {
        r.log.refuse("tileset \"%s\" has no single <image> (image collections are not supported)", ts.name.c_str());
        return false;
    }
    ts.imageSource = textAttr(image, "source");
    if (!image->Attribute("source")) {
        r.log.refuse("<image> lacks the \"source\" attribute");
        return false;
    }
    // The image path is taken relative to the map's folder. It is resolved here, while that folder
    // is known, and both forms are kept in the tileset.
    if (!resolveAssetPath(r.folder, ts.imageSource, &ts.imagePath)) {
        r.log.refuse("tileset image \"%s\" is absolute or leaves the asset folder", ts.imageSource.c_str());
        return false;
    }
    if (!intAttr(r, image, "width", 1, Image::kMaxSide, &ts.imageWidth) ||
        !intAttr(r, image, "height", 1, Image::kMaxSide, &ts.imageHeight)) {
        return false;
    }
    // The last tile in a row has no spacing after it, so one spacing is added before dividing. A
    // 70 pixel wide image with margin 1, spacing 2 and 16 pixel tiles has 68 usable: (68 + 2) / 18
    // is 3 columns, as four would need 70.
    int usableW = ts.imageWidth - 2 * ts.margin, usableH = ts.imageHeight - 2 * ts.margin;
    // The guard matters when the margins exceed the image: 16 pixels with margin 20 leave -24,
    // which would divide to -1 column. Two such negative counts would multiply to a plausible
    // positive one.
    ts.columns = usableW < ts.tileWidth ? 0 : (usableW + ts.spacing) / (ts.tileWidth + ts.spacing);
    int rows = usableH < ts.tileHeight ? 0 : (usableH + ts.spacing) / (ts.tileHeight + ts.spacing);
    ts.tileCount = uint32_t(ts.columns) * uint32_t(rows);
    int64_t declared = 0, noDeclared = -1;
    if (!intAttr(r, e, "tilecount", 0, INT32_MAX, &declared, &noDeclared)) return false;
    // The declared count can only lower the computed one, for a sheet whose last row is not full:
    // of 12 places, 10 declared gives 10, while 20 declared stays 12. `columns` is left alone,
    // since it fixes where each tile lies.
    if (declared >= 0 && uint64_t(declared) < ts.tileCount) ts.tileCount = static_cast<uint32_t>(declared);
    // Past this test `columns` is at least 1, which tileSource needs because it divides by it.
    if (ts.tileCount == 0) {
        r.log.refuse("tileset \"%s\" holds no whole %dx%d tile", ts.name.c_str(), ts.tileWidth, ts.tileHeight);
        return false;
    }
    // Compares the last gid, hence the - 1, which cannot go below zero with at least one tile. The
    // sum is 64-bit so that it cannot wrap and slip under the limit.
    if (uint64_t(ts.firstGid) + ts.tileCount - 1 > kMaxGid) {
        r.log.refuse("tileset \"%s\" gids run past the flag bits", ts.name.c_str());
        return false;
    }
    r.map.tilesets.push_back(std::move(ts));
    return true;
}

bool readLayer(Reader& r, const XMLElement* e, bool parentVisible, float parentOpacity) {
    TileLayerData layer;
    layer.name = textAttr(e, "name");
    if (!intAttr(r, e, "width", 1, TileMapData::kMaxMapSide, &layer.width) ||
        !intAttr(r, e, "height", 1, TileMapData::kMaxMapSide, &layer.height) || !visibleAttr(r, e, &layer.visible) ||
        !floatAttr(r, e, "opacity", 1.0, &layer.opacity)) {
        return false;
    }
    // The map's own size must have been read before any layer, which parseTileMap sees to.
    if (layer.width != r.map.width || layer.height != r.map.height) {
        r.log.refuse("layer \"%s\" is %dx%d, the map %dx%d", layer.name.c_str(), layer.width, layer.height,
                     r.map.width, r.map.height);
        return false;
    }
    // What is stored is the effective state: a layer in a hidden group is hidden, and 0.5 opacity
    // inside a 0.5 group becomes 0.25. The group itself leaves no trace in the map.
    layer.visible = layer.visible && parentVisible;
    layer.opacity = std::clamp(layer.opacity, 0.0f, 1.0f) * parentOpacity;
    size_t count = size_t(layer.width) * size_t(layer.height);
    // Counted before the data is decoded, so a map over the cap is refused before memory for this
    // layer's cells is taken.
    r.cells += count;
    if (r.cells > TileMapData::kMaxTotalCells) {
        r.log.refuse("layers hold more than %llu cells in all",
                     static_cast<unsigned long long>(TileMapData::kMaxTotalCells));
        return false;
    }
    const XMLElement* data = e->FirstChildElement("data");
    if (!data) {
        r.log.refuse("layer \"%s\" has no <data>", layer.name.c_str());
        return false;
    }
    std::vector<uint32_t> gids;
    std::string why;
    if (!decodeData(data, count, &gids, &why)) {
        r.log.refuse("layer \"%s\": %s", layer.name.c_str(), why.c_str());
        return false;
    }
    layer.cells.resize(count);
    for (size_t i = 0; i < count; ++i) layer.cells[i] = TileCell::fromRaw(gids[i]);
    readProperties(e, &layer.properties);
    // The layer joins the map only when complete. Layers keep document order, including those
    // lifted out of groups.
    r.map.layers.push_back(std::move(layer));
    return true;
}

bool readObjectGroup(Reader& r, const XMLElement* e, bool parentVisible) {
    ObjectGroupData group;
    group.name = textAttr(e, "name");
    if (!visibleAttr(r, e, &group.visible)) return false;
    group.visible = group.visible && parentVisible;
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        MapObjectData obj;
        int64_t gid = 0;
        const int zero = 0;
        const int64_t zero64 = 0;
        // Everything here is optional. The gid goes through the 64-bit overload because with its
        // flip flags it may use all 32 bits, more than an int holds.
        if (!intAttr(r, o, "id", 0, INT32_MAX, &obj.id, &zero) || !floatAttr(r, o, "x", 0, &obj.x) ||
            !floatAttr(r, o, "y", 0, &obj.y) || !floatAttr(r, o, "width", 0, &obj.width) ||
            !floatAttr(r, o, "height", 0, &obj.height) || !intAttr(r, o, "gid", 0, UINT32_MAX, &gid, &zero64)) {
            return false;
        }
        obj.name = textAttr(o, "name");
        // "class" is read only when "type" is missing; an empty "type" still takes precedence.
        obj.type = o->Attribute("type") ? textAttr(o, "type") : textAttr(o, "class");
        // An object without a gid gets gid 0, an empty cell, and so passes checkGid later.
        obj.tile = TileCell::fromRaw(static_cast<uint32_t>(gid));
        readProperties(o, &obj.properties);
        group.objects.push_back(std::move(obj));
    }
    r.map.objectGroups.push_back(std::move(group));
    return true;
}

bool readChildren(Reader& r, const XMLElement* parent, bool visible, float opacity, int depth) {
    // The root's children are at depth 0, so 32 nested groups are accepted and a 33rd is refused,
    // even if it is empty.
    if (depth > kMaxGroupDepth) {
        r.log.refuse("groups nested deeper than %d", kMaxGroupDepth);
        return false;
    }
    // `visible` and `opacity` are the combined values of all enclosing groups. Elements with other
    // names leave `ok` true and are skipped, so unknown content does not fail the map.
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        bool ok = true;
        if (isNamed(e, "tileset")) {
            ok = readTileset(r, e);
        } else if (isNamed(e, "layer")) {
            ok = readLayer(r, e, visible, opacity);
        } else if (isNamed(e, "objectgroup")) {
            ok = readObjectGroup(r, e, visible);
        } else if (isNamed(e, "group")) {
            bool groupVisible = true;
            float groupOpacity = 1;
            ok = visibleAttr(r, e, &groupVisible) && floatAttr(r, e, "opacity", 1.0, &groupOpacity) &&
                 readChildren(r, e, visible && groupVisible, opacity * std::clamp(groupOpacity, 0.0f, 1.0f),
                              depth + 1);
        }
        if (!ok) return false;
    }
    return true;
}

bool checkGid(Reader& r, const TileCell& cell, const char* where, const std::string& what, size_t index) {
    // Looks the gid up by binary search, so it may only be called once the tilesets are complete
    // and sorted.
    if (cell.gid == 0 || r.map.tilesetIndexForGid(cell.gid) >= 0) return true;
    r.log.refuse("%s \"%s\" entry %zu: gid %u matches no tileset", where, what.c_str(), index, cell.gid);
    return false;
}

}  // namespace

// Splits a number as stored in the file into the plain gid and its flip bits; raw() puts them
// together again. A cell with gid 0 is empty whatever its flags.
TileCell TileCell::fromRaw(uint32_t raw) {
    TileCell c;
    c.gid = raw & ~kGidFlagMask;
    c.flipHorizontal = (raw & kGidFlipHorizontal) != 0;
    c.flipVertical = (raw & kGidFlipVertical) != 0;
    c.flipDiagonal = (raw & kGidFlipDiagonal) != 0;
    return c;
}

uint32_t TileCell::raw() const {
    return gid | (flipHorizontal ? kGidFlipHorizontal : 0) | (flipVertical ? kGidFlipVertical : 0) |
           (flipDiagonal ? kGidFlipDiagonal : 0);
}

// Accepts a gid with or without flip flags. Returns -1 for an empty cell, a gid below the first
// tileset and one past the end of its tileset.
int TileMapData::tilesetIndexForGid(uint32_t gid) const {
    gid &= ~kGidFlagMask;
    if (gid == 0) return -1;
    // Finds the first tileset starting after `gid`; the one before it is the only candidate. With
    // tilesets at 1 (100 tiles) and 101 (20 tiles), gid 105 steps back from the end to index 1,
    // and 105 - 101 = 4 is inside. Gid 121 gives 20, which is outside. Needs `tilesets` ascending
    // by firstGid.
    auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                               [](uint32_t g, const TilesetData& ts) { return g < ts.firstGid; });
    if (it == tilesets.begin()) return -1;
    --it;
    if (gid - it->firstGid >= it->tileCount) return -1;
    return static_cast<int>(it - tilesets.begin());
}

std::optional<TileSource> TileMapData::tileSource(uint32_t gid) const {
    int index = tilesetIndexForGid(gid);
    if (index < 0) return std::nullopt;
    const TilesetData& ts = tilesets[size_t(index)];
    // Tiles are numbered from 0 along each row. With 3 columns, 16 pixel tiles, margin 1 and
    // spacing 2, local 4 is column 1, row 1, so its corner is at 1 + 18 = 19 on both axes.
    uint32_t local = (gid & ~kGidFlagMask) - ts.firstGid;
    uint32_t col = local % uint32_t(ts.columns), row = local / uint32_t(ts.columns);
    TileSource src;
    src.tileset = size_t(index);
    src.rect = Rect(float(ts.margin + int(col) * (ts.tileWidth + ts.spacing)),
                    float(ts.margin + int(row) * (ts.tileHeight + ts.spacing)), float(ts.tileWidth),
                    float(ts.tileHeight));
    return src;
}

// The first match wins when names repeat. The pointer goes into `layers`, so it lasts only until
// that vector changes or the map goes away.
const TileLayerData* TileMapData::findLayer(const std::string& name) const {
    for (const auto& layer : layers)
        if (layer.name == name) return &layer;
    return nullptr;
}

// Every refusal is logged and gives an empty optional; a partly filled map is never returned.
std::optional<TileMapData> parseTileMap(const std::string& xml, const std::string& resourceFolder,
                                        const std::string& name) {
    ParseLog log("TMX", name);
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log.refuse("not well-formed XML (%s)", doc.ErrorStr());
        return std::nullopt;
    }
    const XMLElement* root = doc.RootElement();
    if (!isNamed(root, "map")) {
        log.refuse("no <map> at the top");
        return std::nullopt;
    }
    const char* orientation = root->Attribute("orientation");
    // A missing orientation is refused too, while a missing "infinite" below counts as finite.
    if (!orientation || std::strcmp(orientation, "orthogonal") != 0) {
        log.refuse("orientation \"%s\" is not supported (only orthogonal)", orientation ? orientation : "");
        return std::nullopt;
    }
    if (const char* infinite = root->Attribute("infinite"); infinite && std::strcmp(infinite, "0") != 0) {
        log.refuse("infinite maps are not supported");
        return std::nullopt;
    }
    TileMapData map;
    Reader r{log, resourceFolder, map};
    if (!intAttr(r, root, "width", 1, TileMapData::kMaxMapSide, &map.width) ||
        !intAttr(r, root, "height", 1, TileMapData::kMaxMapSide, &map.height) ||
        !intAttr(r, root, "tilewidth", 1, TileMapData::kMaxTileSide, &map.tileWidth) ||
        !intAttr(r, root, "tileheight", 1, TileMapData::kMaxTileSide, &map.tileHeight)) {
        return std::nullopt;
    }
    if (!readChildren(r, root, true, 1.0f, 0)) return std::nullopt;
    // Tilesets may appear in any order in the file, but the gid lookup is a binary search. Layers
    // refer to tiles by gid and not by tileset index, so sorting now breaks nothing already read.
    std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                     [](const TilesetData& a, const TilesetData& b) { return a.firstGid < b.firstGid; });
    // After the sort equal first gids are neighbours, so comparing each with the one before finds
    // every duplicate.
    for (size_t i = 1; i < map.tilesets.size(); ++i) {
        if (map.tilesets[i].firstGid == map.tilesets[i - 1].firstGid) {
            log.refuse("two tilesets start at gid %u", map.tilesets[i].firstGid);
            return std::nullopt;
        }
    }
    // Left until now because a layer may come before the tileset it uses. Afterwards every
    // non-empty cell and object tile in the map has a tileset.
    for (const auto& layer : map.layers) {
        for (size_t i = 0; i < layer.cells.size(); ++i)
            if (!checkGid(r, layer.cells[i], "layer", layer.name, i)) return std::nullopt;
    }
    for (const auto& group : map.objectGroups) {
        for (size_t i = 0; i < group.objects.size(); ++i)
            if (!checkGid(r, group.objects[i].tile, "object group", group.name, i)) return std::nullopt;
    }
    readProperties(root, &map.properties);
    return map;
}

std::optional<TileMapData> loadTileMapFile(const std::string& name) {
    std::string text = FileUtils::getInstance()->getStringFromFile(name, kMaxMapBytes);
    // An empty file and a failed read look alike here and share one message.
    if (text.empty()) {
        ParseLog("TMX", name).refuse("cannot read the file");
        return std::nullopt;
    }
    // The map's own directory becomes the folder its image paths are resolved against.
    return parseTileMap(text, FileUtils::directoryOf(name), name);
}

}  // namespace fl

/*
 * Turns a packed layout and its frames into the bytes of an atlas's two files, all in memory.
 * composeAtlas draws the frames into one texture, encodePvr puts a PVR header before the pixels,
 * and wrapCcz compresses that behind a second header. atlasPlist describes the same layout as
 * text, so picture and list agree only when both get the same PackResult. PVR fields are
 * little-endian and CCZ fields big-endian, hence the separate byte helpers.
 */
#include "tools/assetgen/AtlasWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace assetgen {
namespace {

constexpr int kCompressionLevel = 6;
// Through le32 this becomes the bytes 50 56 52 03: the letters PVR and then 3.
constexpr uint32_t kPvr3Version = 0x03525650;
constexpr uint32_t kPvr3Premultiplied = 0x02;
constexpr uint64_t kRgba8888 = 0x0808080861626772ull;  // 'r','g','b','a' then 8, 8, 8, 8

void le32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}
void be16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Covers element text. The ampersand is replaced character by character along with the rest, so an
// entity already written out is not escaped a second time.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

void copyPixel(Raster& dst, int dx, int dy, const Raster& src, int sx, int sy) {
    std::memcpy(dst.pixel(dx, dy), src.pixel(sx, sy), 4);
}

}  // namespace

// The layout decides what is drawn: a placed name with no raster is skipped, a raster with no
// place is ignored, and of two rasters with one name the later wins.
Raster composeAtlas(const std::vector<NamedRaster>& frames, const PackResult& layout) {
    Raster atlas(layout.width, layout.height, true);
    std::map<std::string, const Raster*> byName;
    for (const NamedRaster& f : frames) byName[f.name] = &f.raster;
    for (const PackedFrame& p : layout.frames) {
        auto it = byName.find(p.name);
        if (it == byName.end()) continue;
        const Raster& src = *it->second;
        // The smaller of placed and real size is copied, so a mismatch can neither read past the
        // source nor spill over the placed rectangle. The skirt below needs w and h of at least 1;
        // packAtlas refuses frames without pixels.
        int w = std::min(p.width, src.width), h = std::min(p.height, src.height);
        for (int y = 0; y < h; ++y)
            std::memcpy(atlas.pixel(p.x, p.y + y), src.pixel(0, y), size_t(w) * 4);
        // One-pixel skirt of repeated edge pixels, corners included.
        bool left = p.x > 0, top = p.y > 0;
        // A side on the texture's border gets no skirt, as there is no pixel beyond it. With the
        // default padding of 2, neighbouring frames each fill one pixel of the gap, so their
        // skirts touch but do not overwrite each other.
        bool right = p.x + w < atlas.width, bottom = p.y + h < atlas.height;
        for (int y = 0; y < h; ++y) {
            if (left) copyPixel(atlas, p.x - 1, p.y + y, src, 0, y);
            if (right) copyPixel(atlas, p.x + w, p.y + y, src, w - 1, y);
        }
        for (int x = 0; x < w; ++x) {
            if (top) copyPixel(atlas, p.x + x, p.y - 1, src, x, 0);
            if (bottom) copyPixel(atlas, p.x + x, p.y + h, src, x, h - 1);
        }
        if (left && top) copyPixel(atlas, p.x - 1, p.y - 1, src, 0, 0);
        if (right && top) copyPixel(atlas, p.x + w, p.y - 1, src, w - 1, 0);
        if (left && bottom) copyPixel(atlas, p.x - 1, p.y + h, src, 0, h - 1);
        if (right && bottom) copyPixel(atlas, p.x + w, p.y + h, src, w - 1, h - 1);
    }
    return atlas;
}

std::vector<uint8_t> encodePvr(const Raster& texture) {
    std::vector<uint8_t> out;
    // The header is 13 fields of 4 bytes, 52 in all, so the pixels start at byte 52.
    out.reserve(52 + texture.rgba.size());
    le32(out, kPvr3Version);
    le32(out, kPvr3Premultiplied);
    // Low word first: 0x61626772 comes out as the bytes r, g, b, a, and the high word as the four
    // 8s that give the bits per channel.
    le32(out, uint32_t(kRgba8888));
    le32(out, uint32_t(kRgba8888 >> 32));
    le32(out, 0);  // colour space: linear RGB
    le32(out, 0);  // channel type: unsigned normalised bytes
    // PVR v3 stores height before width; swapping these two lines would garble every texture that
    // is not square.
    le32(out, uint32_t(texture.height));
    le32(out, uint32_t(texture.width));
    le32(out, 1);  // depth
    le32(out, 1);  // surfaces
    le32(out, 1);  // faces
    le32(out, 1);  // mip levels
    le32(out, 0);  // metadata bytes
    out.insert(out.end(), texture.rgba.begin(), texture.rgba.end());
    return out;
}

std::vector<uint8_t> zlibCompress(const uint8_t* data, size_t size) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(kCompressionLevel);
    // The bound is the worst case for this size, so the compressed stream fits, and the buffer is
    // then cut to the length really written.
    std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, size));
    size_t n = libdeflate_zlib_compress(c, data, size, out.data(), out.size());
    libdeflate_free_compressor(c);
    out.resize(n);
    return out;
}

std::vector<uint8_t> wrapCcz(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out = {'C', 'C', 'Z', '!'};
    be16(out, 0);  // zlib
    be16(out, 2);  // container version
    be32(out, 0);  // reserved
    // This is the size before compression, which a reader needs to allocate its buffer for
    // unpacking.
    be32(out, uint32_t(payload.size()));
    std::vector<uint8_t> z = zlibCompress(payload.data(), payload.size());
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

std::string atlasPlist(const PackResult& layout, const std::string& textureFileName) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "    <key>frames</key>\n"
        "    <dict>\n";
    for (const PackedFrame& f : layout.frames) {
        std::string w = std::to_string(f.width), h = std::to_string(f.height);
        s += "        <key>" + xmlEscape(f.name) + "</key>\n";
        s += "        <dict>\n";
        // A 30 x 40 frame placed at (2, 2) gives {{2,2},{30,40}}. The rectangle leaves out the
        // skirt and the padding.
        s += "            <key>frame</key>\n            <string>{{" + std::to_string(f.x) + "," +
             std::to_string(f.y) + "},{" + w + "," + h + "}}</string>\n";
        // Frames are packed whole and unrotated, so the offset is zero and the source size equals
        // the frame size. Trimming or rotating in the packer would have to be reflected in these
        // fields.
        s += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        s += "            <key>rotated</key>\n            <false/>\n";
        s += "            <key>sourceColorRect</key>\n            <string>{{0,0},{" + w + "," + h +
             "}}</string>\n";
        s += "            <key>sourceSize</key>\n            <string>{" + w + "," + h + "}</string>\n";
        s += "        </dict>\n";
    }
    s += "    </dict>\n";
    s += "    <key>metadata</key>\n";
    s += "    <dict>\n";
    s += "        <key>format</key>\n        <integer>2</integer>\n";
    s += "        <key>size</key>\n        <string>{" + std::to_string(layout.width) + "," +
         std::to_string(layout.height) + "}</string>\n";
    s += "        <key>textureFileName</key>\n        <string>" + xmlEscape(textureFileName) + "</string>\n";
    s += "    </dict>\n";
    s += "</dict>\n";
    s += "</plist>\n";
    return s;
}

}  // namespace assetgen

/*
 * Decodes uncompressed PVR textures, version 3 and the legacy version 2, bare or wrapped in a
 * zlib-compressed CCZ container, into RGBA8 images. decodePvrOrCcz removes the wrapper if there is
 * one, and decodePvr picks the header parser by magic. Both parsers reduce their pixel format to a
 * PixelLayout, and unpack checks the sizes and converts row by row. Only the first picture at the
 * start of the pixel data is read; mip levels and further surfaces are left alone. The parsers
 * read header fields without a length test of their own and depend on the one in decodePvr.
 */
#include "engine/resources/PvrCodec.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Inflate.h"

namespace fl {
namespace {

constexpr size_t kCczHeaderSize = 16;
constexpr size_t kPvrHeaderSize = 52;
constexpr uint32_t kPvr3Magic = 0x03525650;         // "PVR\3" read little-endian
constexpr uint32_t kPvr3MagicSwapped = 0x50565203;  // written by a big-endian tool
constexpr uint32_t kPvr3FlagPremultiplied = 0x02;
constexpr uint32_t kPvr2FlagTwiddled = 0x200;
constexpr uint32_t kPvr2FlagVerticalFlip = 0x10000;

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
// CCZ header fields are big-endian and PVR fields little-endian, so the two readers are not
// interchangeable.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Channels in storage order. Byte-aligned layouts store one byte per channel in
// that order; 16-bit packed ones are a little-endian word with the first
// channel in the highest bits.
struct PixelLayout {
    char channel[4] = {};
    int bits[4] = {};
    int count = 0;
    int bytesPerPixel = 0;
    bool packed = false;
};

// Checks a layout's channels and derives its pixel size. A false result leaves bytesPerPixel at 0,
// so such a layout must not reach unpack.
bool finishLayout(PixelLayout* layout) {
    if (layout->count == 0) return false;
    int total = 0;
    bool allBytes = true;
    for (int i = 0; i < layout->count; ++i) {
        char c = layout->channel[i];
        if (c != 'r' && c != 'g' && c != 'b' && c != 'a' && c != 'l') return false;
        if (layout->bits[i] < 1 || layout->bits[i] > 8) return false;
        allBytes = allBytes && layout->bits[i] == 8;
        total += layout->bits[i];
    }
    // Tested before the 16-bit case because two 8-bit channels also total 16, yet are stored as
    // separate bytes in channel order.
    if (allBytes) {
        layout->bytesPerPixel = layout->count;
        layout->packed = false;
        return true;
    }
    if (total == 16 && layout->count >= 2) {
        layout->bytesPerPixel = 2;
        layout->packed = true;
        return true;
    }
    return false;
}

PixelLayout makeLayout(const char* channels, std::initializer_list<int> bits) {
    PixelLayout layout;
    for (int b : bits) {
        layout.channel[layout.count] = channels[layout.count];
        layout.bits[layout.count] = b;
        ++layout.count;
    }
    // The result can be dropped because the combinations in decodePvr2's table all pass. A new
    // entry has to total 16 bits or use 8 bits throughout.
    finishLayout(&layout);
    return layout;
}

void store(uint8_t* out, char channel, uint8_t value) {
    switch (channel) {
        case 'r': out[0] = value; break;
        case 'g': out[1] = value; break;
        case 'b': out[2] = value; break;
        case 'a': out[3] = value; break;
        default: out[0] = out[1] = out[2] = value; break;  // luminance
    }
}

void unpackRow(const PixelLayout& layout, const uint8_t* src, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, src += layout.bytesPerPixel, out += 4) {
        // Channels the format lacks keep these values, so "rgb" data comes out opaque and
        // alpha-only data black.
        out[0] = out[1] = out[2] = 0;
        out[3] = 255;
        if (!layout.packed) {
            for (int i = 0; i < layout.count; ++i) store(out, layout.channel[i], src[i]);
            continue;
        }
        unsigned word = unsigned(src[0]) | unsigned(src[1]) << 8;
        // Starts above the top bit and moves down: for 5, 6, 5 the shifts are 11, 5 and 0.
        // finishLayout guarantees a total of 16, so the shift never goes negative.
        int shift = 16;
        for (int i = 0; i < layout.count; ++i) {
            shift -= layout.bits[i];
            unsigned max = (1u << layout.bits[i]) - 1;
            unsigned raw = (word >> shift) & max;
            // Scales to 0..255 with rounding: a 5-bit 16 gives (16 * 255 + 15) / 31 = 132, and 31
            // gives 255. max is at least 1, as finishLayout refuses channels without bits.
            store(out, layout.channel[i], static_cast<uint8_t>((raw * 255 + max / 2) / max));
        }
    }
}

std::optional<Image> unpack(const std::string& name, const PixelLayout& layout, uint32_t width, uint32_t height,
                            const uint8_t* pixels, uint64_t available, bool flipRows) {
    // Must precede the arithmetic: with both sides at most 4096, the products below stay small and
    // the int casts lose nothing.
    if (!imageSizeAllowed(width, height)) {
        logWarn("PVR %s: size %ux%u outside 1..%d", name.c_str(), width, height, Image::kMaxSide);
        return std::nullopt;
    }
    uint64_t rowBytes = uint64_t(width) * layout.bytesPerPixel;
    uint64_t needed = rowBytes * height;
    // Surplus bytes are accepted, since mip levels may follow the first picture.
    if (available < needed) {
        logWarn("PVR %s: %llu bytes of pixels, %ux%u needs %llu", name.c_str(),
                static_cast<unsigned long long>(available), width, height, static_cast<unsigned long long>(needed));
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        // With 4 rows and a flip, output row 0 takes source row 3, which puts the top row first.
        uint32_t srcRow = flipRows ? height - 1 - y : y;
        unpackRow(layout, pixels + srcRow * rowBytes, image.pixels.data() + size_t(y) * width * 4,
                  static_cast<int>(width));
    }
    return image;
}

std::optional<Image> decodePvr3(const uint8_t* data, size_t size, const std::string& name) {
    uint32_t flags = le32(data + 4);
    uint32_t formatLow = le32(data + 8), formatHigh = le32(data + 12);
    uint32_t height = le32(data + 24), width = le32(data + 28), depth = le32(data + 32);
    uint32_t surfaces = le32(data + 36), faces = le32(data + 40), mips = le32(data + 44);
    uint32_t metadata = le32(data + 48);
    // In version 3 a zero upper half means the lower half is the number of a compressed format;
    // otherwise the halves hold up to four channel letters and their bit counts.
    if (formatHigh == 0) {
        logWarn("PVR %s: compressed pixel format %u is not supported", name.c_str(), formatLow);
        return std::nullopt;
    }
    PixelLayout layout;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((formatLow >> (8 * i)) & 0xFF);
        int bits = static_cast<int>((formatHigh >> (8 * i)) & 0xFF);
        // Unused slots are zero in both halves: r, g, b with 5, 6, 5 stops at the fourth. A slot
        // with only one half zero is kept, and finishLayout refuses it.
        if (c == 0 && bits == 0) break;
        layout.channel[layout.count] = c;
        layout.bits[layout.count] = bits;
        ++layout.count;
    }
    if (!finishLayout(&layout)) {
        logWarn("PVR %s: pixel format %08x%08x is not supported", name.c_str(), formatHigh, formatLow);
        return std::nullopt;
    }
    if (depth == 0 || surfaces == 0 || faces == 0 || mips == 0) {
        logWarn("PVR %s: zero depth, surface, face or mip count", name.c_str());
        return std::nullopt;
    }
    // The sum is 64-bit because 52 plus a metadata size near 2^32 would wrap in 32 bits and pass
    // the test. With 48 bytes of metadata the pixels begin at offset 100.
    uint64_t pixelsAt = uint64_t(kPvrHeaderSize) + metadata;
    if (pixelsAt > size) {
        logWarn("PVR %s: %u bytes of metadata run past the %zu-byte buffer", name.c_str(), metadata, size);
        return std::nullopt;
    }
    std::optional<Image> image = unpack(name, layout, width, height, data + pixelsAt, size - pixelsAt, false);
    if (image) image->premultiplied = (flags & kPvr3FlagPremultiplied) != 0;
    return image;
}

std::optional<Image> decodePvr2(const uint8_t* data, size_t size, const std::string& name) {
    uint32_t height = le32(data + 4), width = le32(data + 8);
    uint32_t flags = le32(data + 16), dataLength = le32(data + 20), bpp = le32(data + 24);
    PixelLayout layout;
    switch (flags & 0xFF) {
        case 0x10: layout = makeLayout("rgba", {4, 4, 4, 4}); break;
        case 0x11: layout = makeLayout("rgba", {5, 5, 5, 1}); break;
        case 0x12: layout = makeLayout("rgba", {8, 8, 8, 8}); break;
        case 0x13: layout = makeLayout("rgb", {5, 6, 5}); break;
        case 0x15: layout = makeLayout("rgb", {8, 8, 8}); break;
        case 0x1A: layout = makeLayout("bgra", {8, 8, 8, 8}); break;
        default:
            logWarn("PVR %s: legacy pixel type 0x%02x is not supported", name.c_str(), flags & 0xFF);
            return std::nullopt;
    }
    if (bpp != uint32_t(layout.bytesPerPixel * 8)) {
        logWarn("PVR %s: %u bits per pixel do not match pixel type 0x%02x", name.c_str(), bpp, flags & 0xFF);
        return std::nullopt;
    }
    if (flags & kPvr2FlagTwiddled) {
        logWarn("PVR %s: twiddled pixel data is not supported", name.c_str());
        return std::nullopt;
    }
    // Cannot wrap, since decodePvr has already checked size. Passing dataLength on to unpack, not
    // this value, keeps the picture within what the header declares.
    uint64_t available = size - kPvrHeaderSize;
    if (dataLength > available) {
        logWarn("PVR %s: declares %u bytes of pixels, only %llu present", name.c_str(), dataLength,
                static_cast<unsigned long long>(available));
        return std::nullopt;
    }
    // No alpha flag is read for version 2, so the image keeps premultiplied = false.
    return unpack(name, layout, width, height, data + kPvrHeaderSize, dataLength,
                  (flags & kPvr2FlagVerticalFlip) != 0);
}

}  // namespace

bool looksLikeCcz(const uint8_t* data, size_t size) {
    return data && size >= 4 && std::memcmp(data, "CCZ!", 4) == 0;
}

// Version 3 is recognised by its first four bytes alone, so a true result does not promise a full
// header; decodePvr tests that. Version 2 starts with its header length, 52, and has its tag at
// offset 44.
bool looksLikePvr(const uint8_t* data, size_t size) {
    if (!data || size < 4) return false;
    uint32_t first = le32(data);
    if (first == kPvr3Magic) return true;
    return size >= kPvrHeaderSize && first == kPvrHeaderSize && std::memcmp(data + 44, "PVR!", 4) == 0;
}

std::optional<std::vector<uint8_t>> inflateCcz(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size < kCczHeaderSize) {
        logWarn("CCZ %s: %zu bytes, shorter than the %zu-byte header", name.c_str(), data ? size : 0, kCczHeaderSize);
        return std::nullopt;
    }
    if (!looksLikeCcz(data, size)) {
        logWarn("CCZ %s: bad magic", name.c_str());
        return std::nullopt;
    }
    uint16_t compression = be16(data + 4);
    if (compression != 0) {
        logWarn("CCZ %s: compression type %u is not supported (only zlib)", name.c_str(), compression);
        return std::nullopt;
    }
    uint32_t declared = be32(data + 12);
    // inflateExact allocates from this number and leaves the upper bound to its caller, so the
    // limit is applied here.
    if (declared == 0 || declared > kMaxCczPayloadBytes) {
        logWarn("CCZ %s: declared size %u outside 1..%llu", name.c_str(), declared,
                static_cast<unsigned long long>(kMaxCczPayloadBytes));
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    std::string reason;
    if (!inflateExact(DeflateWrapper::Zlib, data + kCczHeaderSize, size - kCczHeaderSize, declared, &out, &reason)) {
        logWarn("CCZ %s: %s", name.c_str(), reason.c_str());
        return std::nullopt;
    }
    return out;
}

std::optional<Image> decodePvr(const uint8_t* data, size_t size, const std::string& name) {
    if (!data || size < kPvrHeaderSize) {
        logWarn("PVR %s: %zu bytes, shorter than the %zu-byte header", name.c_str(), data ? size : 0, kPvrHeaderSize);
        return std::nullopt;
    }
    uint32_t first = le32(data);
    if (first == kPvr3Magic) return decodePvr3(data, size, name);
    if (first == kPvr3MagicSwapped) {
        logWarn("PVR %s: big-endian files are not supported", name.c_str());
        return std::nullopt;
    }
    if (looksLikePvr(data, size)) return decodePvr2(data, size, name);
    logWarn("PVR %s: bad magic", name.c_str());
    return std::nullopt;
}

std::optional<Image> decodePvrOrCcz(const uint8_t* data, size_t size, const std::string& name) {
    if (!looksLikeCcz(data, size)) return decodePvr(data, size, name);
    std::optional<std::vector<uint8_t>> payload = inflateCcz(data, size, name);
    if (!payload) return std::nullopt;
    // The payload goes straight to decodePvr, so a CCZ inside a CCZ is refused, not unwrapped
    // again. unpack writes into the image's own pixels, so the payload may be freed on return.
    return decodePvr(payload->data(), payload->size(), name);
}

std::optional<Image> loadPvrFile(const std::string& name) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
    // An empty file and a failed read look alike here.
    if (bytes.empty()) {
        logWarn("PVR %s: cannot read the file", name.c_str());
        return std::nullopt;
    }
    return decodePvrOrCcz(bytes.data(), bytes.size(), name);
}

}  // namespace fl

/*
 * Turns the bytes of a PNG or PVR file into a DecodedTexture ready for upload. decodeTexture picks
 * the route from the leading bytes: a PNG goes through its decoder and fromImage, while a PVR,
 * unwrapped first if it is CCZ, goes to decodePvrBytes. That tries directPvr3, which only reads
 * the header and notes where the texels lie, and falls back to decodePvr when the header does not
 * fit. No state is kept between calls, and failure is an empty optional.
 */
#include "engine/resources/TextureDecode.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/PvrCodec.h"

namespace fl {
namespace {

constexpr size_t kPvrHeaderSize = 52;
constexpr uint32_t kPvr3Magic = 0x03525650;
constexpr uint32_t kPvr3FlagPremultiplied = 0x02;

// Built byte by byte, so neither the host's byte order nor the alignment of `p` matters: 50 56 52
// 03 gives 0x03525650, the magic above. The caller must have checked that four bytes are there.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// PVR3 pixel formats (channel names, then bit counts) that go up as they are.
struct DirectFormat {
    uint64_t code;
    TexelFormat format;
};
constexpr DirectFormat kDirect[] = {
    {0x0808080861626772ull, TexelFormat::Rgba8888},  // r g b a, 8 8 8 8
    {0x0404040461626772ull, TexelFormat::Rgba4444},  // r g b a, 4 4 4 4
    {0x0105050561626772ull, TexelFormat::Rgba5551},  // r g b a, 5 5 5 1
    {0x0005060500626772ull, TexelFormat::Rgb565},    // r g b, 5 6 5
};

// A version 3 header of one surface in a direct format, whose first level is
// there in full: the texels are used where they lie. Anything else is left to
// the general reader.
bool directPvr3(const uint8_t* data, size_t size, DecodedTexture* out) {
    // False here is not an error, only a sign to use the general reader, so nothing is logged. The
    // size test comes first because the header reads below rely on it.
    if (size < kPvrHeaderSize || le32(data) != kPvr3Magic) return false;
    uint64_t code = uint64_t(le32(data + 8)) | uint64_t(le32(data + 12)) << 32;
    const DirectFormat* match = nullptr;
    for (const DirectFormat& f : kDirect) {
        if (f.code == code) match = &f;
    }
    if (!match) return false;
    uint32_t channelType = le32(data + 20);
    uint32_t height = le32(data + 24), width = le32(data + 28), depth = le32(data + 32);
    uint32_t surfaces = le32(data + 36), faces = le32(data + 40), mips = le32(data + 44);
    uint32_t metadata = le32(data + 48);
    if (channelType != 0 || depth == 0 || surfaces == 0 || faces == 0 || mips == 0) return false;
    if (!imageSizeAllowed(width, height)) return false;
    // Done in 64 bits, since `metadata` comes from the file and could wrap a 32-bit sum. With 16
    // bytes of metadata the texels start at 68; a 4 x 2 picture of two-byte texels then needs 16
    // more, 84 in all. Testing `at > size` first keeps the subtraction from wrapping.
    uint64_t at = uint64_t(kPvrHeaderSize) + metadata;
    uint64_t need = uint64_t(width) * height * uint64_t(bytesPerTexel(match->format));
    if (at > size || size - at < need) return false;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->format = match->format;
    out->premultiplied = (le32(data + 4) & kPvr3FlagPremultiplied) != 0;
    out->offset = static_cast<size_t>(at);
    return true;
}

// Leaves `format` and `offset` at their defaults, RGBA8888 and 0, which suits pixels that fill
// their own buffer.
std::optional<DecodedTexture> fromImage(std::optional<Image> image) {
    if (!image || !image->isValid()) return std::nullopt;
    DecodedTexture t;
    t.width = image->width;
    t.height = image->height;
    t.premultiplied = image->premultiplied;
    t.storage = std::move(image->pixels);
    return t;
}

bool isPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// A bare PVR whose bytes are owned here.
std::optional<DecodedTexture> decodePvrBytes(std::vector<uint8_t> bytes, const std::string& name) {
    DecodedTexture t;
    if (directPvr3(bytes.data(), bytes.size(), &t)) {
        // The texels are recorded as an offset, not a pointer, so moving the buffer does not
        // invalidate them.
        t.storage = std::move(bytes);
        return t;
    }
    return fromImage(decodePvr(bytes.data(), bytes.size(), name));
}

}  // namespace

bool DecodedTexture::isValid() const {
    return imageSizeAllowed(width > 0 ? uint64_t(width) : 0, height > 0 ? uint64_t(height) : 0) &&
           offset <= storage.size() && storage.size() - offset >= texelBytes();
}

std::optional<DecodedTexture> decodeTexture(std::vector<uint8_t> bytes, const std::string& name) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (isPng(data, size)) return fromImage(decodePng(data, size, name, true));
    if (looksLikeCcz(data, size)) {
        std::optional<std::vector<uint8_t>> payload = inflateCcz(data, size, name);
        if (!payload) return std::nullopt;
        // `data` dangles from here on; the payload has its own buffer.
        bytes = std::vector<uint8_t>();  // the compressed copy is no longer needed
        return decodePvrBytes(std::move(*payload), name);
    }
    if (looksLikePvr(data, size)) return decodePvrBytes(std::move(bytes), name);
    logWarn("image %s: not a PNG or PVR file", name.c_str());
    return std::nullopt;
}

std::optional<DecodedTexture> decodeTexture(const uint8_t* data, size_t size, const std::string& name) {
    if (!data) size = 0;
    return decodeTexture(std::vector<uint8_t>(data, data + size), name);
}

}  // namespace fl

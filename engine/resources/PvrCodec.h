#pragma once
// PVR textures (header versions 2 and 3, uncompressed formats) and the
// ".pvr.ccz" container (16-byte header + zlib stream) around them.
//
// Supported pixel layouts: any of r, g, b, a, l at 8 bits each (RGBA8888,
// BGRA8888, RGB888, ...) and 16-bit packed ones (RGBA4444, RGBA5551, RGB565).
// Only the first surface, face, slice and mip level is decoded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Image.h"

namespace fl {

/// Largest inflated CCZ payload: a full-size RGBA8888 level, a mip chain
/// (one third more) and room for the header and metadata.
constexpr uint64_t kMaxCczPayloadBytes = Image::kMaxPixelBytes + Image::kMaxPixelBytes / 3 + (1u << 20);

bool looksLikeCcz(const uint8_t* data, size_t size);
bool looksLikePvr(const uint8_t* data, size_t size);

/// The inflated payload of a CCZ container, exactly as long as its header declares.
[[nodiscard]] std::optional<std::vector<uint8_t>> inflateCcz(const uint8_t* data, size_t size,
                                                             const std::string& name);
/// A bare PVR texture. `premultiplied` is set from the file's flag (v3 flag
/// 0x02; v2 has none, so false) and the pixels are left as stored.
[[nodiscard]] std::optional<Image> decodePvr(const uint8_t* data, size_t size, const std::string& name);
/// CCZ-wrapped or bare PVR bytes, told apart by their magic.
[[nodiscard]] std::optional<Image> decodePvrOrCcz(const uint8_t* data, size_t size, const std::string& name);
/// Through FileUtils (search paths, asset root).
[[nodiscard]] std::optional<Image> loadPvrFile(const std::string& name);

}  // namespace fl

#pragma once
// Texture files decoded straight into the form they are uploaded in, with one
// pass over the pixels at most: an RGBA8888 PVR keeps its inflated bytes as
// they are, a 16-bit PVR stays 16-bit (the renderer widens it only when it
// cannot take it), PNG is decoded and premultiplied in one pass. Anything else
// the PVR reader takes goes through it and comes out as RGBA8888.
// Pure functions: safe on any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/TexelFormat.h"

namespace fl {

struct DecodedTexture {
    int width = 0;
    int height = 0;
    TexelFormat format = TexelFormat::Rgba8888;
    bool premultiplied = false;
    /// The texels start `offset` bytes in (the inflated file is kept whole rather than copied).
    std::vector<uint8_t> storage;
    size_t offset = 0;

    const uint8_t* texels() const { return storage.data() + offset; }
    size_t texelBytes() const { return size_t(width) * size_t(height) * size_t(bytesPerTexel(format)); }
    /// Sides within the image caps and exactly enough bytes after `offset`.
    bool isValid() const;
};

/// PNG, CCZ-wrapped PVR or bare PVR, told apart by their magic; `name` labels log lines.
/// PNG comes back premultiplied; PVR keeps its header's alpha flag.
[[nodiscard]] std::optional<DecodedTexture> decodeTexture(const uint8_t* data, size_t size,
                                                          const std::string& name);
/// The same, taking the file's bytes (a CCZ's compressed bytes are dropped once inflated).
[[nodiscard]] std::optional<DecodedTexture> decodeTexture(std::vector<uint8_t> bytes,
                                                          const std::string& name);

}  // namespace fl

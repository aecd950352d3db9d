#pragma once
// PNG to and from fl::Image (libspng). Decoding checks the header's size
// against Image::kMaxSide before any pixel buffer is allocated.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Image.h"

namespace fl {

/// Any PNG (palette, grey, 16-bit, interlaced) as straight RGBA8, or
/// premultiplied when asked. `name` only labels log lines.
[[nodiscard]] std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& name,
                                             bool premultiply = false);
/// Through FileUtils (search paths, asset root).
[[nodiscard]] std::optional<Image> loadPngFile(const std::string& name, bool premultiply = false);

/// RGBA8 PNG bytes; premultiplied images are written with straight alpha.
[[nodiscard]] std::optional<std::vector<uint8_t>> encodePng(const Image& image);
/// Writes to `path` as given (e.g. under the writable folder), through a temporary file and a rename.
[[nodiscard]] bool savePngFile(const Image& image, const std::string& path);

}  // namespace fl

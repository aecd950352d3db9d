#pragma once
// JPEG encoding (TurboJPEG) for saved pictures such as "record.jpg".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Image.h"

namespace fl {

/// Baseline JPEG bytes; alpha is dropped after un-premultiplying. Quality is
/// clamped to 1..100.
[[nodiscard]] std::optional<std::vector<uint8_t>> encodeJpeg(const Image& image, int quality = 90);
/// Writes to `path` as given, through a temporary file and a rename.
[[nodiscard]] bool saveJpegFile(const Image& image, const std::string& path, int quality = 90);

}  // namespace fl

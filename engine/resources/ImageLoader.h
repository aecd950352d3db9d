#pragma once
// One entry point for texture loading: picks the decoder from the bytes'
// magic (PNG, CCZ-wrapped PVR, bare PVR), not from the file name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/resources/Image.h"

namespace fl {

/// PNG comes back with straight alpha, PVR as its flag says; check
/// `premultiplied` and call premultiplyAlpha() if the renderer wants it.
[[nodiscard]] std::optional<Image> decodeImage(const uint8_t* data, size_t size, const std::string& name);
/// Through FileUtils (search paths, asset root).
[[nodiscard]] std::optional<Image> loadImageFile(const std::string& name);

}  // namespace fl

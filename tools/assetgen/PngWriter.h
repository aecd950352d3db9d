#pragma once
// PNG encoding through libspng at a fixed compression level, so that the
// same pixels always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/Raster.h"

namespace assetgen {

/// RGBA8 PNG of `raster` (unpremultiplied on the way if needed). Empty on failure, with `error` set.
std::vector<uint8_t> encodePng(const Raster& raster, std::string* error = nullptr);

}  // namespace assetgen

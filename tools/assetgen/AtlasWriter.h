#pragma once
// The two files of an atlas: "<base>.pvr.ccz" (a zlib-wrapped PVR v3
// RGBA8888 texture with premultiplied alpha) and "<base>.plist" (an XML
// property list of format 2 naming every frame's rectangle).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/AtlasPacker.h"
#include "tools/assetgen/Raster.h"

namespace assetgen {

struct NamedRaster {
    std::string name;
    Raster raster;  // premultiplied
};

/// Copies every frame to its packed place and repeats each frame's outermost
/// pixels one pixel outward, so that filtering at a frame's edge does not pull
/// in transparent padding. `frames` and `layout.frames` are matched by name.
Raster composeAtlas(const std::vector<NamedRaster>& frames, const PackResult& layout);

/// A bare PVR v3 texture of premultiplied RGBA8888 pixels.
std::vector<uint8_t> encodePvr(const Raster& texture);
/// `payload` in the CCZ container: 16-byte header, then a zlib stream.
std::vector<uint8_t> wrapCcz(const std::vector<uint8_t>& payload);
/// The sprite-frame list; `textureFileName` is the texture's file name without folders.
std::string atlasPlist(const PackResult& layout, const std::string& textureFileName);

/// zlib stream at a fixed level (the same bytes for the same input).
std::vector<uint8_t> zlibCompress(const uint8_t* data, size_t size);

}  // namespace assetgen

#pragma once
// Pixels as the pipeline keeps them: RGBA bytes, row 0 at the top.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Raster {
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes: R, G, B, A.
    std::vector<uint8_t> rgba;
    /// Colour channels already multiplied by alpha (Cairo's and the atlases' form).
    bool premultiplied = true;

    Raster() = default;
    Raster(int w, int h, bool premultipliedAlpha = true)
        : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0), premultiplied(premultipliedAlpha) {}

    uint8_t* pixel(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* pixel(int x, int y) const {
        return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

/// A copy of any Cairo image surface as premultiplied RGBA (other formats are
/// converted through ARGB32). Returns an empty raster for a surface that is
/// not an image surface or is in an error state.
Raster rasterFromSurface(cairo_surface_t* surface);
/// A new ARGB32 surface holding `raster` (premultiplied or not).
cairo_surface_t* surfaceFromRaster(const Raster& raster);
/// Straight alpha, as PNG stores it; no-op when already straight.
void unpremultiply(Raster& raster);

}  // namespace assetgen

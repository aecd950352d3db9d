#pragma once
// Small pictures made in the tests, and where the tests find the trees.

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/assetgen/Draw.h"

namespace assetgen::test {

/// A w x h picture whose every pixel is distinct from its neighbours' (a
/// gradient keyed by `seed`), with a half-transparent band along the top row.
inline Surface patternSurface(int w, int h, int seed) {
    Surface s = makeSurface(w, h);
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t a = y == 0 ? 128 : 255;
            uint32_t r = uint32_t(x * 7 + seed * 31) % 256 * a / 255;
            uint32_t g = uint32_t(y * 5 + seed * 17) % 256 * a / 255;
            uint32_t b = uint32_t(seed * 53) % 256 * a / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

inline std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

inline std::string sourceDir() { return envOr("FL_SOURCE_DIR", FL_SOURCE_DIR); }
inline std::string binaryDir() { return envOr("FL_BINARY_DIR", FL_BINARY_DIR); }

}  // namespace assetgen::test

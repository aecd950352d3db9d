/*
 * Converts between Cairo image surfaces and the pipeline's RGBA bytes. Both directions go row by
 * row, because Cairo packs each pixel into a native-endian 32-bit word and may pad its rows.
 * unpremultiply changes a raster in place and clears its flag, which surfaceFromRaster reads to
 * decide whether it must multiply by alpha.
 */
#include "tools/assetgen/Raster.h"

namespace assetgen {

Raster rasterFromSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0) return {};
    cairo_surface_t* source = surface;
    cairo_surface_t* converted = nullptr;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        converted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(converted);
        cairo_set_source_surface(cr, surface, 0, 0);
        // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(converted);
        source = converted;
    }
    Raster out(w, h, true);
    const unsigned char* data = cairo_image_surface_get_data(source);
    int stride = cairo_image_surface_get_stride(source);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride, which may be larger than width * 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* o = out.pixel(0, y);
        for (int x = 0; x < w; ++x, o += 4) {
            uint32_t p = row[x];  // native-endian A R G B
            o[0] = uint8_t(p >> 16);
            o[1] = uint8_t(p >> 8);
            o[2] = uint8_t(p);
            o[3] = uint8_t(p >> 24);
        }
    }
    if (converted) cairo_surface_destroy(converted);
    return out;
}

// The caller owns the result and must destroy it. If Cairo cannot create the surface, it comes
// back in its error state, so check the status.
cairo_surface_t* surfaceFromRaster(const Raster& raster) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width, raster.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < raster.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const uint8_t* p = raster.pixel(0, y);
        for (int x = 0; x < raster.width; ++x, p += 4) {
            uint32_t a = p[3], r = p[0], g = p[1], b = p[2];
            if (!raster.premultiplied) {
                // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    // Cairo must be told that its pixels were changed directly, or it may go on using cached
    // contents.
    cairo_surface_mark_dirty(s);
    return s;
}

void unpremultiply(Raster& raster) {
    if (!raster.premultiplied) return;
    uint8_t* p = raster.rgba.data();
    for (size_t i = 0, n = raster.rgba.size() / 4; i < n; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
        } else if (a < 255) {
            for (int c = 0; c < 3; ++c) {
                // Eight bits lose a little on the way back: 100 at alpha 128 gives 25564 / 128 =
                // 199, not 200. A colour above its alpha would pass 255, hence the clamp.
                unsigned v = (unsigned(p[c]) * 255 + a / 2) / a;
                p[c] = uint8_t(v > 255 ? 255 : v);
            }
        }
    }
    raster.premultiplied = false;
}

}  // namespace assetgen

/*
 * Encodes a Raster as PNG in memory: it copies the pixels, converts the copy to straight alpha and
 * lets libspng write to a buffer of its own, which is then copied into the result.
 */
#include "tools/assetgen/PngWriter.h"

#include <spng.h>

#include <cstdlib>

namespace assetgen {

std::vector<uint8_t> encodePng(const Raster& input, std::string* error) {
    Raster straight = input;
    unpremultiply(straight);
    std::vector<uint8_t> out;
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) {
        if (error) *error = "cannot make a PNG encoder";
        return out;
    }
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 6);
    spng_ihdr ihdr = {};
    ihdr.width = uint32_t(straight.width);
    ihdr.height = uint32_t(straight.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    int rc = spng_encode_image(ctx, straight.rgba.data(), straight.rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    // rc is reused for fetching the buffer, so one check below reports a failure of either step.
    if (rc == 0) {
        size_t size = 0;
        void* png = spng_get_png_buffer(ctx, &size, &rc);
        if (png) {
            out.assign(static_cast<uint8_t*>(png), static_cast<uint8_t*>(png) + size);
            // libspng hands ownership of the buffer to the caller, who must release it with free.
            std::free(png);
        }
    }
    if (rc != 0 && error) *error = spng_strerror(rc);
    spng_ctx_free(ctx);
    return out;
}

}  // namespace assetgen

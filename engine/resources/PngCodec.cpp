/*
 * Converts PNG data to and from RGBA8 images with libspng. Decoding reads the header, checks the
 * sides, compares the library's buffer size with its own, and only then allocates and decodes.
 * Encoding goes through straight alpha and a buffer that the library allocates. The file functions
 * wrap these two: loading reads through FileUtils, saving hands the finished bytes to
 * writeFileAtomically. Failures are logged and come back as an empty optional or false.
 */
#include "engine/resources/PngCodec.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/AtomicFile.h"

namespace fl {
namespace {

// Ancillary chunks (text, ICC, ...) are never needed; bound what libspng may buffer for them.
constexpr size_t kMaxChunkBytes = 1u << 20;
// Caps the cached chunks together, since many chunks below the single limit could still add up.
constexpr size_t kMaxChunkCacheBytes = 8u << 20;

struct CtxDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using CtxPtr = std::unique_ptr<spng_ctx, CtxDeleter>;

}  // namespace

std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& name, bool premultiply) {
    if (!data || size == 0) {
        logWarn("PNG %s: no data", name.c_str());
        return std::nullopt;
    }
    CtxPtr ctx(spng_ctx_new(0));
    if (!ctx) {
        logError("PNG %s: cannot create a decoder", name.c_str());
        return std::nullopt;
    }
    spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
    // The library reads from the caller's buffer without copying it, which works because the
    // context ends with this function.
    int err = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    if (!err) err = spng_get_ihdr(ctx.get(), &ihdr);
    if (err) {
        logWarn("PNG %s: bad header: %s", name.c_str(), spng_strerror(err));
        return std::nullopt;
    }
    if (!imageSizeAllowed(ihdr.width, ihdr.height)) {
        logWarn("PNG %s: size %ux%u outside 1..%d", name.c_str(), ihdr.width, ihdr.height, Image::kMaxSide);
        return std::nullopt;
    }
    size_t needed = 0;
    err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &needed);
    uint64_t expected = uint64_t(ihdr.width) * ihdr.height * 4;
    // A 100 x 50 picture must need 100 * 50 * 4 = 20000 bytes; a different answer would break the
    // pixel length that isValid demands.
    if (err || needed != expected) {
        logWarn("PNG %s: cannot size the decoded image: %s", name.c_str(), err ? spng_strerror(err) : "length mismatch");
        return std::nullopt;
    }
    Image image;
    image.width = static_cast<int>(ihdr.width);
    image.height = static_cast<int>(ihdr.height);
    image.pixels.resize(needed);
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha; without it, such pictures would lose that
    // transparency.
    err = spng_decode_image(ctx.get(), image.pixels.data(), needed, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (err) {
        logWarn("PNG %s: cannot decode: %s", name.c_str(), spng_strerror(err));
        return std::nullopt;
    }
    if (premultiply) image.premultiplyAlpha();
    return image;
}

std::optional<Image> loadPngFile(const std::string& name, bool premultiply) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
    if (bytes.empty()) {
        logWarn("PNG %s: cannot read the file", name.c_str());
        return std::nullopt;
    }
    return decodePng(bytes.data(), bytes.size(), name, premultiply);
}

std::optional<std::vector<uint8_t>> encodePng(const Image& image) {
    if (!image.isValid()) {
        logError("PNG encode: invalid image %dx%d with %zu bytes", image.width, image.height, image.pixels.size());
        return std::nullopt;
    }
    Image straight;
    // The scratch image may hold the converted copy, so it has to outlive source.
    const Image* source = &image.withStraightAlpha(straight);
    CtxPtr ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        logError("PNG encode: cannot create an encoder");
        return std::nullopt;
    }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(source->width);
    ihdr.height = static_cast<uint32_t>(source->height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // The option has to be set before encoding starts, as the context otherwise has no output to
    // write to.
    int err = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (!err) err = spng_set_ihdr(ctx.get(), &ihdr);
    if (!err) {
        // SPNG_FMT_PNG means the pixels already have the layout given in the header, here 8-bit
        // RGBA. Finalizing writes the closing chunk.
        err = spng_encode_image(ctx.get(), source->pixels.data(), source->pixels.size(), SPNG_FMT_PNG,
                                SPNG_ENCODE_FINALIZE);
    }
    size_t length = 0;
    // The buffer now belongs to this function and not to the context, so both paths below release
    // it with std::free.
    void* png = err ? nullptr : spng_get_png_buffer(ctx.get(), &length, &err);
    if (err || !png) {
        logError("PNG encode: %s", spng_strerror(err));
        std::free(png);
        return std::nullopt;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(png);
    std::vector<uint8_t> out(bytes, bytes + length);
    std::free(png);
    return out;
}

bool savePngFile(const Image& image, const std::string& path) {
    std::optional<std::vector<uint8_t>> png = encodePng(image);
    if (!png) {
        logError("PNG %s: not written", path.c_str());
        return false;
    }
    return writeFileAtomically(path, *png);
}

}  // namespace fl

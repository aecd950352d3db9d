/*
 * Compresses an RGBA image to JPEG in memory with TurboJPEG and, for files, passes the bytes to
 * writeFileAtomically.
 */
#include "engine/resources/JpegCodec.h"

#include <turbojpeg.h>

#include "engine/core/Log.h"
#include "engine/resources/AtomicFile.h"

namespace fl {

std::optional<std::vector<uint8_t>> encodeJpeg(const Image& image, int quality) {
    if (!image.isValid()) {
        logError("JPEG encode: invalid image %dx%d with %zu bytes", image.width, image.height, image.pixels.size());
        return std::nullopt;
    }
    if (quality < 1 || quality > 100) {
        int clamped = quality < 1 ? 1 : 100;
        logDebug("JPEG encode: quality %d clamped to %d", quality, clamped);
        quality = clamped;
    }
    Image straight;
    // JPEG has no alpha, so premultiplied colours would stay darkened. The scratch image must live
    // until compression is done, because source may point to it.
    const Image* source = &image.withStraightAlpha(straight);
    tjhandle handle = tjInitCompress();
    if (!handle) {
        logError("JPEG encode: cannot create an encoder");
        return std::nullopt;
    }
    unsigned char* jpeg = nullptr;
    unsigned long length = 0;
    // jpeg starts as null, so the library allocates the output buffer, which tjFree releases after
    // the copy. The row pitch is width * 4, as the rows have no padding.
    int rc = tjCompress2(handle, source->pixels.data(), source->width, source->width * 4, source->height, TJPF_RGBA,
                         &jpeg, &length, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    std::optional<std::vector<uint8_t>> out;
    if (rc != 0 || !jpeg) {
        // The message is read while the handle still exists.
        logError("JPEG encode: %s", tjGetErrorStr2(handle));
    } else {
        out.emplace(jpeg, jpeg + length);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

bool saveJpegFile(const Image& image, const std::string& path, int quality) {
    std::optional<std::vector<uint8_t>> jpeg = encodeJpeg(image, quality);
    if (!jpeg) {
        logError("JPEG %s: not written", path.c_str());
        return false;
    }
    return writeFileAtomically(path, *jpeg);
}

}  // namespace fl

/*
 * Checks picture sizes and converts RGBA pixels between straight and premultiplied alpha, with the
 * premultiplied flag stopping a second conversion in the same direction.
 */
#include "engine/resources/Image.h"

namespace fl {

bool imageSizeAllowed(uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= uint64_t(Image::kMaxSide) && height <= uint64_t(Image::kMaxSide);
}

bool Image::isValid() const {
    // A negative side counts as 0 and fails, so the length product is reached only with both sides
    // in range.
    return imageSizeAllowed(width > 0 ? uint64_t(width) : 0, height > 0 ? uint64_t(height) : 0) &&
           pixels.size() == uint64_t(width) * uint64_t(height) * 4;
}

void premultiplyPixels(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned a = rgba[3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. The way
        // back gives (25500 + 64) / 128 = 199, so a round trip can lose a little.
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<uint8_t>((rgba[c] * a + 127) / 255);
    }
}

void unpremultiplyPixels(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        unsigned a = rgba[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // A colour above its alpha cannot come from premultiplying; clamp rather than wrap.
            unsigned v = a == 0 ? 0 : (rgba[c] * 255u + a / 2) / a;
            rgba[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

void Image::premultiplyAlpha() {
    if (premultiplied) return;
    premultiplyPixels(pixels.data(), pixels.size() / 4);
    premultiplied = true;
}

// The returned reference points at this image or at scratch, so both must outlive its use.
const Image& Image::withStraightAlpha(Image& scratch) const {
    if (!premultiplied) return *this;
    scratch = *this;
    scratch.unpremultiplyAlpha();
    return scratch;
}

void Image::unpremultiplyAlpha() {
    if (!premultiplied) return;
    unpremultiplyPixels(pixels.data(), pixels.size() / 4);
    premultiplied = false;
}

}  // namespace fl

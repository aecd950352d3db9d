#pragma once
// A decoded picture in memory: RGBA8, row 0 at the top. Decoders and encoders
// live in their own files (PngCodec, PvrCodec, JpegCodec, ImageLoader).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fl {

struct Image {
    /// Largest side any decoder accepts; larger inputs are refused before allocating.
    static constexpr int kMaxSide = 4096;
    /// Largest pixel buffer (kMaxSide x kMaxSide x 4).
    static constexpr uint64_t kMaxPixelBytes = uint64_t(kMaxSide) * kMaxSide * 4;

    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, R G B A per pixel.
    std::vector<uint8_t> pixels;
    /// True when colour channels are already multiplied by alpha.
    bool premultiplied = false;

    /// Sides within 1..kMaxSide and a pixel buffer of exactly the right length.
    bool isValid() const;
    /// No-op when already premultiplied.
    void premultiplyAlpha();
    /// Back to straight alpha (needed before writing PNG); no-op when straight.
    void unpremultiplyAlpha();
    /// This image with straight alpha, for encoders: itself when already
    /// straight, else a converted copy kept in `scratch`.
    const Image& withStraightAlpha(Image& scratch) const;
};

/// True when a width x height picture fits the caps (computed in 64 bits, so any u32 pair is safe).
bool imageSizeAllowed(uint64_t width, uint64_t height);

/// The same on a raw run of RGBA pixels, for code that fills pixels itself.
void premultiplyPixels(uint8_t* rgba, size_t pixelCount);
void unpremultiplyPixels(uint8_t* rgba, size_t pixelCount);

}  // namespace fl

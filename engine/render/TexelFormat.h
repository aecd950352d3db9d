#pragma once
// Pixel layouts a texture can be handed to the renderer in. RGBA8888 is four
// bytes R G B A; the 16-bit ones are little-endian words with the first
// channel in the highest bits (as PVR files and SDL's packed formats store them).

#include <cstddef>
#include <cstdint>

namespace fl {

enum class TexelFormat { Rgba8888, Rgba4444, Rgba5551, Rgb565 };

inline int bytesPerTexel(TexelFormat format) {
    return format == TexelFormat::Rgba8888 ? 4 : 2;
}

/// Expands `count` texels of a 16-bit format into RGBA8888 (RGBA8888 is copied).
void expandTexels(TexelFormat format, const uint8_t* in, size_t count, uint8_t* rgbaOut);

}  // namespace fl

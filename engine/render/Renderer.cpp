/*
 * Keeps the pointer to the current renderer, which it does not own, and supplies the default
 * widening of packed texels to RGBA.
 */
#include "engine/render/Renderer.h"

namespace fl {
namespace {
Renderer* g_current = nullptr;
}

Renderer* Renderer::getCurrent() { return g_current; }

void Renderer::setCurrent(Renderer* renderer) { g_current = renderer; }

std::unique_ptr<TextureData> Renderer::createTextureDataFromTexels(int width, int height, TexelFormat format,
                                                                   const uint8_t* texels) {
    // Null texels and empty sizes go to the backend as they are, so the buffer below is never
    // sized from a negative number.
    if (format == TexelFormat::Rgba8888 || !texels || width <= 0 || height <= 0)
        return createTextureData(width, height, texels);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    expandTexels(format, texels, static_cast<size_t>(width) * static_cast<size_t>(height), rgba.data());
    return createTextureData(width, height, rgba.data());
}

}  // namespace fl

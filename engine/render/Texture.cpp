/*
 * Builds textures that pair a pixel size with optional renderer data. The byte overload forwards
 * to the format one, which checks the picture, uploads it through the current renderer and hands
 * the result to createWithData. That one creates, initialises and autoreleases the object, so a
 * caller that keeps it has to take its own reference.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace fl {

Texture* Texture::create(int width, int height, const uint8_t* rgba, bool premultipliedAlpha) {
    return create(width, height, TexelFormat::Rgba8888, rgba, premultipliedAlpha);
}

Texture* Texture::create(int width, int height, TexelFormat format, const uint8_t* texels,
                         bool premultipliedAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !texels) {
        logWarn("texture refused: %d x %d pixels", width, height);
        return nullptr;
    }
    std::unique_ptr<TextureData> data;
    // Without a current renderer data stays null and creation still succeeds, while a null from a
    // renderer that is present makes the whole call fail.
    if (Renderer* r = Renderer::getCurrent()) {
        data = r->createTextureDataFromTexels(width, height, format, texels);
        if (!data) {
            logWarn("the renderer could not take a %d x %d texture", width, height);
            return nullptr;
        }
    }
    return createWithData(width, height, std::move(data), premultipliedAlpha);
}

Texture* Texture::createWithData(int width, int height, std::unique_ptr<TextureData> data, bool premultipliedAlpha) {
    Texture* t = new Texture();
    // The object is not in the autorelease pool yet, so on failure it has to be deleted here.
    if (!t->init(width, height, std::move(data), premultipliedAlpha)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture::init(int width, int height, std::unique_ptr<TextureData> data, bool premultipliedAlpha) {
    if (width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _data = std::move(data);
    _premultiplied = premultipliedAlpha;
    return true;
}

Texture::~Texture() = default;

}  // namespace fl

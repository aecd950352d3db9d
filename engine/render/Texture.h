#pragma once
// A picture on the renderer's side. Caches own textures; sprites and sprite
// frames hold a reference (RefPtr) for as long as they draw it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/TexelFormat.h"

namespace fl {

class TextureData;

class Texture : public Ref {
public:
    /// Uploads `rgba` (width x height x 4 bytes, row 0 at the top) through the
    /// current renderer. Without a renderer the texture keeps only its size
    /// (headless logic tests). Null for empty or oversized pictures.
    static Texture* create(int width, int height, const uint8_t* rgba, bool premultipliedAlpha);
    /// The same from texels of `format` (TexelFormat.h), uploaded in that form where the renderer takes it.
    static Texture* create(int width, int height, TexelFormat format, const uint8_t* texels,
                           bool premultipliedAlpha);
    /// Wraps backend data made elsewhere (render targets).
    static Texture* createWithData(int width, int height, std::unique_ptr<TextureData> data, bool premultipliedAlpha);
    ~Texture() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    /// One pixel per point.
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    TextureData* getData() const { return _data.get(); }
    /// The cache key it was stored under ("" when not cached).
    const std::string& getKey() const { return _key; }
    void setKey(const std::string& key) { _key = key; }

    /// Largest side a texture may have.
    static constexpr int kMaxSide = 4096;

    Texture() = default;
    bool init(int width, int height, std::unique_ptr<TextureData> data, bool premultipliedAlpha);

private:
    int _width = 0, _height = 0;
    bool _premultiplied = true;
    std::unique_ptr<TextureData> _data;
    std::string _key;
};

}  // namespace fl

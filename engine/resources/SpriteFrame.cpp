/*
 * Ties a rectangle to a texture and refuses one that is empty or leaves that texture. The short
 * create fills in an unrotated, untrimmed frame and passes it to the long one. The init method
 * checks the texture, then the bounds, and writes its members only after both pass.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace fl {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::fitsTexture(const Rect& rect, bool rotated, int textureWidth, int textureHeight) {
    // The sides are swapped before the bounds test: a rotated 30 x 50 picture covers 50 x 30
    // texture pixels, so at x 80 it needs a texture at least 130 wide.
    float w = rotated ? rect.size.height : rect.size.width;
    float h = rotated ? rect.size.width : rect.size.height;
    // Negated comparisons also refuse NaN.
    if (!(w > 0 && h > 0 && rect.origin.x >= 0 && rect.origin.y >= 0)) return false;
    // Touching the edge is allowed: x 100 with width 28 fits a 128-pixel side.
    return rect.origin.x + w <= static_cast<float>(textureWidth) &&
           rect.origin.y + h <= static_cast<float>(textureHeight);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) {
        logWarn("sprite frame: no texture");
        return false;
    }
    if (!fitsTexture(rect, rotated, texture->getPixelsWide(), texture->getPixelsHigh())) {
        logWarn("sprite frame: rect (%g, %g, %g x %g%s) outside its %d x %d texture %s", rect.origin.x,
                rect.origin.y, rect.size.width, rect.size.height, rotated ? ", rotated" : "",
                texture->getPixelsWide(), texture->getPixelsHigh(), texture->getKey().c_str());
        return false;
    }
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    // A trimmed picture is never larger than its original.
    _originalSize = Size(originalSize.width >= rect.size.width ? originalSize.width : rect.size.width,
                         originalSize.height >= rect.size.height ? originalSize.height : rect.size.height);
    return true;
}

}  // namespace fl

#pragma once
// A picture inside a texture: the part of an atlas one sprite shows.
//
// Geometry, all in texture pixels (one pixel per point):
// - `rect`: where the picture lies in the texture, origin at its top-left
//   corner, y downward (atlas convention). Its size is the picture's upright
//   size; a `rotated` picture is stored turned 90 degrees clockwise and so
//   covers rect.size.height x rect.size.width pixels of the texture.
// - `originalSize`: the picture's size before transparent borders were
//   trimmed away; a sprite showing the frame takes it as its content size.
// - `offset`: from the centre of the original picture to the centre of the
//   trimmed one, x right, y up.
//
// A frame holds its texture (RefPtr), so a texture stays alive while any
// frame cut from it does, even after the texture cache has dropped it.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace fl {

class Texture;

class SpriteFrame : public Ref {
public:
    /// The whole of `rect`, unrotated and untrimmed. Null (with a log line) when
    /// the texture is null or the rect is empty or reaches outside the texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

    /// True when `rect` (rotated or not) lies inside a texture of that size and is not empty.
    static bool fitsTexture(const Rect& rect, bool rotated, int textureWidth, int textureHeight);

    SpriteFrame() = default;
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

private:
    RefPtr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace fl

#pragma once
// A node that shows one picture: a rectangle of a texture, usually a sprite
// frame of an atlas. Its content size is the frame's original (untrimmed)
// size, so a trimmed frame keeps its place inside that box. The anchor is
// the centre by default.
//
// Drawing: one quad through Renderer::drawQuad with the node-to-world
// transform; vertex colour = displayed colour x displayed opacity,
// premultiplied when the blend's source factor is One (the premultiplied
// family). Sprites whose world box misses the renderer's view are culled.
// An empty sprite (no texture) draws nothing.
//
// Lifetimes: the sprite holds its texture and its frame (RefPtr); the caches
// may drop theirs while the sprite lives.

#include <string>

#include "engine/core/Color.h"
#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"

namespace fl {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    /// An empty sprite; give it a frame or texture later.
    static Sprite* create();
    /// The whole picture of the image file `path` (through the TextureCache); null when it cannot be loaded.
    static Sprite* create(const std::string& path);
    /// A rectangle of an image file (texture pixels, origin top-left, y down).
    static Sprite* create(const std::string& path, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The frame from the SpriteFrameCache; null (the cache logs it) when missing.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- what it shows ---------------------------------------------------------
    /// Shows `frame`: its texture, rect, rotation, offset; content size = its original size.
    /// A null frame is refused with a log line and the sprite keeps what it shows.
    void setSpriteFrame(SpriteFrame* frame);
    /// The frame named so in the SpriteFrameCache; kept as it is when missing.
    void setSpriteFrame(const std::string& name);
    /// What the sprite shows now as a frame (made on demand when it was set by texture
    /// and rect); null for an empty sprite.
    SpriteFrame* getSpriteFrame() const;
    /// True when the sprite shows that frame's texture and rect.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    /// Changes the texture; keeps the rect, or takes the whole texture when there was none.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _texture.get(); }
    /// Shows `rect` of the texture, unrotated and untrimmed: content size = rect size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }
    /// Trim offset of the shown picture (see SpriteFrame).
    const Vec2& getOffsetPosition() const { return _offset; }

    // --- look ----------------------------------------------------------------------
    /// Overrides the default blend (premultiplied for premultiplied textures, else straight).
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }
    /// Mirrors the picture inside its content box (the trim offset too); the node's transform is unchanged.
    void setFlippedX(bool on) { _flipX = on; }
    void setFlippedY(bool on) { _flipY = on; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }

    // --- drawing ---------------------------------------------------------------------
    /// The drawn quad in node space with its texture coordinates, flips applied;
    /// colours left white. False when there is nothing to draw.
    bool getLocalQuad(Quad* quad) const;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    /// `color` x `opacity` as a vertex colour for `blend` (premultiplied when its source factor is One).
    static Color4B vertexColor(const Color3B& color, uint8_t opacity, const BlendFunc& blend);
    /// Puts the node-space corners of `quad` into world space; returns their bounding box.
    static Rect transformQuad(Quad* quad, const AffineTransform& toWorld);
    /// True when `t` neither rotates nor skews (scales and mirrors allowed).
    static bool isAxisAligned(const AffineTransform& t);

private:
    void updateDefaultBlend();

    RefPtr<Texture> _texture;
    mutable RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    BlendFunc _blend;
    bool _blendSet = false;
    bool _flipX = false, _flipY = false;
};

}  // namespace fl

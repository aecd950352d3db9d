/*
 * Turns a texture, or a region of one, into a single quad for the renderer. The create functions
 * find a texture or frame, run the matching init and autorelease the result; the setters keep
 * texture, rect, rotation, trim offset and content size in step. A cached frame mirrors that state
 * and is dropped when texture or rect changes. On drawing, getLocalQuad builds the quad in node
 * space, transformQuad moves it to world space, and it is coloured and sent if it meets the view.
 */
#include "engine/nodes/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace fl {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& path) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        logWarn("sprite: no picture %s", path.c_str());
        return nullptr;
    }
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& path, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        logWarn("sprite: no picture %s", path.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) {
        logWarn("sprite: no texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    auto* s = new Sprite();
    if (!s->initWithTexture(texture, rect, rotated)) {
        // Deleted before autorelease, since a pool that already had the sprite would release it a
        // second time.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateDefaultBlend();
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    if (!texture) {
        logWarn("sprite: no texture");
        return false;
    }
    // The rotated flag matters here because a rotated region swaps its width and height in the
    // texture. A rect that does not fit makes create return null.
    if (!SpriteFrame::fitsTexture(rect, rotated, texture->getPixelsWide(), texture->getPixelsHigh())) {
        logWarn("sprite: rect (%g, %g, %g x %g) outside its %d x %d texture %s", rect.origin.x, rect.origin.y,
                rect.size.width, rect.size.height, texture->getPixelsWide(), texture->getPixelsHigh(),
                texture->getKey().c_str());
        return false;
    }
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    if (!frame) {
        logWarn("sprite: no sprite frame");
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// --- what it shows ------------------------------------------------------------------

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logWarn("sprite: ignoring a null sprite frame");
        return;
    }
    RefPtr<SpriteFrame> keep(frame);  // the frame may be the one we release below
    // The texture goes first: setTexture may drop the cached frame and, on a sprite without a
    // rect, take the whole picture. The lines below overwrite both.
    setTexture(frame->getTexture());
    _rect = frame->getRect();
    _rotated = frame->isRotated();
    _offset = frame->getOffset();
    setContentSize(frame->getOriginalSize());
    _frame = keep;
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) setSpriteFrame(frame);
}

// Builds the frame from the current state on the first call and keeps it, so later calls return
// the same object until texture or rect changes. The sprite holds the reference.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_frame && _texture) {
        _frame = SpriteFrame::create(_texture.get(), _rect, _rotated, _offset, getContentSize());
    }
    return _frame.get();
}

// Trim offset and original size are not compared, so two frames of the same region with different
// trimming both count as displayed.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rotated;
}

// Setting the current texture again changes nothing, so the cached frame survives. A null texture
// keeps the rect, and getLocalQuad then reports nothing to draw.
void Sprite::setTexture(Texture* texture) {
    if (texture == _texture.get()) return;
    _texture = texture;
    _frame = RefPtr<SpriteFrame>();
    if (texture && (_rect.size.width <= 0 || _rect.size.height <= 0)) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
    updateDefaultBlend();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rotated = rotated;
    // A zero offset centres the picture when untrimmedSize is larger than the rect.
    _offset = Vec2();
    _frame = RefPtr<SpriteFrame>();
    setContentSize(untrimmedSize);
}

// --- look ---------------------------------------------------------------------------

void Sprite::setBlendFunc(const BlendFunc& blend) {
    _blend = blend;
    _blendSet = true;
}

void Sprite::updateDefaultBlend() {
    if (_blendSet) return;
    _blend = (!_texture || _texture->hasPremultipliedAlpha()) ? BlendFunc::premultiplied() : BlendFunc::straight();
}

// --- drawing ------------------------------------------------------------------------

bool Sprite::getLocalQuad(Quad* quad) const {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return false;
    const Size& box = getContentSize();
    float w = _rect.size.width, h = _rect.size.height;
    float ox = _flipX ? -_offset.x : _offset.x;
    float oy = _flipY ? -_offset.y : _offset.y;
    // The trimmed picture sits at the box centre plus its offset. A 60 x 40 rect in a 100 x 80 box
    // with offset (5, -3) starts at (25, 17); flipped in x it starts at (15, 17).
    float x0 = (box.width - w) * 0.5f + ox, y0 = (box.height - h) * 0.5f + oy;
    Vertex* c = quad->corners;  // bottom-left, bottom-right, top-left, top-right
    c[0].position = Vec2(x0, y0);
    c[1].position = Vec2(x0 + w, y0);
    c[2].position = Vec2(x0, y0 + h);
    c[3].position = Vec2(x0 + w, y0 + h);

    // Texture pixels, y down from the top row.
    float x = _rect.origin.x, y = _rect.origin.y;
    Vec2 uv[4];
    // The rect keeps the upright width and height, so a rotated region is h wide and w high in the
    // texture. Rect (10, 20, 30 x 50) then covers x 10 to 60 and y 20 to 50, with the picture's
    // bottom-left at (10, 20).
    if (_rotated) {
        // Stored a quarter turn clockwise: the picture's left column is the region's top row.
        uv[0] = Vec2(x, y);
        uv[1] = Vec2(x, y + w);
        uv[2] = Vec2(x + h, y);
        uv[3] = Vec2(x + h, y + w);
    } else {
        uv[0] = Vec2(x, y + h);
        uv[1] = Vec2(x + w, y + h);
        uv[2] = Vec2(x, y);
        uv[3] = Vec2(x + w, y);
    }
    // Flips come after the rotation and trade only texture coordinates between corners, so they
    // mirror the picture as seen and leave the corner order alone.
    if (_flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (_flipY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    float tw = static_cast<float>(_texture->getPixelsWide()), th = static_cast<float>(_texture->getPixelsHigh());
    for (int i = 0; i < 4; ++i) {
        c[i].u = uv[i].x / tw;
        c[i].v = uv[i].y / th;
        c[i].color = Color4B();
    }
    // In a rotated region u changes along the quad's height, so even an unturned node is not
    // axis-aligned.
    quad->axisAligned = !_rotated;
    return true;
}

Color4B Sprite::vertexColor(const Color3B& color, uint8_t opacity, const BlendFunc& blend) {
    if (blend.src != BlendFactor::One) return Color4B(color.r, color.g, color.b, opacity);
    // Adding 127 rounds to the nearest step: 3 at opacity 128 gives (384 + 127) / 255 = 2, where
    // plain division gives 1.
    auto mul = [opacity](uint8_t v) { return static_cast<uint8_t>((v * opacity + 127) / 255); };
    return Color4B(mul(color.r), mul(color.g), mul(color.b), opacity);
}

Rect Sprite::transformQuad(Quad* quad, const AffineTransform& toWorld) {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toWorld.apply(quad->corners[i].position);
        quad->corners[i].position = p;
        // The first corner seeds the bounds; starting from zero would stretch the box to the
        // origin.
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

bool Sprite::isAxisAligned(const AffineTransform& t) {
    // Rotations by whole quarter turns leave float dust in b and c.
    float scale = std::fabs(t.a) + std::fabs(t.d);
    // The limit grows with the scale, so large and small nodes are judged alike. A half turn
    // passes: a and d are -1, and b and c near 1e-7 stay under 2e-6. A 90 degree turn fails, as a
    // and d are near 0.
    return std::fabs(t.b) <= 1e-6f * scale && std::fabs(t.c) <= 1e-6f * scale;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    Quad quad;
    if (!getLocalQuad(&quad)) return;
    Rect box = transformQuad(&quad, toWorld);
    if (!renderer.getViewRect().intersectsRect(box)) return;
    Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity(), _blend);
    for (Vertex& v : quad.corners) v.color = color;
    quad.axisAligned = quad.axisAligned && isAxisAligned(toWorld);
    renderer.drawQuad(_texture.get(), _blend, quad);
}

}  // namespace fl

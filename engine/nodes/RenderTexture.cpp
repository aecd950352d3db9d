/*
 * Redirects the renderer into an offscreen target between begin and end, then keeps a copy of the
 * result in memory. The _drawing flag pairs the two calls and tells the destructor whether the
 * renderer still has to be switched back. end fills _pixels, and getPixels and saveToFile work
 * from that copy without touching the renderer; an empty _pixels means there is no picture to give
 * out.
 */
#include "engine/nodes/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/JpegCodec.h"
#include "engine/resources/PngCodec.h"

namespace fl {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    Renderer* renderer = Renderer::getCurrent();
    if (!renderer) {
        logWarn("render texture: no renderer");
        return false;
    }
    _target = renderer->createRenderTarget(width, height);
    if (!_target) {
        logWarn("render texture: the renderer cannot make a %d x %d target", width, height);
        return false;
    }
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A target without a texture is still a success: drawing and reading back work, but there is
    // no child to show the picture.
    if (Texture* texture = _target->getTexture()) {
        _sprite = Sprite::createWithTexture(texture);
        if (_sprite) {
            _sprite->setAnchorPoint(Vec2());
            // The child list holds the reference; _sprite is a plain pointer that relies on the
            // sprite staying a child.
            addChild(_sprite);
        }
    }
    return true;
}

RenderTexture::~RenderTexture() {
    // Destroyed between begin and end, the node must not leave the renderer pointed at a target it
    // is about to release.
    if (_drawing) {
        if (Renderer* renderer = Renderer::getCurrent()) renderer->setRenderTarget(nullptr, Color4B(0, 0, 0, 0));
    }
}

void RenderTexture::begin(const Color4B& clear) {
    Renderer* renderer = Renderer::getCurrent();
    if (!renderer || _drawing) {
        logWarn(_drawing ? "render texture: begin twice" : "render texture: no renderer");
        return;
    }
    // Drawing queued so far belongs to the previous target, so it has to go out before the switch.
    renderer->flush();
    renderer->setRenderTarget(_target.get(), clear);
    _drawing = true;
}

void RenderTexture::end() {
    Renderer* renderer = Renderer::getCurrent();
    if (!_drawing) {
        logWarn("render texture: end without begin");
        return;
    }
    // Cleared before the renderer check, so a vanished renderer does not block a later begin; the
    // earlier pixels are kept in that case.
    _drawing = false;
    if (!renderer) return;
    renderer->flush();
    _pixels.clear();
    _pixelsWide = _pixelsHigh = 0;
    // The read has to come before the target is switched back. Four bytes per pixel are expected,
    // so 64 x 32 must give 8192; any other size counts as a failed read.
    if (!renderer->readPixels(&_pixels, &_pixelsWide, &_pixelsHigh) ||
        _pixels.size() != static_cast<size_t>(_pixelsWide) * static_cast<size_t>(_pixelsHigh) * 4) {
        _pixels.clear();
        _pixelsWide = _pixelsHigh = 0;
    }
    renderer->setRenderTarget(nullptr, Color4B(0, 0, 0, 0));
}

void RenderTexture::drawNode(Node* node, const Color4B& clear) {
    Renderer* renderer = Renderer::getCurrent();
    if (!node || !renderer) {
        logWarn("render texture: nothing to draw or no renderer");
        return;
    }
    begin(clear);
    if (!_drawing) return;
    node->visit(*renderer, AffineTransform::identity());
    end();
}

bool RenderTexture::getPixels(std::vector<uint8_t>* rgba, int* width, int* height) const {
    if (_pixels.empty()) return false;
    // Each output may be null if the caller does not need it, and none is written when the result
    // is false.
    if (rgba) *rgba = _pixels;
    if (width) *width = _pixelsWide;
    if (height) *height = _pixelsHigh;
    return true;
}

bool RenderTexture::saveToFile(const std::string& path, int quality) const {
    if (_pixels.empty()) {
        logWarn("render texture: no pixels to save to %s", path.c_str());
        return false;
    }
    if (path.empty()) {
        logWarn("render texture: empty file name");
        return false;
    }
    std::string full = path[0] == '/' ? path : FileUtils::joinPath(FileUtils::getInstance()->getWritablePath(), path);
    Image image;
    image.width = _pixelsWide;
    image.height = _pixelsHigh;
    image.pixels = _pixels;
    // Every blend we draw with leaves premultiplied colour behind.
    image.premultiplied = true;
    const std::string png = ".png";
    // The length test keeps the subtraction from wrapping on names shorter than the extension. The
    // comparison is case-sensitive, so "shot.PNG" is written as JPEG.
    bool isPng = full.size() >= png.size() && full.compare(full.size() - png.size(), png.size(), png) == 0;
    bool ok = isPng ? savePngFile(image, full) : saveJpegFile(image, full, quality);
    if (!ok) logWarn("render texture: cannot save %s", full.c_str());
    return ok;
}

}  // namespace fl

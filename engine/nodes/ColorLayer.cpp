/*
 * Draws a rectangle of one colour. initWithColor splits the given colour into the node's colour
 * and its opacity and stores the size as the content size. draw reads those values back on each
 * call, so a later change of colour, opacity, size or blend shows without any rebuild.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"

namespace fl {

ColorLayer* ColorLayer::create() { return createAutoreleased<ColorLayer>(); }

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ColorLayer::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The alpha goes to the opacity only: Color4B(255, 0, 0, 128) is stored as pure red with
    // opacity 128.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    Quad quad;
    quad.corners[0].position = Vec2(0, 0);
    quad.corners[1].position = Vec2(size.width, 0);
    quad.corners[2].position = Vec2(0, size.height);
    quad.corners[3].position = Vec2(size.width, size.height);
    // transformQuad takes the node-space corners to world space in place and returns their box, so
    // the view test must come after it.
    Rect box = Sprite::transformQuad(&quad, toWorld);
    if (!renderer.getViewRect().intersectsRect(box)) return;
    Color4B color = Sprite::vertexColor(getDisplayedColor(), getDisplayedOpacity(), _blend);
    for (Vertex& v : quad.corners) v.color = color;
    quad.axisAligned = Sprite::isAxisAligned(toWorld);
    renderer.drawQuad(nullptr, _blend, quad);
}

}  // namespace fl

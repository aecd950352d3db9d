#pragma once
// A layer filled with one colour: one untextured quad over its content box,
// vertex colour = displayed colour x displayed opacity (premultiplied blend
// by default). As large as the window unless given a size.

#include "engine/nodes/Scene.h"
#include "engine/render/BlendFunc.h"

namespace fl {

class ColorLayer : public Layer {
public:
    /// Transparent black, window-sized.
    static ColorLayer* create();
    /// `color.a` becomes the opacity.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    BlendFunc _blend = BlendFunc::premultiplied();
};

}  // namespace fl

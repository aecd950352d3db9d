#pragma once
// Draws node trees into an offscreen picture owned by the current renderer,
// reads the picture back and saves it (JPEG, or PNG by extension). The node
// itself shows the picture through a child sprite.
//
// Use: begin(); someNode->visit(renderer, transform); end(); or drawNode(node).
// end() reads the pixels back, so getPixels and saveToFile see the last
// finished drawing. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/nodes/Node.h"

namespace fl {

class RenderTarget;
class Sprite;

class RenderTexture : public Node {
public:
    /// A width x height pixel picture; null with a log line when there is no
    /// current renderer or it cannot make the target.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);
    ~RenderTexture() override;

    /// Sends drawing into the picture, cleared to `clear`.
    void begin(const Color4B& clear = Color4B(0, 0, 0, 0));
    /// Flushes, reads the pixels back and sends drawing to the screen again.
    void end();
    /// begin, `node`'s tree drawn with its own transform (as if it were the scene root), end.
    void drawNode(Node* node, const Color4B& clear = Color4B(0, 0, 0, 0));

    /// The pixels of the last end(): RGBA, row 0 at the top. False when none could be read.
    bool getPixels(std::vector<uint8_t>* rgba, int* width, int* height) const;
    /// Saves the last drawing: PNG when `path` ends in ".png", else JPEG of `quality`.
    /// A relative path lies in the writable folder. False (logged) on failure.
    bool saveToFile(const std::string& path, int quality = 90) const;

    RenderTarget* getRenderTarget() const { return _target.get(); }
    /// The child that shows the picture (null when the target has no texture).
    Sprite* getSprite() const { return _sprite; }
    bool isDrawing() const { return _drawing; }

private:
    RefPtr<RenderTarget> _target;
    Sprite* _sprite = nullptr;
    bool _drawing = false;
    std::vector<uint8_t> _pixels;
    int _pixelsWide = 0, _pixelsHigh = 0;
};

}  // namespace fl

#pragma once
// The one drawing interface the nodes know. A backend (SDL for a window or an
// offscreen surface, a recording one for tests) implements it and batches
// consecutive quads of the same texture and blend function into one call.
//
// Coordinates: points of the view, y up, origin at the bottom-left; the
// backend maps them to pixels (and letterboxes in a window).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/TexelFormat.h"

namespace fl {

class Texture;

struct Vertex {
    Vec2 position;     // view points
    float u = 0, v = 0;  // texture coordinates 0..1, v = 0 at the top row
    Color4B color;     // multiplies the texel (premultiplied by the caller when the blend wants it)
};

/// One textured quad: corners in the order bottom-left, bottom-right,
/// top-left, top-right. `axisAligned` promises the corners form an upright
/// rectangle with the texture unrotated (flips allowed), which lets a backend
/// take a faster path.
struct Quad {
    Vertex corners[4];
    bool axisAligned = false;
};

/// An offscreen picture the renderer can draw into.
class RenderTarget : public Ref {
public:
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    /// The target's pixels as a texture, for drawing it elsewhere.
    virtual Texture* getTexture() const = 0;

protected:
    RenderTarget(int w, int h) : _width(w), _height(h) {}
    int _width, _height;
};

/// Backend data behind a Texture.
class TextureData {
public:
    virtual ~TextureData() = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// The renderer the nodes draw with (null when there is none: nothing is drawn).
    static Renderer* getCurrent();
    static void setCurrent(Renderer* renderer);

    /// Uploads width x height RGBA pixels (row 0 at the top). Main thread only.
    virtual std::unique_ptr<TextureData> createTextureData(int width, int height, const uint8_t* rgba) = 0;
    /// The same from texels of any TexelFormat. A backend that takes the
    /// format as it is overrides this; by default 16-bit texels are widened to
    /// RGBA8888 once, here.
    virtual std::unique_ptr<TextureData> createTextureDataFromTexels(int width, int height,
                                                                     TexelFormat format,
                                                                     const uint8_t* texels);

    /// Starts a frame of `viewSize` points cleared to `clear`.
    virtual void beginFrame(const Size& viewSize, const Color4B& clear) = 0;
    /// Flushes and presents.
    virtual void endFrame() = 0;

    /// Queues a quad; `texture` null draws untextured colour.
    virtual void drawQuad(Texture* texture, const BlendFunc& blend, const Quad& quad) = 0;
    /// Queues indexed triangles (fans, radial bars).
    virtual void drawTriangles(Texture* texture, const BlendFunc& blend, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    /// Draws what is queued now.
    virtual void flush() = 0;

    /// An offscreen target of `width` x `height` pixels, or null when the backend cannot make one.
    virtual RenderTarget* createRenderTarget(int width, int height) = 0;
    /// Redirects drawing into `target` (null = back to the screen); points map 1:1 to target pixels.
    virtual void setRenderTarget(RenderTarget* target, const Color4B& clear) = 0;
    /// The pixels drawn so far into the current target (or the screen): RGBA, row 0 at the top.
    virtual bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height) = 0;

    /// The visible part of the view, in points, for culling.
    virtual Rect getViewRect() const = 0;

    /// Draw calls issued since the last beginFrame (for statistics and tests).
    int getDrawCalls() const { return _drawCalls; }

protected:
    int _drawCalls = 0;
};

}  // namespace fl

#pragma once
// A renderer that draws nothing and remembers every call, for tests and for
// headless runs that only need statistics. Draw calls are counted the way a
// batching backend issues them: consecutive quads or triangles with the same
// texture and blend function make one call; a flush, a change of render
// target or a new frame starts a new one.

#include <vector>

#include "engine/render/Renderer.h"

namespace fl {

class RecordingRenderer : public Renderer {
public:
    /// One drawQuad or drawTriangles call as it was made.
    struct Call {
        bool triangles = false;       // false: a quad (four vertices, no indices)
        Texture* texture = nullptr;   // borrowed, compared by address only
        BlendFunc blend;
        std::vector<Vertex> vertices; // a quad's corners: bottom-left, bottom-right, top-left, top-right
        std::vector<int> indices;     // triangles only
        bool axisAligned = false;     // quads only
        RenderTarget* target = nullptr;  // where it was drawn (null = the screen)
    };

    /// `viewSize` is the view rectangle used for culling until a frame begins.
    explicit RecordingRenderer(const Size& viewSize = Size(960, 640));

    std::unique_ptr<TextureData> createTextureData(int width, int height, const uint8_t* rgba) override;
    void beginFrame(const Size& viewSize, const Color4B& clear) override;
    void endFrame() override;
    void drawQuad(Texture* texture, const BlendFunc& blend, const Quad& quad) override;
    void drawTriangles(Texture* texture, const BlendFunc& blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void flush() override;
    RenderTarget* createRenderTarget(int width, int height) override;
    void setRenderTarget(RenderTarget* target, const Color4B& clear) override;
    /// Always false: nothing is drawn.
    bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height) override;
    /// The view, or the whole render target while one is set (drawing there is culled against it).
    Rect getViewRect() const override;

    void setViewRect(const Rect& r) { _viewRect = r; }
    /// Calls since the last beginFrame or clear.
    const std::vector<Call>& getCalls() const { return _calls; }
    /// Forgets the calls and the draw-call count.
    void clear();
    int getFramesBegun() const { return _framesBegun; }
    int getFramesEnded() const { return _framesEnded; }
    RenderTarget* getRenderTarget() const { return _target; }

    /// The pixels a texture made through this renderer was given (row 0 at the top).
    static const std::vector<uint8_t>* pixelsOf(const Texture* texture);

private:
    void countBatch(Texture* texture, const BlendFunc& blend);

    Rect _viewRect;
    std::vector<Call> _calls;
    bool _batchOpen = false;
    Texture* _batchTexture = nullptr;
    BlendFunc _batchBlend;
    RenderTarget* _target = nullptr;
    int _framesBegun = 0, _framesEnded = 0;
};

}  // namespace fl

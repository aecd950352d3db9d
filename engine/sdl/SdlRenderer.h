#pragma once
// fl::Renderer on an SDL_Renderer: SDL's default (OpenGL) renderer in a
// window; headless, OpenGL through EGL on the offscreen video driver when it
// is there, else SDL's software renderer on a memory surface.
//
// The view's points are scaled onto the output and letterboxed (centred, bars
// cleared black); render targets take points 1:1 as pixels. Consecutive
// geometry of one texture and blend function goes out as one
// SDL_RenderGeometry call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/sdl/Letterbox.h"

struct SDL_Renderer;
struct SDL_Window;

namespace fl {

class SdlRenderer : public Renderer {
public:
    /// Headless backends. Auto takes FL_HEADLESS_RENDERER ("opengl" or
    /// "software") from the environment when set, else OpenGL if it starts.
    enum class Offscreen { Auto, OpenGL, Software };

    /// A renderer for `window` (which must outlive it): SDL's default driver,
    /// falling back to a software window renderer. Null when neither starts.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    /// An offscreen output of `pixelWidth` x `pixelHeight`. OpenGL initialises
    /// SDL video on the offscreen driver for as long as the renderer lives;
    /// software needs no video at all. Null when the chosen backend fails.
    static std::unique_ptr<SdlRenderer> createOffscreen(int pixelWidth, int pixelHeight,
                                                        Offscreen kind = Offscreen::Auto);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// SDL's software renderer (only SDL's standard blend modes, fast blits for upright quads).
    bool isSoftware() const;
    /// Offscreen OpenGL: endFrame returns once the frame is drawn, so at most one is in flight.
    bool waitsForEachFrame() const;
    /// SDL's driver name ("opengl", "opengles2", "software").
    const std::string& getDriverName() const;
    /// For code that draws with SDL directly next to the engine (benchmarks).
    SDL_Renderer* getSdlRenderer() const;
    /// Where the view sits on the output in the frame begun last.
    const Letterbox& getScreenLetterbox() const;
    void getOutputSize(int* width, int* height) const;

    std::unique_ptr<TextureData> createTextureData(int width, int height, const uint8_t* rgba) override;
    /// 16-bit texels go up as they are where the driver stores that format, else widened once.
    std::unique_ptr<TextureData> createTextureDataFromTexels(int width, int height, TexelFormat format,
                                                             const uint8_t* texels) override;
    void beginFrame(const Size& viewSize, const Color4B& clear) override;
    void endFrame() override;
    void drawQuad(Texture* texture, const BlendFunc& blend, const Quad& quad) override;
    void drawTriangles(Texture* texture, const BlendFunc& blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void flush() override;
    RenderTarget* createRenderTarget(int width, int height) override;
    /// The clear colour applies to a target only; going back to the screen keeps what it holds.
    void setRenderTarget(RenderTarget* target, const Color4B& clear) override;
    /// The current target, or the screen's frame area (without the bars).
    bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height) override;
    /// (0, 0, view size), or the target's size while drawing into one.
    Rect getViewRect() const override;

    struct Impl;

private:
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace fl

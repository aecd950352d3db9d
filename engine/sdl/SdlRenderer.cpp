/*
 * Draws quads and triangles through an SDL_Renderer, for a window or offscreen, on an accelerated
 * driver or SDL's software one. A draw first resolves its texture and BlendFunc to an SDL texture,
 * a blend mode and a colour correction, then maps its corners through the current letterbox. It
 * then joins a batch, or in software may go out at once as a blit. The batch is sent when the
 * texture or mode changes, when it is full, and before target switches, read-backs and presenting,
 * so drawing order holds. Textures reach their renderer through a shared link that is cleared when
 * the renderer goes, so either may be destroyed first.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace fl {
namespace {

// Blend mapping.
// Where the driver takes SDL_ComposeCustomBlendMode (OpenGL) every BlendFunc
// is composed exactly; alpha is accumulated premultiplied (src alpha factor
// One for SrcAlpha) so that render targets hold premultiplied pictures, and
// functions that only add to or scale what lies under (dst One, src Dst*)
// leave the destination's alpha alone.
// SDL's software renderer knows only NONE, BLEND, ADD, MOD and MUL:
//   premultiplied (One, 1-SrcA)   -> BLEND on an un-premultiplied copy of the
//                                    texture, vertex colours un-premultiplied (exact
//                                    for premultiplied pictures)
//   (One, One)                    -> ADD on that copy (exact likewise)
//   straight (SrcA, 1-SrcA)       -> BLEND (exact)
//   additive (SrcA, One)          -> ADD (exact)
//   brighten (DstColor, One)      -> MUL with source alpha forced to 0: src*dst + dst (exact)
//   multiply (DstColor, Zero)     -> MOD (exact)
//   opaque (One, Zero)            -> NONE (exact)
//   anything else                 -> BLEND, logged once
enum class ColorFix { None, Unpremultiply, ZeroAlpha };

// What the standard SDL modes need in order to stand in for one BlendFunc: the mode itself, which
// copy of the texture to draw, and how to alter the vertex colours.
struct SoftBlend {
    SDL_BlendMode mode;
    bool straightTexels;  // draw the un-premultiplied copy
    ColorFix fix;
    // False just for the fallback; resolve() then logs that pair of factors once.
    bool exact;
};

// Consulted by resolve() when the driver takes no custom modes. Each test names a different pair
// of factors, so their order does not matter.
SoftBlend softwareBlend(const BlendFunc& b) {
    using F = BlendFactor;
    if (b.src == F::One && b.dst == F::OneMinusSrcAlpha)
        return {SDL_BLENDMODE_BLEND, true, ColorFix::Unpremultiply, true};
    if (b.src == F::One && b.dst == F::One) return {SDL_BLENDMODE_ADD, true, ColorFix::Unpremultiply, true};
    if (b.src == F::SrcAlpha && b.dst == F::OneMinusSrcAlpha)
        return {SDL_BLENDMODE_BLEND, false, ColorFix::None, true};
    if (b.src == F::SrcAlpha && b.dst == F::One) return {SDL_BLENDMODE_ADD, false, ColorFix::None, true};
    // MUL gives src*dst + dst*(1 - srcA). With the vertex alpha at 0 the last factor is 1: a
    // source of 0.5 over 0.4 gives 0.2 + 0.4 = 0.6.
    if (b.src == F::DstColor && b.dst == F::One) return {SDL_BLENDMODE_MUL, false, ColorFix::ZeroAlpha, true};
    // Both spellings are the same product: src*dst + 0 and 0 + dst*src.
    if ((b.src == F::DstColor && b.dst == F::Zero) || (b.src == F::Zero && b.dst == F::SrcColor)) {
        return {SDL_BLENDMODE_MOD, false, ColorFix::None, true};
    }
    if (b.src == F::One && b.dst == F::Zero) return {SDL_BLENDMODE_NONE, false, ColorFix::None, true};
    // The one inexact answer: the draw still happens, as straight alpha.
    return {SDL_BLENDMODE_BLEND, false, ColorFix::None, false};
}

// Maps one factor to SDL's. The return after the switch serves a value outside the enum, so the
// function has a result in that case too.
SDL_BlendFactor sdlFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One:
            return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

// Colour uses the factors as asked; alpha gets its own pair, so that a render target ends up with
// usable coverage. This decides modes for custom-blend drivers and is also the probe in
// finishSetup().
SDL_BlendMode composeBlend(const BlendFunc& b) {
    using F = BlendFactor;
    bool readsDst = b.src == F::DstColor || b.src == F::OneMinusDstColor || b.src == F::DstAlpha ||
                    b.src == F::OneMinusDstAlpha;
    SDL_BlendFactor alphaSrc, alphaDst;
    // These functions only change light that is already there, so the alpha result is 0*src +
    // 1*dst: the destination's coverage is kept.
    if (readsDst || b.dst == F::One) {
        alphaSrc = SDL_BLENDFACTOR_ZERO;
        alphaDst = SDL_BLENDFACTOR_ONE;
    } else {
        // Taking SrcAlpha for alpha as well would square it. Half-transparent paint on an empty
        // target must leave 0.5*1 + 0*0.5 = 0.5, not 0.5*0.5 = 0.25.
        alphaSrc = b.src == F::SrcAlpha ? SDL_BLENDFACTOR_ONE : sdlFactor(b.src);
        alphaDst = sdlFactor(b.dst);
    }
    return SDL_ComposeCustomBlendMode(sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD, alphaSrc,
                                      alphaDst, SDL_BLENDOPERATION_ADD);
}

// One slot per pair of factors, such as 1 and 5 giving 15. It indexes arrays of 100, so the enum's
// values must stay within 0..9; a further factor needs a larger multiplier and larger arrays.
int blendIndex(const BlendFunc& b) {
    return static_cast<int>(b.src) * 10 + static_cast<int>(b.dst);
}

// Adapts a vertex colour to the mode softwareBlend() chose. It must go with the matching texture
// copy: an un-premultiplied colour on premultiplied texels would be weighted by alpha twice.
SDL_Color fixColor(const Color4B& c, ColorFix fix) {
    switch (fix) {
        case ColorFix::None:
            return {c.r, c.g, c.b, c.a};
        case ColorFix::ZeroAlpha:
            return {c.r, c.g, c.b, 0};
        case ColorFix::Unpremultiply: {
            // Keeps the division below from dividing by zero; with alpha 0 these modes would add
            // nothing anyway.
            if (c.a == 0) return {0, 0, 0, 0};
            if (c.a == 255) return {c.r, c.g, c.b, 255};
            // Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128
            // = 128. The clamp catches channels above their alpha, such as 200 at alpha 100, which
            // would come to 510 and wrap in a byte.
            auto un = [&](uint8_t v) { return static_cast<Uint8>(std::min(255, (v * 255 + c.a / 2) / c.a)); };
            return {un(c.r), un(c.g), un(c.b), c.a};
        }
    }
    return {c.r, c.g, c.b, c.a};
}

// Works in place on tightly packed R, G, B, A bytes; `count` is in pixels, not bytes. Alpha itself
// is left unchanged.
void unpremultiplyRgba(uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i, p += 4) {
        unsigned a = p[3];
        // Opaque pixels are the same in both forms, so they skip the divisions.
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        // Same rounding as fixColor(): 50 at alpha 100 becomes (12750 + 50) / 100 = 128. The clamp
        // is for pixels that were not truly premultiplied.
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255u, (p[k] * 255u + a / 2) / a));
    }
}

// Keeps SDL video and its OpenGL library loaded for the rest of the process
// (one extra reference to each), so that the last OpenGL window going does
// not unload the driver: renderers made again later start faster, and the
// driver's state stays owned instead of showing up as leaked at exit.
void pinGlLibrary() {
    // Set only when both references are held, so a failed attempt is tried again when the next
    // renderer is made.
    static bool pinned = false;
    // The OpenGL library is loaded by the video driver, so video must already be up; otherwise
    // this does nothing and a later call may succeed.
    if (pinned || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    // SDL counts both of these. The extra video reference is what keeps the SDL_QuitSubSystem in
    // ~Impl from shutting video down.
    if (SDL_GL_LoadLibrary(nullptr) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        pinned = true;
    } else {
        SDL_ClearError();  // no OpenGL: the caller finds out when it asks for a renderer
    }
}

// An empty variable counts as unset, so callers test for null alone.
const char* envRenderer() {
    const char* v = std::getenv("FL_HEADLESS_RENDERER");
    return v && *v ? v : nullptr;
}

// append() flushes rather than pass this, and drawTriangles() refuses a larger mesh, so a single
// accepted shape fits in an empty batch.
constexpr size_t kMaxBatchVertices = 1u << 16;

// The 16-bit formats are packed words, while RGBA32 is SDL's name for bytes in the order R, G, B,
// A on either endianness. Rgba8888 leaves the switch to share the final return.
Uint32 sdlTexelFormat(TexelFormat f) {
    switch (f) {
        case TexelFormat::Rgba4444:
            return SDL_PIXELFORMAT_RGBA4444;
        case TexelFormat::Rgba5551:
            return SDL_PIXELFORMAT_RGBA5551;
        case TexelFormat::Rgb565:
            return SDL_PIXELFORMAT_RGB565;
        case TexelFormat::Rgba8888:
            break;
    }
    return SDL_PIXELFORMAT_RGBA32;
}

// Removes float noise only: 31.99998 becomes 32, while 31.99 is more than a thousandth away and
// stays as it is.
float snap(float v) {
    float r = std::round(v);
    return std::fabs(v - r) < 1e-3f ? r : v;
}
// std::atan2 answers in radians and SDL's rotated copies take degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

// Shared between a renderer and the textures it made, so that a texture that
// outlives its renderer does not touch a destroyed SDL renderer.
struct RendererLink {
    // Set by the SdlRenderer constructor and nulled first thing in ~Impl. dataOf() also compares
    // it to tell this renderer's textures from another's.
    SdlRenderer::Impl* impl = nullptr;
};

// The SDL side of a Texture. On an accelerated driver `raw` is filled at creation and `pixels`
// stays empty; in software `pixels` is kept and `raw` and `straight` are made from it when a blend
// first asks for them. A render target has `raw` from the start and no `pixels`, so its `straight`
// copy comes from a read-back.
class SdlTextureData : public TextureData {
public:
    ~SdlTextureData() override;

    std::shared_ptr<RendererLink> link;
    int width = 0, height = 0;
    SDL_Texture* raw = nullptr;       // as given (the target itself for render targets)
    SDL_Texture* straight = nullptr;  // software: un-premultiplied copy, made on first use
    std::vector<uint8_t> pixels;      // software: the RGBA given, to make copies from
    bool isTarget = false;
    // Compared with straightGeneration to tell whether the un-premultiplied copy still shows the
    // target's present picture.
    uint64_t generation = 0;  // targets: bumped whenever drawing into it starts
    uint64_t straightGeneration = ~0ull;
};

// Pairs a size with the texture that receives the drawing; setRenderTarget() finds the SDL texture
// through getTexture().
class SdlRenderTarget : public RenderTarget {
public:
    SdlRenderTarget(int w, int h, Texture* texture) : RenderTarget(w, h), _texture(texture) {}
    Texture* getTexture() const override { return _texture.get(); }

private:
    RefPtr<Texture> _texture;
};

// All the state behind SdlRenderer. The factories fill it step by step, and its destructor copes
// with one that is only partly filled, so they can drop it at any failure.
struct SdlRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    // Set only by createOffscreen(); a window passed to createForWindow() stays the caller's and
    // is not destroyed here.
    SDL_Window* ownedWindow = nullptr;
    // The pixels an offscreen software renderer draws into; they must outlive `renderer`.
    SDL_Surface* surface = nullptr;
    // True when createOffscreen() started SDL video itself and so has to give that reference back.
    bool ownsVideo = false;
    bool software = false;
    // Chooses between the two halves of resolve(): composed modes, or the substitutes from
    // softwareBlend().
    bool customBlend = false;
    std::string driverName;
    Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;
    bool native16[4] = {};  // by TexelFormat: the driver stores that 16-bit format itself
    std::shared_ptr<RendererLink> link = std::make_shared<RendererLink>();
    // Points at the owning SdlRenderer's _drawCalls. The constructor sets it, and flushBatch()
    // writes through it without a check, so nothing may be drawn before then.
    int* drawCalls = nullptr;
    // Offscreen OpenGL: every presented frame is waited for. Nothing else
    // bounds how far the driver queues ahead of its rasteriser, so without
    // this a headless run's memory grows with every frame and its last frames
    // are still being drawn after it ends; it also makes the frame's time the
    // real cost of drawing it.
    void (*finishGl)() = nullptr;

    Size viewSize;
    // Kept while a target is in use, so that setRenderTarget(nullptr) can restore `box` from it.
    Letterbox screenBox;
    Letterbox box;  // the current mapping: screen or target
    RefPtr<RenderTarget> target;
    // Borrowed from the texture of `target`; forget() clears it when that data is destroyed.
    SdlTextureData* targetData = nullptr;

    // Borrowed, and null for plain colour. A texture named here must not be destroyed before the
    // batch is flushed.
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchMode = SDL_BLENDMODE_NONE;
    bool batchOpen = false;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Reused by drawTriangles() to save an allocation per call; append() copies out of it.
    std::vector<SDL_Vertex> scratch;

    // An entry means something only where composedValid is true at the same blendIndex().
    SDL_BlendMode composed[100];
    bool composedValid[100] = {};
    bool warnedApprox[100] = {};
    // Each of these is logged once per renderer, since the same mistake would otherwise fill the
    // log on every frame.
    bool warnedForeign = false, warnedIndices = false, warnedSelf = false;

    ~Impl();
    bool finishSetup();
    void flushBatch();
    SDL_Texture* ensureStraight(SdlTextureData* data);
    SDL_Texture* ensureRaw(SdlTextureData* data);
    SDL_Texture* uploadRgba(const uint8_t* rgba, int w, int h);
    SdlTextureData* dataOf(Texture* texture);
    bool resolve(Texture* texture, const BlendFunc& blend, SDL_Texture** tex, SDL_BlendMode* mode,
                 ColorFix* fix);
    void applyViewport();
    // Takes a colour already corrected by fixColor() and the corners in frame pixels. True means
    // the quad is dealt with, either drawn or too thin to see; false means nothing was drawn or
    // changed and the caller should use triangles.
    bool tryCopy(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Color& color, const Quad& q, const Vec2* p);
    void append(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Vertex* v, int n, const int* idx, int ni);
    void forget(SdlTextureData* data);
};

SdlTextureData::~SdlTextureData() {
    if (!link || !link->impl) return;  // the renderer is gone and took its textures with it
    // Comes before the destruction because a pending batch may still name either texture.
    link->impl->forget(this);
    if (straight) SDL_DestroyTexture(straight);
    if (raw) SDL_DestroyTexture(raw);
}

// The link is cut first, so textures that live on skip their SDL calls. The renderer goes before
// the surface or window it draws into, and video goes last because the window depends on it.
SdlRenderer::Impl::~Impl() {
    link->impl = nullptr;
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (ownedWindow) SDL_DestroyWindow(ownedWindow);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asks the driver what it can do, once, before an SdlRenderer is built around the Impl. On false
// the factory drops the Impl, which releases whatever had been made.
bool SdlRenderer::Impl::finishSetup() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    driverName = info.name ? info.name : "";
    software = driverName == "software";
    // The software format is that of the offscreen surface, so pixels are converted once on upload
    // rather than on every blit.
    textureFormat = software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    // Skipped in software, so native16 stays false there and 16-bit texels take the base class's
    // route.
    for (Uint32 i = 0; !software && i < info.num_texture_formats; ++i) {
        for (TexelFormat f : {TexelFormat::Rgba4444, TexelFormat::Rgba5551, TexelFormat::Rgb565}) {
            if (info.texture_formats[i] == sdlTexelFormat(f)) native16[static_cast<int>(f)] = true;
        }
    }
    // The driver says whether it composes custom modes when asked to use one.
    customBlend = SDL_SetRenderDrawBlendMode(renderer, composeBlend(BlendFunc::brighten())) == 0;
    // The probe above leaves its mode set when it succeeds; this goes back to plain overwriting.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    logInfo("renderer: %s%s", driverName.c_str(), customBlend ? "" : " (standard blend modes only)");
    return true;
}

// Tries an accelerated renderer, then SDL's software one. Null means no window was given, or
// neither renderer could be made and queried. The window is borrowed and must outlive the result.
std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    pinGlLibrary();
    auto impl = std::make_unique<Impl>();
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(window, -1, flags);
    if (!impl->renderer) {
        logWarn("no accelerated renderer (%s): drawing in software", SDL_GetError());
        // Keeps SDL from putting an accelerated texture behind the window's surface, which the
        // software renderer draws into.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // If no driver in the list is called "software", -1 leaves the choice to SDL, guided by
        // the software flag.
        int index = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) index = i;
        }
        impl->renderer =
            SDL_CreateRenderer(window, index, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!impl->renderer) {
        logError("no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    if (!impl->finishSetup()) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

// Software goes straight to a surface in memory. Auto tries OpenGL on a hidden window and falls
// back to software, while an explicit OpenGL request returns null instead of falling back.
std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int pixelWidth, int pixelHeight, Offscreen kind) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 16384 || pixelHeight > 16384) {
        logError("no %d x %d offscreen output", pixelWidth, pixelHeight);
        return nullptr;
    }
    if (kind == Offscreen::Auto) {
        // Read for Auto alone, so an explicit choice by the caller wins over the environment. An
        // unknown value is logged and Auto carries on.
        if (const char* env = envRenderer()) {
            if (std::strcmp(env, "software") == 0)
                kind = Offscreen::Software;
            else if (std::strcmp(env, "opengl") == 0)
                kind = Offscreen::OpenGL;
            else
                logWarn("FL_HEADLESS_RENDERER=%s is neither opengl nor software: choosing", env);
        }
    }
    // Picking a driver by name turns SDL's batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (kind != Offscreen::Software) {
        auto impl = std::make_unique<Impl>();
        bool videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (!videoUp) {
            // The hint acts only when video starts, so it is given just before. If video is
            // already running, its present driver is used as it is.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            impl->ownsVideo = videoUp;
        }
        if (videoUp) {
            pinGlLibrary();
            impl->ownedWindow = SDL_CreateWindow("offscreen", 0, 0, pixelWidth, pixelHeight,
                                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        }
        int index = -1;
        // Desktop OpenGL wins wherever it stands in the list: with opengles2 at 1 and opengl at 2,
        // index becomes 1, then 2, and the search stops. Without a window the loop does not run
        // and index stays -1.
        for (int i = 0; impl->ownedWindow && i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
            if (std::strcmp(info.name, "opengl") == 0) {
                index = i;
                break;
            }
            if (std::strcmp(info.name, "opengles2") == 0 && index < 0) index = i;
        }
        if (index >= 0) {
            impl->renderer = SDL_CreateRenderer(impl->ownedWindow, index,
                                                SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
        if (impl->renderer && impl->finishSetup()) {
            // Looked up after the renderer is made, because the lookup needs its OpenGL context.
            impl->finishGl = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
            if (!impl->finishGl) logWarn("offscreen OpenGL without glFinish: frames are not waited for");
            int w = 0, h = 0;
            // Callers compare or save exact pixels, so an output of another size counts as a
            // failure here.
            SDL_GetRendererOutputSize(impl->renderer, &w, &h);
            if (w == pixelWidth && h == pixelHeight)
                return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
            logWarn("offscreen OpenGL gave %d x %d instead of %d x %d", w, h, pixelWidth, pixelHeight);
        } else {
            logInfo("no offscreen OpenGL (%s)", SDL_GetError());
        }
        // Otherwise the failed Impl ends with this block, giving back its renderer, window and
        // video reference before the software attempt.
        if (kind == Offscreen::OpenGL) return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Needs neither a window nor SDL video. The surface is stored in the Impl at once, so a
    // failure after this still frees it.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer || !impl->finishSetup()) {
        logError("no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

// Completes the wiring the factories leave open: the link that textures share and the draw
// counter. Until beginFrame() sets a view, the view size is the output's size in pixels.
SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {
    _impl->link->impl = _impl.get();
    _impl->drawCalls = &_drawCalls;
    int w = 0, h = 0;
    getOutputSize(&w, &h);
    _impl->viewSize = Size(static_cast<float>(w), static_cast<float>(h));
    _impl->screenBox = _impl->box = Letterbox::fit(_impl->viewSize, w, h);
}

// The target is released here in the body, while Impl and _drawCalls are still alive, because
// destroying its texture can call forget() and flush a batch.
SdlRenderer::~SdlRenderer() {
    if (Renderer::getCurrent() == this) Renderer::setCurrent(nullptr);
    _impl->target = RefPtr<RenderTarget>();
}

bool SdlRenderer::isSoftware() const {
    return _impl->software;
}
const std::string& SdlRenderer::getDriverName() const {
    return _impl->driverName;
}
// Ownership stays here. Shapes still in the batch have not reached SDL, so call flush() before
// drawing through this pointer or they will land on top.
SDL_Renderer* SdlRenderer::getSdlRenderer() const {
    return _impl->renderer;
}
const Letterbox& SdlRenderer::getScreenLetterbox() const {
    return _impl->screenBox;
}

// While a texture is the target, SDL reports that texture's size, which is why beginFrame() leaves
// the target before asking. Both pointers must be valid; a failure gives 0 by 0.
void SdlRenderer::getOutputSize(int* width, int* height) const {
    if (SDL_GetRendererOutputSize(_impl->renderer, width, height) != 0) *width = *height = 0;
}

// Makes a static, linearly filtered texture from rows of w*4 bytes without padding. The caller
// owns the result; null means creation or upload failed and was logged.
SDL_Texture* SdlRenderer::Impl::uploadRgba(const uint8_t* rgba, int w, int h) {
    SDL_Texture* tex = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) {
        logWarn("texture of %d x %d refused: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    int ok;
    if (textureFormat == SDL_PIXELFORMAT_RGBA32) {
        ok = SDL_UpdateTexture(tex, nullptr, rgba, w * 4);
    } else {
        // The target format also has four bytes per pixel, so both buffers share the same row
        // length of w*4.
        std::vector<uint8_t> converted(static_cast<size_t>(w) * h * 4);
        ok = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, textureFormat, converted.data(),
                               w * 4);
        if (ok == 0) ok = SDL_UpdateTexture(tex, nullptr, converted.data(), w * 4);
    }
    if (ok != 0) {
        logWarn("texture upload failed: %s", SDL_GetError());
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    return tex;
}

// On an accelerated driver the upload happens now and a refusal returns null. In software only a
// copy of the bytes is kept, so a refused upload shows up later, as a draw that is skipped.
std::unique_ptr<TextureData> SdlRenderer::createTextureData(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || width > Texture::kMaxSide || height > Texture::kMaxSide || !rgba)
        return nullptr;
    auto data = std::make_unique<SdlTextureData>();
    data->link = _impl->link;
    data->width = width;
    data->height = height;
    if (_impl->software) {
        // The blend decides which form a draw needs; both are made from this copy on first use.
        data->pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    } else {
        data->raw = _impl->uploadRgba(rgba, width, height);
        if (!data->raw) return nullptr;
    }
    return data;
}

std::unique_ptr<TextureData> SdlRenderer::createTextureDataFromTexels(int width, int height,
                                                                      TexelFormat format,
                                                                      const uint8_t* texels) {
    // Rgba8888 and formats the driver does not store itself go to the base class; only native
    // 16-bit texels are uploaded unchanged below.
    if (format == TexelFormat::Rgba8888 || !_impl->native16[static_cast<int>(format)])
        return Renderer::createTextureDataFromTexels(width, height, format, texels);
    if (width <= 0 || height <= 0 || width > Texture::kMaxSide || height > Texture::kMaxSide || !texels)
        return nullptr;
    SDL_Texture* tex =
        SDL_CreateTexture(_impl->renderer, sdlTexelFormat(format), SDL_TEXTUREACCESS_STATIC, width, height);
    // Two bytes per texel make the row length. A driver that lists the format may still refuse
    // this texture, so the base class gets its turn rather than the caller getting null.
    if (!tex || SDL_UpdateTexture(tex, nullptr, texels, width * 2) != 0) {
        if (tex) SDL_DestroyTexture(tex);
        return Renderer::createTextureDataFromTexels(width, height, format, texels);
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto data = std::make_unique<SdlTextureData>();
    data->link = _impl->link;
    data->width = width;
    data->height = height;
    data->raw = tex;
    return data;
}

// Only software textures arrive here without `raw`. A failed upload leaves it null, so the next
// draw tries again.
SDL_Texture* SdlRenderer::Impl::ensureRaw(SdlTextureData* data) {
    if (!data->raw && !data->pixels.empty())
        data->raw = uploadRgba(data->pixels.data(), data->width, data->height);
    return data->raw;
}

// Returns the un-premultiplied copy, making or renewing it when needed. An ordinary texture's copy
// stays good for its lifetime; a target's is good for one generation: a copy made at generation 1
// is out of date once setRenderTarget() raises it to 2.
SDL_Texture* SdlRenderer::Impl::ensureStraight(SdlTextureData* data) {
    if (data->straight && (!data->isTarget || data->straightGeneration == data->generation))
        return data->straight;
    std::vector<uint8_t> px;
    if (data->isTarget) {
        // A target's picture is read back once per round of drawing into it.
        flushBatch();
        px.resize(static_cast<size_t>(data->width) * data->height * 4);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        // Selecting a texture as target also resets SDL's viewport to the whole of it, so the null
        // rectangle in the next call reads the full picture.
        SDL_SetRenderTarget(renderer, data->raw);
        int ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), data->width * 4);
        SDL_SetRenderTarget(renderer, previous);
        // Switching targets back does not restore the letterbox for a texture target, so it is set
        // again from `box`.
        applyViewport();
        // The old copy and its generation are left alone, so the next draw tries the read-back
        // again.
        if (ok != 0) return nullptr;
    } else {
        px = data->pixels;
    }
    unpremultiplyRgba(px.data(), px.size() / 4);
    if (data->straight) {
        // The pending batch may still use the old copy, so it goes out before that copy is
        // destroyed.
        flushBatch();
        SDL_DestroyTexture(data->straight);
    }
    data->straight = uploadRgba(px.data(), data->width, data->height);
    data->straightGeneration = data->generation;
    return data->straight;
}

// Returns the texture's data if it may be drawn now, or null after logging once per kind of
// refusal. `texture` must not be null; resolve() checks that.
SdlTextureData* SdlRenderer::Impl::dataOf(Texture* texture) {
    auto* data = dynamic_cast<SdlTextureData*>(texture->getData());
    // Rejects data of another backend, of another SdlRenderer, and of one already destroyed, whose
    // link holds null.
    if (!data || !data->link || data->link->impl != this) {
        if (!warnedForeign) logWarn("a texture not made by this renderer is not drawn");
        warnedForeign = true;
        return nullptr;
    }
    // Reading a texture while it is being drawn into has no defined result in OpenGL, so such a
    // draw is dropped.
    if (data == targetData) {
        if (!warnedSelf) logWarn("a render target cannot be drawn into itself");
        warnedSelf = true;
        return nullptr;
    }
    return data;
}

// Turns a texture and BlendFunc into what SDL needs. A null texture means plain colour and gives a
// null *tex with true; false means the draw must be skipped. It can flush the batch through
// ensureStraight(), so it has to run before the shape is appended.
bool SdlRenderer::Impl::resolve(Texture* texture, const BlendFunc& blend, SDL_Texture** tex,
                                SDL_BlendMode* mode, ColorFix* fix) {
    SdlTextureData* data = nullptr;
    if (texture) {
        data = dataOf(texture);
        if (!data) return false;
    }
    // Composed modes take premultiplied pictures as they are, so the raw texture and unchanged
    // colours do.
    if (customBlend) {
        int i = blendIndex(blend);
        if (!composedValid[i]) {
            composed[i] = composeBlend(blend);
            composedValid[i] = true;
        }
        *mode = composed[i];
        *fix = ColorFix::None;
        *tex = data ? data->raw : nullptr;
        return !data || *tex;
    }
    SoftBlend sb = softwareBlend(blend);
    // Logged once per pair of factors, since the same blend usually returns on every frame.
    if (!sb.exact && !warnedApprox[blendIndex(blend)]) {
        warnedApprox[blendIndex(blend)] = true;
        logWarn("blend function %d/%d drawn as straight alpha on %s", static_cast<int>(blend.src),
                static_cast<int>(blend.dst), driverName.c_str());
    }
    *mode = sb.mode;
    *fix = sb.fix;
    *tex = nullptr;
    if (data) {
        *tex = sb.straightTexels ? ensureStraight(data) : ensureRaw(data);
        if (!*tex) return false;
    }
    return true;
}

// Called by a texture's destructor while its SDL textures still exist, so that shapes waiting in
// the batch can be drawn with them.
void SdlRenderer::Impl::forget(SdlTextureData* data) {
    if (batchOpen && (batchTexture == data->raw || batchTexture == data->straight)) flushBatch();
    if (targetData == data) targetData = nullptr;
}

// SDL offsets and clips drawing by its viewport, so this has to follow each change of `box` and
// each switch of SDL's target.
void SdlRenderer::Impl::applyViewport() {
    SDL_Rect vp{box.x, box.y, box.width, box.height};
    SDL_RenderSetViewport(renderer, &vp);
}

// Sends the collected shapes as one geometry call. The vectors keep their capacity for the next
// batch.
void SdlRenderer::Impl::flushBatch() {
    if (!batchOpen) return;
    batchOpen = false;
    if (indices.empty()) return;
    if (batchTexture) {
        // Copies may have left a tint on the texture; geometry carries its own colours.
        SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture, 255);
        SDL_SetTextureBlendMode(batchTexture, batchMode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, batchMode);
    }
    if (SDL_RenderGeometry(renderer, batchTexture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size())) != 0) {
        logWarn("geometry refused: %s", SDL_GetError());
    }
    // One per batch however many shapes it holds, so a low count means that batching works.
    ++*drawCalls;
    vertices.clear();
    indices.clear();
}

// Adds one shape to the batch, first sending the batch if the shape cannot share it. Shapes are
// never reordered: textures A, B, A take three batches. Indices count from the shape's own first
// vertex.
void SdlRenderer::Impl::append(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Vertex* v, int n,
                               const int* idx, int ni) {
    if (batchOpen && (batchTexture != tex || batchMode != mode || vertices.size() + n > kMaxBatchVertices)) {
        flushBatch();
    }
    if (!batchOpen) {
        batchOpen = true;
        batchTexture = tex;
        batchMode = mode;
    }
    // Moves the indices past the vertices already there: a second quad has base 4, so 0, 1, 2, 1,
    // 3, 2 becomes 4, 5, 6, 5, 7, 6.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), v, v + n);
    for (int i = 0; i < ni; ++i) indices.push_back(base + idx[i]);
}

// Software fast paths: upright or rotated rectangles of one colour go out as
// blits (an order of magnitude cheaper than SDL's software triangles).
bool SdlRenderer::Impl::tryCopy(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Color& color, const Quad& q,
                                const Vec2* p) {
    const Vertex* c = q.corners;  // bl, br, tl, tr
    Vec2 e1 = p[1] - p[0];        // along the bottom edge
    Vec2 e2 = p[2] - p[0];        // up the left edge
    // Where the top right corner must be in a parallelogram: corners (0,0), (10,0) and (0,-20)
    // call for (10,-20). Another place means a shape no blit can draw.
    Vec2 far = p[1] + e2;
    constexpr float kTol = 0.05f;
    if (std::fabs(far.x - p[3].x) > kTol || std::fabs(far.y - p[3].y) > kTol) return false;
    float w = e1.length(), h = e2.length();
    if (w < 1e-3f || h < 1e-3f) return true;                                  // nothing to see
    // A right angle has dot product 0. The error grows with the sides, so the tolerance does too:
    // 10 by 20 allows 0.05 * 30 = 1.5.
    if (std::fabs(e1.x * e2.x + e1.y * e2.y) > kTol * (w + h)) return false;  // skewed
    // Signs are not looked at, so half turns and mirrored quads count as upright too.
    bool upright = std::fabs(e1.y) <= kTol && std::fabs(e2.x) <= kTol;
    if (!tex) {
        // SDL fills only upright rectangles; a rotated plain quad goes out as triangles.
        if (!upright) return false;
        SDL_FRect r{snap(std::min(p[0].x, p[1].x)), snap(std::min(p[0].y, p[2].y)), snap(std::fabs(e1.x)),
                    snap(std::fabs(e2.y))};
        flushBatch();  // a blit in the middle of a batch would jump ahead of it
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer, &r);
        ++*drawCalls;
        return true;
    }
    // The texture must be unrotated within the quad (flips allowed).
    if (c[0].u != c[2].u || c[1].u != c[3].u || c[0].v != c[1].v || c[2].v != c[3].v) return false;
    // Blit rotation goes through a temporary surface that MUL and MOD do not survive.
    if (!upright && mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_ADD) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    float u0 = std::min(c[0].u, c[1].u), u1 = std::max(c[0].u, c[1].u);
    float v0 = std::min(c[0].v, c[2].v), v1 = std::max(c[0].v, c[2].v);
    // Both ends are rounded and then subtracted, so neighbouring regions share an edge: u from
    // 0.25 to 0.5 of 128 texels gives x = 32 and width 64 - 32 = 32.
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
    src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
    src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
    // A region that rounds to no texels, such as a single colour sampled from one point, is left
    // to triangles.
    if (src.w <= 0 || src.h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    // An unflipped picture has u growing to the right and v growing from the top corners to the
    // bottom ones.
    if (c[0].u > c[1].u) flip |= SDL_FLIP_HORIZONTAL;
    if (c[2].v > c[0].v) flip |= SDL_FLIP_VERTICAL;
    // "Down" in the quad's own frame, on screen (y down): e1 turned a quarter clockwise.
    Vec2 down(-e1.y, e1.x);
    // With e1 = (10,0), down is (0,10). A normal left edge e2 = (0,-20) gives -200; a mirrored
    // one, (0,20), gives +200. XOR lets a mirrored quad with flipped v cancel out.
    if (down.x * e2.x + down.y * e2.y > 0) flip ^= SDL_FLIP_VERTICAL;  // mirrored: the top is below
    // The middle of a diagonal does not move with rotation, and SDL turns a copy about the centre
    // of `dst` when no pivot is given.
    Vec2 centre = (p[0] + p[3]) * 0.5f;
    // SDL truncates blit rectangles to whole pixels: 31.99998 must not lose a pixel.
    SDL_FRect dst{snap(centre.x - w * 0.5f), snap(centre.y - h * 0.5f), snap(w), snap(h)};
    // With y down, atan2 grows clockwise, as SDL's angle does: a bottom edge of (0,10) is 90
    // degrees. Upright quads get exact values, so tiny slopes do not send them down the costlier
    // rotated path.
    double angle = upright ? (e1.x < 0 ? 180.0 : 0.0) : std::atan2(e1.y, e1.x) * kDegreesPerRadian;
    // Batched shapes lie under this blit. It also has to precede the tint below, since flushing
    // resets the tint of the batch's texture.
    flushBatch();
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    if (angle == 0.0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, tex, &src, &dst);
    } else if (angle == 180.0) {
        // A half turn of a blit is both flips.
        SDL_RenderCopyExF(renderer, tex, &src, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip ^ (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)));
    } else {
        SDL_RenderCopyExF(renderer, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
    ++*drawCalls;
    return true;
}

void SdlRenderer::beginFrame(const Size& viewSize, const Color4B& clear) {
    Impl& m = *_impl;
    m.flushBatch();
    // A target left set by the last frame would receive the clear and give its own size as the
    // output's.
    if (m.target) setRenderTarget(nullptr, clear);
    // Reset after the flush, so that shapes left over from before do not count towards this frame.
    _drawCalls = 0;
    m.viewSize = viewSize;
    int w = 0, h = 0;
    getOutputSize(&w, &h);
    m.screenBox = m.box = Letterbox::fit(viewSize, w, h);
    SDL_RenderSetViewport(m.renderer, nullptr);
    // SDL_RenderClear ignores the viewport. With bars the whole output is therefore cleared to
    // black, and the view is then painted by a rectangle that the viewport confines.
    bool bars = m.box.width != w || m.box.height != h;
    if (bars) {
        SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
    } else {
        SDL_SetRenderDrawColor(m.renderer, clear.r, clear.g, clear.b, clear.a);
    }
    SDL_RenderClear(m.renderer);
    m.applyViewport();
    if (bars) {
        // Overwrites as a clear does; blending would mix a clear colour with alpha below 255 into
        // the black.
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m.renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(m.renderer, nullptr);
    }
}

// The order matters: batched shapes go to the target they were meant for, then the screen becomes
// the target again, as presenting requires.
void SdlRenderer::endFrame() {
    flush();
    // The colour is not used, because going back to the screen clears nothing.
    if (_impl->target) setRenderTarget(nullptr, Color4B());
    SDL_RenderPresent(_impl->renderer);
    if (_impl->finishGl) _impl->finishGl();
}

// True only for an offscreen OpenGL renderer whose glFinish was found.
bool SdlRenderer::waitsForEachFrame() const {
    return _impl->finishGl != nullptr;
}

// Corners come as bottom left, bottom right, top left, top right. In software a quad of one colour
// is tried as a blit first; the rest become two triangles in the batch.
void SdlRenderer::drawQuad(Texture* texture, const BlendFunc& blend, const Quad& quad) {
    Impl& m = *_impl;
    SDL_Texture* tex = nullptr;
    SDL_BlendMode mode;
    ColorFix fix;
    if (!m.resolve(texture, blend, &tex, &mode, &fix)) return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = m.box.toFramePixels(quad.corners[i].position);
    const Color4B& c0 = quad.corners[0].color;
    // A blit carries a single tint, so all four corners must agree.
    if (m.software && c0 == quad.corners[1].color && c0 == quad.corners[2].color &&
        c0 == quad.corners[3].color) {
        if (m.tryCopy(tex, mode, fixColor(c0, fix), quad, p)) return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {p[i].x, p[i].y};
        v[i].color = fixColor(quad.corners[i].color, fix);
        v[i].tex_coord = {quad.corners[i].u, quad.corners[i].v};
    }
    // Two triangles sharing the diagonal from bottom right to top left: 0, 1, 2 and 1, 3, 2.
    static const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    m.append(tex, mode, v, 4, kQuadIndices, 6);
}

// Draws an indexed mesh. Empty input is ignored silently, while a malformed mesh is refused whole
// and logged once.
void SdlRenderer::drawTriangles(Texture* texture, const BlendFunc& blend, const Vertex* vertices,
                                int vertexCount, const int* indices, int indexCount) {
    Impl& m = *_impl;
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices) return;
    // Whole triangles only, and no more vertices than one batch can hold, because append() does
    // not split a mesh.
    bool valid = indexCount % 3 == 0 && static_cast<size_t>(vertexCount) <= kMaxBatchVertices;
    // Has to be checked here: after append() moves the indices, one that is out of range could
    // pick a vertex of another shape.
    for (int i = 0; valid && i < indexCount; ++i) valid = indices[i] >= 0 && indices[i] < vertexCount;
    if (!valid) {
        if (!m.warnedIndices)
            logWarn("triangles with %d indices over %d vertices refused", indexCount, vertexCount);
        m.warnedIndices = true;
        return;
    }
    SDL_Texture* tex = nullptr;
    SDL_BlendMode mode;
    ColorFix fix;
    if (!m.resolve(texture, blend, &tex, &mode, &fix)) return;
    std::vector<SDL_Vertex>& v = m.scratch;
    v.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        Vec2 p = m.box.toFramePixels(vertices[i].position);
        v[i].position = {p.x, p.y};
        v[i].color = fixColor(vertices[i].color, fix);
        v[i].tex_coord = {vertices[i].u, vertices[i].v};
    }
    m.append(tex, mode, v.data(), vertexCount, indices, indexCount);
}

void SdlRenderer::flush() {
    _impl->flushBatch();
}

// The new target's contents are undefined until setRenderTarget() clears it. It is returned
// autoreleased, so a caller that keeps it must hold its own reference.
RenderTarget* SdlRenderer::createRenderTarget(int width, int height) {
    Impl& m = *_impl;
    if (width <= 0 || height <= 0 || width > Texture::kMaxSide || height > Texture::kMaxSide) {
        logWarn("no %d x %d render target", width, height);
        return nullptr;
    }
    auto data = std::make_unique<SdlTextureData>();
    data->link = m.link;
    data->width = width;
    data->height = height;
    data->isTarget = true;
    data->raw = SDL_CreateTexture(m.renderer, m.textureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!data->raw) {
        logWarn("render target of %d x %d refused: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(data->raw, SDL_ScaleModeLinear);
    // The texture takes over the data, and with it the SDL texture.
    Texture* texture = Texture::createWithData(width, height, std::move(data), true);
    if (!texture) return nullptr;
    auto* target = new SdlRenderTarget(width, height, texture);
    target->autorelease();
    return target;
}

// Sends later draws to `target`, cleared to `clear`, or back to the screen when it is null. A
// target of another renderer also leads to the screen; one that SDL refuses leaves the earlier
// target in place.
void SdlRenderer::setRenderTarget(RenderTarget* target, const Color4B& clear) {
    Impl& m = *_impl;
    m.flushBatch();
    SdlTextureData* data = nullptr;
    if (target) {
        Texture* tex = target->getTexture();
        data = tex ? dynamic_cast<SdlTextureData*>(tex->getData()) : nullptr;
        if (!data || !data->isTarget || data->link->impl != &m) {
            logWarn("not a render target of this renderer: drawing to the screen");
            target = nullptr;
            data = nullptr;
        }
    }
    // The screen is not cleared on return, so a frame can turn to a target halfway and then go on
    // where it was.
    if (!target) {
        m.target = RefPtr<RenderTarget>();
        m.targetData = nullptr;
        SDL_SetRenderTarget(m.renderer, nullptr);
        m.box = m.screenBox;
        m.applyViewport();
        return;
    }
    if (SDL_SetRenderTarget(m.renderer, data->raw) != 0) {
        logWarn("render target refused: %s", SDL_GetError());
        return;
    }
    m.target = target;
    m.targetData = data;
    // Makes any un-premultiplied copy out of date. Once per switch is enough, because dataOf()
    // refuses to draw the texture while it is the target.
    ++data->generation;
    m.box = Letterbox::identity(target->getWidth(), target->getHeight());
    m.applyViewport();
    // Each selection starts from a cleared picture, so drawing cannot continue on what an earlier
    // round left.
    SDL_SetRenderDrawColor(m.renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m.renderer);
}

// Reads the current target, or the view without its bars, as R, G, B, A rows without padding. For
// the screen, call it before endFrame(), since presenting leaves the back buffer undefined.
// `width` and `height` may be null; a failed read empties `rgba`.
bool SdlRenderer::readPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
    Impl& m = *_impl;
    m.flushBatch();
    int w = m.box.width, h = m.box.height;
    if (w <= 0 || h <= 0 || !rgba) return false;
    rgba->resize(static_cast<size_t>(w) * h * 4);
    // A null rectangle reads the viewport: the frame without the bars, or the whole target.
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba->data(), w * 4) != 0) {
        logWarn("pixels could not be read back: %s", SDL_GetError());
        rgba->clear();
        return false;
    }
    if (width) *width = w;
    if (height) *height = h;
    return true;
}

// The area in the units that draws use: the target's own size while one is set, otherwise the view
// size of the current frame.
Rect SdlRenderer::getViewRect() const {
    const Impl& m = *_impl;
    if (m.target)
        return Rect(0, 0, static_cast<float>(m.target->getWidth()),
                    static_cast<float>(m.target->getHeight()));
    return Rect(Vec2(), m.viewSize);
}

}  // namespace fl

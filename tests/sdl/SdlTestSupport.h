#pragma once
// Shared pieces of the SDL backend tests: no display, no sound device, the
// offscreen backends by name, and pixels read back from what was drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlRenderer.h"

namespace fl {
namespace test {

inline void useDisplaylessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("FL_HEADLESS_RENDERER");
}

inline const char* backendName(SdlRenderer::Offscreen kind) {
    return kind == SdlRenderer::Offscreen::OpenGL ? "OpenGL" : "Software";
}

/// The renderer, current while it lives; the test is skipped when the backend cannot start here.
inline std::unique_ptr<SdlRenderer> makeRenderer(SdlRenderer::Offscreen kind, int w, int h) {
    useDisplaylessDrivers();
    auto r = SdlRenderer::createOffscreen(w, h, kind);
    if (r) Renderer::setCurrent(r.get());
    return r;
}

/// A texture of one colour per pixel from `fn(x, y)` (row 0 at the top).
template <class Fn>
Texture* makeTexture(int w, int h, Fn fn) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = fn(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return Texture::create(w, h, px.data(), true);
}

/// A picture read back from the renderer, addressed in view points (y up) or pixels.
struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    bool read(Renderer& r) { return r.readPixels(&rgba, &width, &height); }
    Color4B pixel(int x, int y) const {  // row 0 at the top
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    /// The pixel under view point (x, y) with one pixel per point.
    Color4B at(float x, float y) const {
        return pixel(static_cast<int>(x), height - 1 - static_cast<int>(y));
    }
};

inline bool near(const Color4B& a, const Color4B& b, int tol, bool withAlpha = false) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol &&
           (!withAlpha || d(a.a, b.a) <= tol);
}

inline std::string str(const Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace test
}  // namespace fl

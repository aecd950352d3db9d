// Sprite throughput at 1280 x 800: N alpha-blended 64 x 64 sprites mixed like
// a level (80 % upright, 10 % turned, 10 % tinted) drawn through the engine
// (Sprite nodes under a scene, through SdlRenderer) and the same picture drawn
// with raw SDL calls on the same SDL renderer, interleaved frame by frame.
//
// Counters: engine_us / raw_us per frame, sprites_per_frame (how many fit in
// 16.7 ms through the engine) and engine_vs_raw (raw time / engine time: 1.0
// means the engine costs nothing on top of SDL). On OpenGL a second raw
// baseline batches every sprite into one SDL_RenderGeometry by hand.
// FL_BENCH_SAVE=DIR writes both pictures of the first frame as PNG to compare.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngCodec.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

using fl::SdlRenderer;
using Clock = std::chrono::steady_clock;

// Frames are addressed as column frame % 4 and row frame / 4, so changing kSide or kFrames also
// means changing the literal 4, 256 and 0.25f below.
constexpr int kWidth = 1280, kHeight = 800, kSide = 64, kFrames = 16;  // 4 x 4 frames in a 256 x 256 atlas
constexpr double kFrameMicros = 1e6 / 60.0;

// Both sides draw from the same list of these, so their pictures can be compared. The position is
// y up, and the raw paths flip it themselves.
struct SpriteSpec {
    float x, y;     // centre, points y up
    float degrees;  // clockwise
    fl::Color3B tint;
    int frame;
};

// A deterministic level-like layout.
std::vector<SpriteSpec> layout(int n) {
    std::vector<SpriteSpec> specs;
    // The seed restarts on each call, so layout(1000) equals the first 1000 entries of
    // layout(4000).
    uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned overflow wraps, which serves as the generator's modulus of 2^32. The low bits
        // of such a generator repeat quickly, so the shift drops eight of them before callers take
        // a remainder.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < n; ++i) {
        SpriteSpec s;
        // Gives 32 to 1247, so an upright sprite spans at most 0 to 1279 and stays inside the
        // picture.
        s.x = static_cast<float>(next() % (kWidth - kSide) + kSide / 2);
        s.y = static_cast<float>(next() % (kHeight - kSide) + kSide / 2);
        // next() is called here only for every tenth sprite, so changing this condition shifts the
        // random values of all sprites after it.
        s.degrees = i % 10 == 3 ? static_cast<float>(next() % 360) : 0.0f;
        s.tint = i % 10 == 7 ? fl::Color3B(255, static_cast<uint8_t>(80 + next() % 120), 90)
                             : fl::Color3B::white();
        s.frame = static_cast<int>(next() % kFrames);
        specs.push_back(s);
    }
    return specs;
}

// Soft-edged discs of different colours, straight alpha.
std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int f = 0; f < kFrames; ++f) {
        int ox = (f % 4) * kSide, oy = (f / 4) * kSide;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
                // Opaque up to radius 29, then a ramp of one pixel down to 0 at radius 30: d =
                // 29.5 gives 0.5. The frame's border is thus fully transparent, and filtering
                // picks up no colour from neighbouring frames.
                float a = std::fmin(1.0f, std::fmax(0.0f, 30.0f - d));
                uint8_t* p = &px[((oy + y) * 256 + ox + x) * 4];
                p[0] = static_cast<uint8_t>(60 + f * 12);
                p[1] = static_cast<uint8_t>(200 - f * 9);
                p[2] = static_cast<uint8_t>(x * 4);
                // The core within radius 20 is opaque and the ring around it has alpha 200, so
                // blending has partly transparent pixels to work on.
                p[3] = static_cast<uint8_t>(a * (d < 20 ? 255.0f : 200.0f));
            }
        }
    }
    return px;
}

struct Bench {
    std::unique_ptr<SdlRenderer> renderer;
    fl::RefPtr<fl::Scene> scene;
    SDL_Texture* raw = nullptr;  // the same atlas, straight alpha, for the raw calls
    std::vector<SpriteSpec> specs;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    bool init(SdlRenderer::Offscreen kind, int n) {
        renderer = SdlRenderer::createOffscreen(kWidth, kHeight, kind);
        if (!renderer) return false;
        fl::Renderer::setCurrent(renderer.get());
        std::vector<uint8_t> straight = atlasPixels();
        std::vector<uint8_t> premultiplied = straight;
        // The engine's copy is premultiplied, while the raw copy stays straight because
        // SDL_BLENDMODE_BLEND multiplies the colour by alpha itself.
        fl::premultiplyPixels(premultiplied.data(), premultiplied.size() / 4);
        fl::Texture* atlas = fl::Texture::create(256, 256, premultiplied.data(), true);
        // The raw side gets the output's own pixel format: SDL's fastest blits need it.
        Uint32 format = renderer->isSoftware() ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
        // Both possible formats take four bytes per pixel, so the converted copy has the same size
        // and pitch.
        std::vector<uint8_t> converted(straight.size());
        SDL_ConvertPixels(256, 256, SDL_PIXELFORMAT_RGBA32, straight.data(), 256 * 4, format,
                          converted.data(), 256 * 4);
        raw = SDL_CreateTexture(renderer->getSdlRenderer(), format, SDL_TEXTUREACCESS_STATIC, 256, 256);
        SDL_UpdateTexture(raw, nullptr, converted.data(), 256 * 4);
        SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
        specs = layout(n);
        scene = fl::Scene::create();
        for (const SpriteSpec& s : specs) {
            // Frame 6 lies in column 2, row 1, which gives the rectangle at (128, 64).
            fl::Rect rect(static_cast<float>((s.frame % 4) * kSide),
                          static_cast<float>((s.frame / 4) * kSide), kSide, kSide);
            fl::Sprite* sprite = fl::Sprite::createWithTexture(atlas, rect);
            sprite->setPosition(s.x, s.y);
            sprite->setRotation(s.degrees);
            sprite->setColor(s.tint);
            scene->addChild(sprite);
        }
        // Drops the references left over from setup now, outside the timed frames. The scene is
        // already held by its RefPtr.
        fl::AutoreleasePool::getInstance().drain();
        return true;
    }

    // The body runs before the members are destroyed, so the scene and the raw texture go while
    // the renderer still exists. Destroying the renderer first would free its SDL textures and
    // leave raw dangling. After a failed init both pointers are null and the texture step is
    // skipped.
    ~Bench() {
        scene = fl::RefPtr<fl::Scene>();
        fl::AutoreleasePool::getInstance().drain();
        if (raw && renderer) SDL_DestroyTexture(raw);
    }

    // Waits until the picture is really drawn (OpenGL queues work).
    void finish() {
        uint32_t px;
        SDL_Rect one{0, 0, 1, 1};
        // Reading a pixel back forces SDL to submit its queued commands and the driver to complete
        // them. The value is discarded, and a single pixel keeps the copy cheap.
        SDL_RenderReadPixels(renderer->getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    }

    void engineFrame(const char* savePath = nullptr) {
        renderer->beginFrame(fl::Size(kWidth, kHeight), fl::Color4B(30, 30, 40, 255));
        scene->visit(*renderer, fl::AffineTransform::identity());
        renderer->flush();
        // Saving has to come before endFrame, as the back buffer's content is not dependable once
        // it has been presented.
        if (savePath) save(savePath);
        finish();
        renderer->endFrame();
    }

    void rawFrame(const char* savePath = nullptr) {
        SDL_Renderer* r = renderer->getSdlRenderer();
        // The engine draws on the same SDL renderer, so the viewport is reset to the whole target
        // first.
        SDL_RenderSetViewport(r, nullptr);
        SDL_SetRenderDrawColor(r, 30, 30, 40, 255);
        SDL_RenderClear(r);
        for (const SpriteSpec& s : specs) {
            SDL_Rect src{(s.frame % 4) * kSide, (s.frame / 4) * kSide, kSide, kSide};
            // SDL wants the top left corner with y down: a centre at y = 100 gives a top edge of
            // 800 - 100 - 32 = 668.
            SDL_FRect dst{s.x - kSide / 2, kHeight - s.y - kSide / 2, kSide, kSide};
            bool tinted = s.tint != fl::Color3B::white();
            if (tinted) SDL_SetTextureColorMod(raw, s.tint.r, s.tint.g, s.tint.b);
            if (s.degrees != 0) {
                // A null centre turns the sprite about the middle of dst, and SDL's positive
                // angles are clockwise like those in SpriteSpec.
                SDL_RenderCopyExF(r, raw, &src, &dst, s.degrees, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(r, raw, &src, &dst);
            }
            // The colour mod belongs to the texture, so without this reset the following sprites
            // would be tinted too.
            if (tinted) SDL_SetTextureColorMod(raw, 255, 255, 255);
        }
        if (savePath) save(savePath);
        finish();
        SDL_RenderPresent(r);
    }

    // Every sprite as two triangles of one SDL_RenderGeometry call.
    void rawGeometryFrame() {
        SDL_Renderer* r = renderer->getSdlRenderer();
        SDL_RenderSetViewport(r, nullptr);
        SDL_SetRenderDrawColor(r, 30, 30, 40, 255);
        SDL_RenderClear(r);
        // clear() keeps the capacity, so later frames fill the same memory without allocating.
        vertices.clear();
        indices.clear();
        for (const SpriteSpec& s : specs) {
            // c and sn already include the half side: upright gives c = 32 and sn = 0, so the
            // corners lie 32 points from the centre.
            float t = s.degrees * 3.14159265f / 180.0f, c = std::cos(t) * kSide / 2,
                  sn = std::sin(t) * kSide / 2;
            float cx = s.x, cy = kHeight - s.y;
            float u0 = static_cast<float>(s.frame % 4) / 4, v0 = static_cast<float>(s.frame / 4) / 4;
            // The tint travels in the vertices, so one call can hold sprites of different colours.
            SDL_Color col{s.tint.r, s.tint.g, s.tint.b, 255};
            int base = static_cast<int>(vertices.size());
            // Screen y down: turning clockwise by t maps (x, y) to (x c - y s, x s + y c).
            const float lx[4] = {-1, 1, -1, 1}, ly[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex v;
                v.position = {cx + lx[k] * c - ly[k] * sn, cy + lx[k] * sn + ly[k] * c};
                v.color = col;
                v.tex_coord = {u0 + (lx[k] > 0 ? 0.25f : 0.0f), v0 + (ly[k] > 0 ? 0.25f : 0.0f)};
                vertices.push_back(v);
            }
            // The corners run top left, top right, bottom left, bottom right; the two triangles
            // share the edge between 1 and 2.
            for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(base + k);
        }
        SDL_RenderGeometry(r, raw, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        finish();
        SDL_RenderPresent(r);
    }

    void save(const char* path) {
        fl::Image image;
        if (!renderer->readPixels(&image.pixels, &image.width, &image.height)) return;
        (void)fl::savePngFile(image, path);
    }
};

double micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void spriteThroughput(benchmark::State& state, SdlRenderer::Offscreen kind) {
    // Must be set before init creates the renderer, because SDL reads it when its video part
    // starts. The 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    int n = static_cast<int>(state.range(0));
    Bench bench;
    if (!bench.init(kind, n)) {
        state.SkipWithError("this backend is not available here");
        return;
    }
    bool gl = !bench.renderer->isSoftware();
    if (const char* dir = std::getenv("FL_BENCH_SAVE")) {
        // The name holds the driver but not the sprite count, so a later run with another count
        // overwrites the pictures.
        std::string base = std::string(dir) + "/" + bench.renderer->getDriverName() + "_";
        bench.engineFrame((base + "engine.png").c_str());
        bench.rawFrame((base + "raw.png").c_str());
    }
    // Warm caches, shaders and the software path's straight copies.
    bench.engineFrame();
    bench.rawFrame();
    double engine = 0, raw = 0, rawGeometry = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bench.engineFrame();
        auto t1 = Clock::now();
        bench.rawFrame();
        auto t2 = Clock::now();
        if (gl) bench.rawGeometryFrame();
        auto t3 = Clock::now();
        drawCalls = bench.renderer->getDrawCalls();
        // Only the engine's share is reported as the iteration time, in seconds. The raw frames
        // run in the same iteration, so slow drift of the machine affects both sides alike, and
        // their times go into separate sums.
        state.SetIterationTime(micros(t0, t1) / 1e6);
        engine += micros(t0, t1);
        raw += micros(t1, t2);
        rawGeometry += micros(t2, t3);
    }
    double iterations = static_cast<double>(state.iterations());
    engine /= iterations;
    raw /= iterations;
    rawGeometry /= iterations;
    state.counters["engine_us"] = engine;
    state.counters["raw_us"] = raw;
    // Scales linearly to a 60 Hz frame: 1000 sprites in 5000 us give about 3333.
    state.counters["sprites_per_frame"] = n * kFrameMicros / engine;
    state.counters["raw_sprites_per_frame"] = n * kFrameMicros / raw;
    // Raw 4000 us against engine 5000 us gives 0.8; above 1 the engine is the faster one.
    state.counters["engine_vs_raw"] = raw / engine;
    state.counters["draw_calls"] = drawCalls;
    if (gl) {
        state.counters["raw_batched_us"] = rawGeometry;
        state.counters["engine_vs_raw_batched"] = rawGeometry / engine;
    }
    state.SetLabel(bench.renderer->getDriverName());
}

void BM_SpritesOpenGL(benchmark::State& state) {
    spriteThroughput(state, SdlRenderer::Offscreen::OpenGL);
}
void BM_SpritesSoftware(benchmark::State& state) {
    spriteThroughput(state, SdlRenderer::Offscreen::Software);
}

// UseManualTime makes the benchmark take the value from SetIterationTime instead of timing the
// whole loop body, which also holds the raw frames.
BENCHMARK(BM_SpritesOpenGL)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesSoftware)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Resident memory and the finished cost of headless frames on the offscreen
// renderer: a frame of a few hundred sprites drawn again and again. Without a
// wait per frame the OpenGL driver queues frames faster than it draws them and
// memory grows with every frame; with it the growth stays near zero and the
// time per frame is the real cost of drawing it.
//   rss_start_mb  resident memory after the first 100 frames
//   rss_growth_mb growth over the frames that follow
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

double residentMb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void drawFrame(fl::SdlRenderer& r, fl::Texture* tex, int frame) {
    r.beginFrame(fl::Size(1280, 800), fl::Color4B(30, 60, 30, 255));
    for (int i = 0; i < 300; ++i) {
        fl::Quad q;
        const float x = static_cast<float>((i * 37 + frame) % 1200), y = static_cast<float>((i * 53) % 740);
        const fl::Vec2 at[4] = {{x, y}, {x + 80, y}, {x, y + 80}, {x + 80, y + 80}};
        const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            q.corners[k].position = at[k];
            q.corners[k].u = us[k];
            q.corners[k].v = vs[k];
            q.corners[k].color = fl::Color4B(255, 255, 255, 255);
        }
        q.axisAligned = true;
        r.drawQuad(tex, fl::BlendFunc::premultiplied(), q);
    }
    r.endFrame();
}

void BM_HeadlessOpenGLFrames(benchmark::State& state) {
    fl::setLogSink([](fl::LogLevel, const std::string&) {});
    auto renderer = fl::SdlRenderer::createOffscreen(1280, 800, fl::SdlRenderer::Offscreen::OpenGL);
    fl::setLogSink({});
    if (!renderer) {
        state.SkipWithError("no offscreen OpenGL here");
        return;
    }
    fl::Renderer::setCurrent(renderer.get());
    std::vector<uint8_t> px(128 * 128 * 4, 200);
    fl::RefPtr<fl::Texture> tex = fl::Texture::create(128, 128, px.data(), true);
    const int frames = static_cast<int>(state.range(0));
    double start = 0, growth = 0, seconds = 0;
    for (auto _ : state) {
        for (int f = 0; f < 100; ++f) drawFrame(*renderer, tex.get(), f);
        start = residentMb();
        auto t = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) drawFrame(*renderer, tex.get(), f);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        growth = residentMb() - start;
    }
    state.counters["frames"] = frames;
    state.counters["rss_start_mb"] = start;
    state.counters["rss_growth_mb"] = growth;
    state.counters["ms_per_frame"] = seconds * 1e3 / frames;
    tex = fl::RefPtr<fl::Texture>();
    fl::AutoreleasePool::getInstance().drain();
    fl::Renderer::setCurrent(nullptr);
}
// 20,000 frames is the long run (--benchmark_filter=HeadlessOpenGLFrames/20000).
BENCHMARK(BM_HeadlessOpenGLFrames)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

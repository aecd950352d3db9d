// Loading a level's atlases, against a bare libdeflate inflate of the same
// bytes in the same run. Each iteration times three passes over the atlases
// of a boss level (the longest list a level loads):
//   inflate  libdeflate alone, one core: the floor for any decoder
//   decode   decodeTexture on one core: inflate plus whatever the form the
//            renderer takes costs on top
//   pool     the texture cache's asynchronous loads on its loader pool, with
//            completions on the main thread as a screen gets them
// and reports decode / inflate and pool / inflate as counters (goals: at most
// 1.5 and below 1). The old path (inflate, then a per-pixel unpack into RGBA)
// is timed too, for comparison.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/ImageLoader.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TextureDecode.h"
#include "scenes/GameScene.h"

namespace {

struct Atlas {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<Atlas> levelAtlases() {
    std::vector<Atlas> out;
    for (const std::string& base : GameScene::getLevelTextures("cl", 12, "vampire")) {
        Atlas a;
        a.name = base + ".pvr.ccz";
        std::ifstream in(std::string(FL_BINARY_DIR) + "/assets/" + a.name, std::ios::binary);
        a.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!a.bytes.empty()) out.push_back(std::move(a));
    }
    return out;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double inflateAll(const std::vector<Atlas>& atlases, libdeflate_decompressor* d, std::vector<uint8_t>* out) {
    auto t = std::chrono::steady_clock::now();
    for (const Atlas& a : atlases) {
        out->resize(be32(a.bytes.data() + 12));
        size_t got = 0;
        libdeflate_zlib_decompress(d, a.bytes.data() + 16, a.bytes.size() - 16, out->data(), out->size(),
                                   &got);
        benchmark::DoNotOptimize(out->data());
    }
    return secondsSince(t);
}

double decodeAll(const std::vector<Atlas>& atlases) {
    auto t = std::chrono::steady_clock::now();
    for (const Atlas& a : atlases) {
        auto decoded = fl::decodeTexture(a.bytes.data(), a.bytes.size(), a.name);
        benchmark::DoNotOptimize(decoded);
    }
    return secondsSince(t);
}

double oldPathAll(const std::vector<Atlas>& atlases) {
    auto t = std::chrono::steady_clock::now();
    for (const Atlas& a : atlases) {
        auto image = fl::decodeImage(a.bytes.data(), a.bytes.size(), a.name);
        benchmark::DoNotOptimize(image);
    }
    return secondsSince(t);
}

// The cache's own asynchronous path, as a screen's loading uses it.
double poolAll(const std::vector<Atlas>& atlases) {
    fl::TextureCache* cache = fl::TextureCache::getInstance();
    cache->setDeterministic(false);
    cache->removeAllTextures();
    auto t = std::chrono::steady_clock::now();
    size_t done = 0;
    for (const Atlas& a : atlases) cache->addImageAsync(a.name, [&done](fl::Texture*) { ++done; });
    while (done < atlases.size()) fl::Director::getInstance()->mainLoop(1.0f / 60);
    double s = secondsSince(t);
    cache->removeAllTextures();
    fl::AutoreleasePool::getInstance().drain();
    return s;
}

void BM_LevelAtlasLoad(benchmark::State& state) {
    fl::setLogSink([](fl::LogLevel, const std::string&) {});
    fl::FileUtils::getInstance()->setAssetRoot(std::string(FL_BINARY_DIR) + "/assets");
    std::vector<Atlas> atlases = levelAtlases();
    if (atlases.size() < 10) {
        state.SkipWithError("the generated atlases are missing: build the assets first");
        fl::setLogSink({});
        return;
    }
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::vector<uint8_t> scratch;
    double inflate = 0, decode = 0, pool = 0, old = 0;
    for (auto _ : state) {
        inflate += inflateAll(atlases, d, &scratch);
        decode += decodeAll(atlases);
        pool += poolAll(atlases);
        old += oldPathAll(atlases);
    }
    libdeflate_free_decompressor(d);
    const double n = static_cast<double>(state.iterations());
    state.counters["atlases"] = static_cast<double>(atlases.size());
    state.counters["inflate_ms"] = inflate / n * 1e3;
    state.counters["decode_ms"] = decode / n * 1e3;
    state.counters["pool_ms"] = pool / n * 1e3;
    state.counters["old_path_ms"] = old / n * 1e3;
    state.counters["decode_x_inflate"] = decode / inflate;
    state.counters["pool_x_inflate"] = pool / inflate;
    state.counters["old_x_inflate"] = old / inflate;
    fl::TextureCache::destroyInstance();
    fl::Director::destroyInstance();
    fl::setLogSink({});
}
BENCHMARK(BM_LevelAtlasLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

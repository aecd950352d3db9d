#pragma once
// Set-up for tests that draw: the engine fixture plus a RecordingRenderer as
// the current renderer, texture and picture helpers, and a reset of the
// drawing caches afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace fl {
namespace test {

class DrawingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::setCurrent(&renderer);
    }
    void TearDown() override {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        EngineTest::TearDown();
        Renderer::setCurrent(nullptr);
    }

    /// A w x h texture of one colour, auto-released.
    static Texture* solidTexture(int w, int h, Color4B fill = Color4B(255, 255, 255, 255), bool premultiplied = true) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {fill.r, fill.g, fill.b, fill.a});
        return Texture::create(w, h, px.data(), premultiplied);
    }

    /// Writes a PNG of `pixels` (straight alpha, row 0 at the top) to `path`.
    static void writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& pixels) {
        Image image;
        image.width = w;
        image.height = h;
        image.pixels = pixels;
        ASSERT_TRUE(savePngFile(image, path)) << path;
    }

    RecordingRenderer renderer{Size(960, 640)};
};

inline void expectVertex(const Vertex& v, float x, float y, float u, float vv, const char* what) {
    EXPECT_NEAR(v.position.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.position.y, y, 1e-3f) << what;
    EXPECT_NEAR(v.u, u, 1e-5f) << what;
    EXPECT_NEAR(v.v, vv, 1e-5f) << what;
}

}  // namespace test
}  // namespace fl

/*
 * Checks what RecordingRenderer keeps of the drawing sent to it. It holds two separate tallies:
 * getCalls() lists each accepted draw with its geometry and target, while getDrawCalls() counts
 * the batches those draws would merge into.
 */
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Texture.h"

namespace fl {
namespace {

class RecordingRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Renderer::setCurrent(&renderer); }
    void TearDown() override {
        // The textures are released while the renderer they were created under is still current.
        AutoreleasePool::getInstance().drain();
        Renderer::setCurrent(nullptr);
    }
    RecordingRenderer renderer;
};

TEST_F(RecordingRendererTest, CountsBatchesOfSameTextureAndBlend) {
    uint8_t px[4] = {1, 2, 3, 4};
    Texture* a = Texture::create(1, 1, px, true);
    Texture* b = Texture::create(1, 1, px, true);
    const BlendFunc pm = BlendFunc::premultiplied(), add = BlendFunc::additive();
    Quad q;
    // A batch runs on while texture and blend both stay the same. Draws are not reordered, so a,
    // b, a makes 3 batches, and a null texture counts as a texture of its own: two untextured
    // quads and one textured make 2.
    struct Case {
        const char* name;
        std::vector<std::pair<Texture*, BlendFunc>> draws;
        bool flushAfterFirst;
        int calls;
    } cases[] = {
        {"one texture", {{a, pm}, {a, pm}, {a, pm}}, false, 1},
        {"alternating textures", {{a, pm}, {b, pm}, {a, pm}}, false, 3},
        {"blend change", {{a, pm}, {a, add}, {a, add}}, false, 2},
        {"untextured run", {{nullptr, pm}, {nullptr, pm}, {a, pm}}, false, 2},
        {"flush splits", {{a, pm}, {a, pm}}, true, 2},
    };
    for (const Case& c : cases) {
        // One renderer serves all cases, so the counts below also rely on beginFrame() starting
        // them afresh.
        renderer.beginFrame(Size(10, 10), Color4B());
        for (size_t i = 0; i < c.draws.size(); ++i) {
            renderer.drawQuad(c.draws[i].first, c.draws[i].second, q);
            if (i == 0 && c.flushAfterFirst) renderer.flush();
        }
        renderer.endFrame();
        EXPECT_EQ(renderer.getDrawCalls(), c.calls) << c.name;
        EXPECT_EQ(renderer.getCalls().size(), c.draws.size()) << c.name;
    }
}

TEST_F(RecordingRendererTest, RecordsGeometryTargetsAndTexturePixels) {
    uint8_t px[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    Texture* t = Texture::create(2, 1, px, false);
    ASSERT_NE(RecordingRenderer::pixelsOf(t), nullptr);
    // The bytes are kept as handed in, even for a texture marked as not premultiplied.
    EXPECT_EQ(*RecordingRenderer::pixelsOf(t), std::vector<uint8_t>(px, px + 8));

    Vertex v[3];
    v[1].position = Vec2(5, 0);
    v[2].position = Vec2(0, 5);
    int idx[3] = {0, 1, 2};
    RenderTarget* target = renderer.createRenderTarget(8, 4);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->getTexture(), nullptr);
    EXPECT_EQ(target->getTexture()->getPixelsWide(), 8);
    renderer.setRenderTarget(target, Color4B());
    renderer.drawTriangles(t, BlendFunc::straight(), v, 3, idx, 3);
    // A null target leads back to the frame itself, and the second draw is recorded with a null
    // target.
    renderer.setRenderTarget(nullptr, Color4B());
    renderer.drawTriangles(t, BlendFunc::straight(), v, 3, idx, 3);
    // Out-of-range indices are refused instead of recorded.
    int bad[3] = {0, 1, 3};
    renderer.drawTriangles(t, BlendFunc::straight(), v, 3, bad, 3);

    ASSERT_EQ(renderer.getCalls().size(), 2u);
    EXPECT_TRUE(renderer.getCalls()[0].triangles);
    EXPECT_EQ(renderer.getCalls()[0].target, target);
    EXPECT_EQ(renderer.getCalls()[1].target, nullptr);
    EXPECT_EQ(renderer.getCalls()[0].vertices[1].position, Vec2(5, 0));
    EXPECT_EQ(renderer.getDrawCalls(), 2);  // the target switch split the batch
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    // There are no rendered pixels to read back, and a target of zero width is refused with null.
    EXPECT_FALSE(renderer.readPixels(&out, &w, &h));
    EXPECT_EQ(renderer.createRenderTarget(0, 4), nullptr);
}

}  // namespace
}  // namespace fl

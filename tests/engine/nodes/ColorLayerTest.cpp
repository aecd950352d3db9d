/*
 * Checks that a solid colour layer becomes a single untextured quad with the right corners and
 * premultiplied vertex colours. Each test builds nodes, visits them with a recording renderer and
 * inspects the calls it captured, so no real drawing is needed.
 */
#include "engine/nodes/ColorLayer.h"

#include <gtest/gtest.h>

#include "../render/RecordingRendererFixture.h"

namespace fl {
namespace {

class ColorLayerTest : public test::DrawingTest {
protected:
    // Returns a reference to the renderer's own list, so results must be read before the next
    // draw.
    const std::vector<RecordingRenderer::Call>& draw(Node* root) {
        renderer.beginFrame(Size(960, 640), Color4B());
        root->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        return renderer.getCalls();
    }
};

TEST_F(ColorLayerTest, DrawsOneUntexturedQuadOverItsBox) {
    struct Case {
        const char* name;
        ColorLayer* layer;
        Vec2 position;
        Rect expected;
        // Channels are scaled by alpha: 200, 100 and 50 at alpha 128 become 200 * 128 / 255 = 100,
        // then 50 and 25.
        Color4B color;
    } cases[] = {
        {"window-sized", ColorLayer::create(Color4B(200, 100, 50, 128)), Vec2(), Rect(0, 0, 960, 640),
         Color4B(100, 50, 25, 128)},
        // Placed by its corner whatever its anchor.
        {"sized and moved", ColorLayer::create(Color4B(0, 0, 0, 255), 100, 50), Vec2(30, 40), Rect(30, 40, 100, 50),
         Color4B(0, 0, 0, 255)},
        {"default", ColorLayer::create(), Vec2(), Rect(0, 0, 960, 640), Color4B(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.layer, nullptr) << c.name;
        c.layer->setPosition(c.position);
        const auto& calls = draw(c.layer);
        // The fully transparent default layer still has to issue its quad.
        ASSERT_EQ(calls.size(), 1u) << c.name;
        const auto& q = calls[0];
        EXPECT_EQ(q.texture, nullptr);
        EXPECT_EQ(q.blend, BlendFunc::premultiplied());
        EXPECT_TRUE(q.axisAligned);
        EXPECT_EQ(q.vertices[0].position, c.expected.origin) << c.name;
        EXPECT_EQ(q.vertices[3].position, Vec2(c.expected.getMaxX(), c.expected.getMaxY())) << c.name;
        EXPECT_EQ(q.vertices[1].position, Vec2(c.expected.getMaxX(), c.expected.getMinY())) << c.name;
        for (const Vertex& v : q.vertices) EXPECT_EQ(v.color, c.color) << c.name;
    }
}

TEST_F(ColorLayerTest, OpacityCascadesAndOffscreenLayersAreCulled) {
    Node* root = Node::create();
    root->setOpacity(102);
    ColorLayer* layer = ColorLayer::create(Color4B(255, 255, 255, 255), 10, 10);
    root->addChild(layer);
    const auto& calls = draw(root);
    ASSERT_EQ(calls.size(), 1u);
    // White at opacity 102 gives alpha 102, and premultiplying brings the colour channels to 102
    // as well.
    EXPECT_EQ(calls[0].vertices[0].color, Color4B(102, 102, 102, 102));
    // The 10-wide layer now spans x from -20 to -10, wholly left of the view.
    layer->setPosition(-20, 0);
    EXPECT_TRUE(draw(root).empty());
}

}  // namespace
}  // namespace fl

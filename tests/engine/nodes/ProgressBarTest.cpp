/*
 * Checks how a ProgressBar turns a percentage into drawn geometry, as a bar and as a radial sweep,
 * and how colour and actions reach it. The fixture wraps a 100 x 40 texture in a sprite and that
 * sprite in the bar. Tests set properties, call draw() to run one frame against a recording
 * renderer, then compare what was recorded with values worked out by hand. Drawing visits the bar
 * directly; the action test puts it in a scene so that stepping time moves the percentage.
 */
#include "engine/nodes/ProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../render/RecordingRendererFixture.h"
#include "../resources/ResourceTestSupport.h"
#include "engine/nodes/Sprite.h"

namespace fl {
namespace {

using test::expectVertex;

class ProgressBarTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        texture = solidTexture(100, 40);
        timer = ProgressBar::create(Sprite::createWithTexture(texture));
        timer->setAnchorPoint(Vec2());
        // The fixture holds its own reference, so the bar outlives removal from a scene; TearDown
        // gives it back before the base class tears down.
        timer->retain();
    }
    void TearDown() override {
        timer->release();
        DrawingTest::TearDown();
    }
    // Renders one frame with the bar as root. The result refers to a list rather than copying it,
    // so finish reading before drawing again.
    const std::vector<RecordingRenderer::Call>& draw() {
        renderer.beginFrame(Size(960, 640), Color4B());
        timer->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        return renderer.getCalls();
    }
    // Sums half the absolute cross product of each index triple, so winding does not matter.
    // Overlapping triangles would count twice.
    static float fanArea(const RecordingRenderer::Call& c) {
        float area = 0;
        for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
            Vec2 a = c.vertices[c.indices[i]].position, b = c.vertices[c.indices[i + 1]].position,
                 d = c.vertices[c.indices[i + 2]].position;
            area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    Texture* texture = nullptr;
    ProgressBar* timer = nullptr;
};

TEST_F(ProgressBarTest, BarShowsItsPercentageFromTheMidpoint) {
    EXPECT_EQ(timer->getContentSize(), Size(100, 40));
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        bool reverse;
        float percent;
        Rect shown;  // in points of the 100 x 40 picture
    } cases[] = {
        {"left to right at 30%", {0, 0}, {1, 0}, false, 30, {0, 0, 30, 40}},
        {"right to left at 30%", {1, 0}, {1, 0}, false, 30, {70, 0, 30, 40}},
        {"reversed left to right", {0, 0}, {1, 0}, true, 30, {70, 0, 30, 40}},
        {"bottom up at 25%", {0, 0}, {0, 1}, false, 25, {0, 0, 100, 10}},
        {"from the centre at 50%", {0.5f, 0.5f}, {1, 1}, false, 50, {25, 10, 50, 20}},
        {"full", {0, 0}, {1, 0}, false, 100, {0, 0, 100, 40}},
        {"clamped above 100", {0, 0}, {1, 0}, false, 150, {0, 0, 100, 40}},
    };
    // Corners come bottom-left, bottom-right, top-left, top-right. From the centre at 50% both
    // axes halve: 50 x 20 around (50, 20), so y runs 10 to 30 and v goes from 0.75 to 0.25.
    for (const Case& c : cases) {
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        const auto& calls = draw();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        const auto& q = calls[0];
        EXPECT_FALSE(q.triangles);
        EXPECT_EQ(q.texture, texture);
        float x0 = c.shown.getMinX(), x1 = c.shown.getMaxX(), y0 = c.shown.getMinY(), y1 = c.shown.getMaxY();
        // Texture v runs down: point y 0 is v 1.
        expectVertex(q.vertices[0], x0, y0, x0 / 100, 1 - y0 / 40, c.name);
        expectVertex(q.vertices[1], x1, y0, x1 / 100, 1 - y0 / 40, c.name);
        expectVertex(q.vertices[2], x0, y1, x0 / 100, 1 - y1 / 40, c.name);
        expectVertex(q.vertices[3], x1, y1, x1 / 100, 1 - y1 / 40, c.name);
    }
    // The last case asked for 150, so the stored value is clamped, not just the drawing.
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_TRUE(draw().empty());
}

TEST_F(ProgressBarTest, RadialSweepsClockwiseFromTwelveOClock) {
    timer->setType(ProgressBar::Type::Radial);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    timer->setPercentage(25);
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    const auto& fan = calls[0];
    EXPECT_TRUE(fan.triangles);
    // The corner needs a vertex of its own: a straight edge from 12 to 3 o'clock would cut it off.
    ASSERT_EQ(fan.vertices.size(), 4u);
    EXPECT_EQ(fan.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    expectVertex(fan.vertices[0], 50, 20, 0.5f, 0.5f, "centre");
    expectVertex(fan.vertices[1], 50, 40, 0.5f, 0, "12 o'clock");
    expectVertex(fan.vertices[2], 100, 40, 1, 0, "top-right corner");
    expectVertex(fan.vertices[3], 100, 20, 1, 0.5f, "3 o'clock");

    timer->setReverseDirection(true);
    const auto& back = draw();
    ASSERT_EQ(back.size(), 1u);
    expectVertex(back[0].vertices[2], 0, 40, 0, 0, "top-left corner");
    expectVertex(back[0].vertices[3], 0, 20, 0, 0.5f, "9 o'clock");

    // Area grows with the sweep; half and whole are exact by symmetry.
    timer->setReverseDirection(false);
    // The angle is taken as if the picture were square: 12.5% is 45 degrees and lands on the
    // top-right corner, a triangle of 50 x 20 / 2 = 500. Measured in points it would meet the top
    // at x 70 and cover only 200.
    struct Area {
        float percent, area;
    } areas[] = {{12.5f, 500}, {50, 2000}, {100, 4000}};
    for (const Area& a : areas) {
        timer->setPercentage(a.percent);
        const auto& c = draw();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_NEAR(fanArea(c[0]), a.area, 0.5f) << a.percent;
    }
}

TEST_F(ProgressBarTest, ColourComesFromTimerAndSprite) {
    timer->getSprite()->setColor(Color3B(255, 0, 128));
    timer->setOpacity(128);
    timer->setPercentage(50);
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].blend, BlendFunc::premultiplied());
    // Sprite colour times the timer's opacity, premultiplied: blue is 128 x 128 / 255, about 64.
    EXPECT_EQ(calls[0].vertices[0].color, Color4B(128, 0, 64, 128));
}

TEST_F(ProgressBarTest, ProgressActionsDriveIt) {
    Scene* scene = runScene();
    scene->addChild(timer);
    timer->runAction(ProgressFromTo::create(0.1f, 0, 60));
    // Six steps span the 0.1 seconds, so three reach half of 60.
    step(3);
    EXPECT_NEAR(timer->getPercentage(), 30, 1e-3);
    step(3);
    EXPECT_NEAR(timer->getPercentage(), 60, 1e-3);
    timer->removeFromParent();
}

TEST_F(ProgressBarTest, NeedsASprite) {
    fltest::LogCapture log;
    EXPECT_EQ(ProgressBar::create(nullptr), nullptr);
    EXPECT_TRUE(log.has("no sprite"));
}

}  // namespace
}  // namespace fl

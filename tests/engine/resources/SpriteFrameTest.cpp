#include "engine/resources/SpriteFrame.h"

#include <gtest/gtest.h>

#include "../render/RecordingRendererFixture.h"
#include "ResourceTestSupport.h"

namespace fl {
namespace {

using SpriteFrameTest = test::DrawingTest;

TEST_F(SpriteFrameTest, RectsMustLieInsideTheTexture) {
    Texture* t = solidTexture(100, 50);
    struct Case {
        Rect rect;
        bool rotated;
        bool ok;
    } cases[] = {
        {Rect(0, 0, 100, 50), false, true},
        {Rect(90, 40, 10, 10), false, true},
        {Rect(91, 0, 10, 10), false, false},
        {Rect(0, 41, 10, 10), false, false},
        {Rect(-1, 0, 10, 10), false, false},
        {Rect(0, 0, 0, 10), false, false},
        // Rotated: 40 wide x 20 high upright covers 20 x 40 pixels of the texture.
        {Rect(80, 10, 40, 20), true, true},
        {Rect(80, 10, 20, 40), true, false},
    };
    for (const Case& c : cases) {
        fltest::LogCapture log;
        SpriteFrame* f = SpriteFrame::create(t, c.rect, c.rotated, Vec2(), c.rect.size);
        EXPECT_EQ(f != nullptr, c.ok) << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width << "x"
                                      << c.rect.size.height << (c.rotated ? " rotated" : "");
        EXPECT_EQ(log.lines.empty(), c.ok);
    }
    fltest::LogCapture log;
    EXPECT_EQ(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), nullptr);
    EXPECT_TRUE(log.has("no texture"));
}

TEST_F(SpriteFrameTest, FrameKeepsItsTextureAliveAndItsGeometry) {
    Texture* t = solidTexture(64, 64);
    RefPtr<SpriteFrame> f = SpriteFrame::create(t, Rect(2, 4, 10, 12), false, Vec2(1, -2), Size(14, 20));
    AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getTexture(), t);
    EXPECT_EQ(t->getReferenceCount(), 1u);  // only the frame holds it now
    EXPECT_EQ(f->getRect(), Rect(2, 4, 10, 12));
    EXPECT_EQ(f->getOffset(), Vec2(1, -2));
    EXPECT_EQ(f->getOriginalSize(), Size(14, 20));
    // An original smaller than the trimmed rect is widened to it.
    RefPtr<SpriteFrame> g = SpriteFrame::create(t, Rect(0, 0, 10, 10), false, Vec2(), Size(5, 5));
    EXPECT_EQ(g->getOriginalSize(), Size(10, 10));
}

// The strip cutting the game does: a 400-wide frame cut into 5 gives 80-wide
// slices starting at x + i x 80, each the full height, in the same texture.
TEST_F(SpriteFrameTest, CuttingAFrameIntoEqualSlices) {
    Texture* atlas = solidTexture(512, 256);
    SpriteFrame* strip = SpriteFrame::create(atlas, Rect(100, 30, 400, 90));
    ASSERT_NE(strip, nullptr);
    const int n = 5;
    float w = strip->getRect().size.width / n;
    for (int i = 0; i < n; ++i) {
        Rect r(strip->getRect().origin.x + i * w, strip->getRect().origin.y, w, strip->getRect().size.height);
        SpriteFrame* slice = SpriteFrame::create(strip->getTexture(), r);
        ASSERT_NE(slice, nullptr) << i;
        EXPECT_EQ(slice->getRect(), Rect(100 + 80.0f * i, 30, 80, 90)) << i;
        EXPECT_EQ(slice->getTexture(), atlas);
        EXPECT_EQ(slice->getOriginalSize(), Size(80, 90));
    }
    // A sixth slice would leave the texture (x 500 + 80 > 512).
    fltest::LogCapture log;
    EXPECT_EQ(SpriteFrame::create(atlas, Rect(500, 30, 80, 90)), nullptr);
}

}  // namespace
}  // namespace fl

/*
 * Checks the quads a Sprite produces: corner positions, texture coordinates, colour, blend and the
 * axis-aligned flag, along with culling, batching and refusal of bad input. Most tests put sprites
 * in the fixture's running scene, call draw() to visit it from the identity transform over a 960 x
 * 640 view, and compare the recorded calls with hand-worked numbers. The trimmed-frame test
 * instead asks the sprite for its local quad, so no scene or frame is involved. Tests that loop
 * over cases in the scene empty it first, so each count belongs to one case.
 */
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

#include <string>

#include "../render/RecordingRendererFixture.h"
#include "../resources/ResourceTestSupport.h"
#include "engine/resources/SpriteFrame.h"

namespace fl {
namespace {

using test::expectVertex;

class SpriteTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        scene = runScene();
    }
    // Draws the scene and returns the recorded calls.
    const std::vector<RecordingRenderer::Call>& draw() {
        renderer.beginFrame(Size(960, 640), Color4B());
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        return renderer.getCalls();
    }
    // Anchors at the bottom-left by default, so the position given is the sprite's lower-left
    // corner and bounds are easy to work out: 20 points wide at x -10 covers -10 to 10.
    Sprite* add(Sprite* s, const Vec2& pos, const Vec2& anchor = Vec2()) {
        s->setAnchorPoint(anchor);
        s->setPosition(pos);
        scene->addChild(s);
        return s;
    }
    Scene* scene = nullptr;
};

TEST_F(SpriteTest, TintedRotatedSpriteWithAnchorUnderAScaledParent) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    parent->setOpacity(128);
    scene->addChild(parent);
    Texture* t = solidTexture(64, 32);
    Sprite* s = Sprite::createWithTexture(t, Rect(0, 0, 40, 20));
    // In points the anchor is (0.25 x 40, 0.5 x 20) = (10, 10). It is the pivot and lands on the
    // position (10, 20), which is where the 30 - x below comes from.
    s->setAnchorPoint(Vec2(0.25f, 0.5f));
    s->setPosition(10, 20);
    s->setRotation(90);
    s->setColor(Color3B(255, 128, 0));
    parent->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(40, 20));

    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    const auto& c = calls[0];
    EXPECT_EQ(c.texture, t);
    EXPECT_EQ(c.blend, BlendFunc::premultiplied());
    EXPECT_FALSE(c.axisAligned);
    // Local (x, y) -> parent (y, 30 - x) -> world (2 x + 100, 2 y + 50).
    expectVertex(c.vertices[0], 100, 110, 0, 0.625f, "bottom-left");
    expectVertex(c.vertices[1], 100, 30, 0.625f, 0.625f, "bottom-right");
    expectVertex(c.vertices[2], 140, 110, 0, 0, "top-left");
    expectVertex(c.vertices[3], 140, 30, 0.625f, 0, "top-right");
    // Colour x cascaded opacity 128, premultiplied.
    for (const Vertex& v : c.vertices) EXPECT_EQ(v.color, Color4B(128, 64, 0, 128));
}

TEST_F(SpriteTest, StraightAlphaTexturesAndCustomBlendsKeepColourUnmultiplied) {
    // The false marks the texture as not premultiplied, which should select the straight blend
    // without any setBlendFunc call.
    Sprite* straight = add(Sprite::createWithTexture(solidTexture(8, 8, Color4B(), false)), Vec2(100, 100));
    Sprite* custom = add(Sprite::createWithTexture(solidTexture(8, 8)), Vec2(200, 100));
    custom->setBlendFunc(BlendFunc::additive());
    custom->setTexture(solidTexture(4, 4));  // a chosen blend stays through a texture change
    for (Sprite* s : {straight, custom}) {
        s->setColor(Color3B(200, 100, 50));
        s->setOpacity(51);
    }
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].blend, BlendFunc::straight());
    EXPECT_EQ(calls[1].blend, BlendFunc::additive());
    // Only alpha carries the opacity here. Premultiplying by 51 / 255 would have given (40, 20,
    // 10, 51) instead.
    for (const auto& c : calls) EXPECT_EQ(c.vertices[0].color, Color4B(200, 100, 50, 51));
}

TEST_F(SpriteTest, TrimmedFramesKeepTheirOffsetAndFlipInsideTheirBox) {
    // A 20 x 10 picture trimmed from a 40 x 30 original, 3 right and 2 down of centre.
    Texture* t = solidTexture(100, 50);
    SpriteFrame* f = SpriteFrame::create(t, Rect(10, 0, 20, 10), false, Vec2(3, -2), Size(40, 30));
    ASSERT_NE(f, nullptr);
    // The region divided by the 100 x 50 texture: u is 10 / 100 to 30 / 100, v is 0 to 10 / 50.
    const float uL = 0.1f, uR = 0.3f, vT = 0, vB = 0.2f;
    struct Case {
        bool flipX, flipY;
        float x0, y0;                            // bottom-left corner
        float u0, v0, u1, v1;                    // uv of bottom-left and top-right
    } cases[] = {
        {false, false, 13, 8, uL, vB, uR, vT},
        {true, false, 7, 8, uR, vB, uL, vT},
        {false, true, 13, 12, uL, vT, uR, vB},
        {true, true, 7, 12, uR, vT, uL, vB},
    };
    // Centred, the picture would start at ((40 - 20) / 2, (30 - 10) / 2) = (10, 10), and the
    // offset moves it to (13, 8). A flip mirrors the offset as well as the picture: x becomes 10 -
    // 3 = 7 and y becomes 10 + 2 = 12. Corners 0 and 3 are diagonal, so they fix the whole upright
    // rectangle.
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithSpriteFrame(f);
        EXPECT_EQ(s->getContentSize(), Size(40, 30));
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setAnchorPoint(Vec2());
        Quad q;
        ASSERT_TRUE(s->getLocalQuad(&q));
        std::string what = std::string("flip ") + (c.flipX ? "x" : "-") + (c.flipY ? "y" : "-");
        expectVertex(q.corners[0], c.x0, c.y0, c.u0, c.v0, what.c_str());
        expectVertex(q.corners[3], c.x0 + 20, c.y0 + 10, c.u1, c.v1, what.c_str());
        EXPECT_TRUE(q.axisAligned);
    }
}

TEST_F(SpriteTest, RotatedAtlasFramesTurnTheirTextureCoordinates) {
    // Upright 30 x 16, stored a quarter turn clockwise: 16 x 30 pixels at (10, 20).
    Texture* t = solidTexture(64, 64);
    // The rect gives its size upright, 30 x 16, although the region in the texture is 16 wide and
    // 30 high. So u spans 10 to 26 and v spans 20 to 50, and moving right along the sprite moves
    // down the texture.
    SpriteFrame* f = SpriteFrame::create(t, Rect(10, 20, 30, 16), true, Vec2(), Size(30, 16));
    ASSERT_NE(f, nullptr);
    Sprite* s = add(Sprite::createWithSpriteFrame(f), Vec2(0, 0));
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    const auto& v = calls[0].vertices;
    expectVertex(v[0], 0, 0, 10 / 64.0f, 20 / 64.0f, "bottom-left: the region's top-left");
    expectVertex(v[1], 30, 0, 10 / 64.0f, 50 / 64.0f, "bottom-right: the region's bottom-left");
    expectVertex(v[2], 0, 16, 26 / 64.0f, 20 / 64.0f, "top-left: the region's top-right");
    expectVertex(v[3], 30, 16, 26 / 64.0f, 50 / 64.0f, "top-right: the region's bottom-right");
    // The sprite itself is not turned; the quarter turn in its texture coordinates is enough to
    // clear the flag.
    EXPECT_FALSE(calls[0].axisAligned);
    EXPECT_TRUE(s->isTextureRectRotated());
}

TEST_F(SpriteTest, AxisAlignedOnlyWithoutRotationOrSkew) {
    struct Case {
        float rotation, sx, sy, parentRotation;
        bool aligned;
    } cases[] = {
        {0, 1, 1, 0, true}, {0, -1, 2, 0, true}, {180, 1, 1, 0, true},
        {30, 1, 1, 0, false}, {90, 1, 1, 0, false}, {0, 1, 1, 45, false},
    };
    // Mirroring and a half turn keep the flag, since x still maps to x. A quarter turn loses it
    // even though the edges stay parallel to the axes. The parent's rotation counts too, so the
    // flag follows the full transform rather than the sprite's own.
    for (const Case& c : cases) {
        scene->removeAllChildren();
        Node* parent = Node::create();
        parent->setPosition(480, 320);
        parent->setRotation(c.parentRotation);
        scene->addChild(parent);
        Sprite* s = Sprite::createWithTexture(solidTexture(10, 10));
        s->setRotation(c.rotation);
        s->setScale(c.sx, c.sy);
        parent->addChild(s);
        const auto& calls = draw();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].axisAligned, c.aligned) << c.rotation << " " << c.sx << " " << c.parentRotation;
    }
}

TEST_F(SpriteTest, SpritesOutsideTheViewAreCulled) {
    Texture* t = solidTexture(20, 20);
    struct Case {
        Vec2 pos;
        bool drawn;
    } cases[] = {
        {{100, 100}, true}, {{-10, 100}, true}, {{950, 630}, true},
        {{-25, 100}, false}, {{960, 100}, false}, {{100, 640}, false}, {{100, -20}, false},
    };
    // Touching the edge is not enough to be drawn: at x 960 the sprite starts where the view ends,
    // and at y -20 it ends at 0. At (950, 630) a 10 x 10 corner still shows.
    for (const Case& c : cases) {
        scene->removeAllChildren();
        add(Sprite::createWithTexture(t), c.pos);
        EXPECT_EQ(draw().size(), c.drawn ? 1u : 0u) << c.pos.x << ", " << c.pos.y;
    }
    // The parent's transform counts: a parent far right moves its sprite out.
    scene->removeAllChildren();
    Node* far = Node::create();
    far->setPosition(2000, 0);
    scene->addChild(far);
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(100, 100);
    far->addChild(s);
    EXPECT_TRUE(draw().empty());
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilGivenAFrame) {
    Sprite* s = add(Sprite::create(), Vec2(100, 100));
    EXPECT_EQ(s->getContentSize(), Size());
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_TRUE(draw().empty());
    Texture* t = solidTexture(16, 8);
    s->setSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 16, 8)));
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    EXPECT_EQ(draw().size(), 1u);

    // Capturing starts only here, so the logged line must come from the null frame.
    fltest::LogCapture log;
    s->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_EQ(s->getTexture(), t);  // kept
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(SpriteTest, ConstructorsRefuseBadInputWithALogLine) {
    fltest::LogCapture log;
    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_TRUE(log.has("no/such/picture.png"));
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // The rect would end at 4 + 8 = 12, outside the 8 x 8 texture.
    EXPECT_EQ(Sprite::createWithTexture(solidTexture(8, 8), Rect(4, 4, 8, 8)), nullptr);
}

TEST_F(SpriteTest, FrameOfATextureRectCanBeRestored) {
    Texture* t = solidTexture(32, 32);
    Sprite* s = Sprite::createWithTexture(t, Rect(8, 8, 16, 16));
    // A sprite made from a texture and a rect still has a frame to hand out. The RefPtr keeps that
    // frame alive while the sprite shows another one.
    RefPtr<SpriteFrame> before = s->getSpriteFrame();
    ASSERT_TRUE(before);
    s->setSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 4, 4)));
    EXPECT_FALSE(s->isFrameDisplayed(before.get()));
    s->setSpriteFrame(before.get());
    EXPECT_EQ(s->getTextureRect(), Rect(8, 8, 16, 16));
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
}

TEST_F(SpriteTest, SameTextureSpritesBatchIntoOneDrawCall) {
    Texture* a = solidTexture(8, 8);
    Texture* b = solidTexture(8, 8);
    for (int i = 0; i < 5; ++i) add(Sprite::createWithTexture(a), Vec2(10.0f * i + 10, 10));
    draw();
    EXPECT_EQ(renderer.getDrawCalls(), 1);
    // Same size and look as the first texture, but a separate object, so it cannot share a batch.
    add(Sprite::createWithTexture(b), Vec2(100, 100));
    add(Sprite::createWithTexture(a), Vec2(200, 100));
    draw();
    // Only neighbours in drawing order merge: five of a, then b, then a again make three batches.
    // The last sprite cannot join the first five without being drawn ahead of b. The count covers
    // the latest frame alone, or the earlier draw would make it four.
    EXPECT_EQ(renderer.getDrawCalls(), 3);
}

}  // namespace
}  // namespace fl

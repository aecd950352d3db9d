/*
 * Draws on offscreen renderers, reads the pixels back and compares them with colours worked out by
 * hand. Tests describe a quad with QuadSpec, turn it into corners with makeQuad, draw it after
 * beginFrame and read a Picture before endFrame. Picture::at is given view points with y up, while
 * Picture::pixel is given pixels counted from the top-left. The suite is run once for the software
 * backend and once for OpenGL, and skips a backend that cannot be created. Draw call counts show
 * what was batched.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AutoreleasePool.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/sdl/SdlTestSupport.h"

namespace fl {
namespace test {
namespace {

using Offscreen = SdlRenderer::Offscreen;

// Local point (x, y) of a quad centred at `c`, turned `degrees` clockwise (y up).
Vec2 place(const Vec2& c, float degrees, float x, float y) {
    // At 90 degrees cos is 0 and sin is 1, so local (0, 1) lands at c + (1, 0): what pointed up
    // now points right.
    float t = degrees * 3.14159265f / 180.0f;
    return {c.x + x * std::cos(t) + y * std::sin(t), c.y - x * std::sin(t) + y * std::cos(t)};
}

// The defaults give an upright, untinted quad, so each test sets only what it is about.
struct QuadSpec {
    Vec2 centre;
    Size size;
    float degrees = 0;
    Color4B color = Color4B(255, 255, 255, 255);
    bool gradient = false;  // corners differ by one step: forces the triangle path where blits exist
    bool flipV = false;
    bool mirrorY = false;  // the transform mirrors: the top corners lie below the bottom ones
};

// Corners run bottom-left, bottom-right, top-left, top-right, the order in which both the
// positions and the texture coordinates are listed.
Quad makeQuad(const QuadSpec& s) {
    Quad q;
    const float hx = s.size.width / 2, hy = s.size.height / 2;
    const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {-hx, hy}, {hx, hy}};
    const float us[4] = {0, 1, 0, 1};
    const float vs[4] = {1, 1, 0, 0};  // v = 0 at the top row
    for (int i = 0; i < 4; ++i) {
        // `mirrorY` moves the corners but leaves each one its own u and v, while `flipV` keeps the
        // corners and swaps v. Either alone turns the picture upside down, and both together
        // cancel out.
        q.corners[i].position = place(s.centre, s.degrees, local[i].x, s.mirrorY ? -local[i].y : local[i].y);
        q.corners[i].u = us[i];
        q.corners[i].v = s.flipV ? 1 - vs[i] : vs[i];
        q.corners[i].color = s.color;
    }
    // One step in blue on one corner makes the colours differ while staying within the tests'
    // tolerances. A blue of 0 goes up to 1, since subtracting would wrap round to 255.
    if (s.gradient) q.corners[3].color.b = static_cast<uint8_t>(s.color.b > 0 ? s.color.b - 1 : 1);
    // An exact comparison works because the angles are written as literals. A quad turned by 90
    // degrees is also marked as not aligned, although its edges are.
    q.axisAligned = s.degrees == 0;
    return q;
}

class SdlRendererTest : public ::testing::TestWithParam<Offscreen> {
protected:
    void start(int w, int h) {
        _r = makeRenderer(GetParam(), w, h);
        // A null renderer means the backend cannot be had on this machine, which counts as a skip
        // and not as a failure.
        if (!_r) GTEST_SKIP() << backendName(GetParam()) << " is not available here";
    }
    // The pool is drained first, so autoreleased objects are let go while the renderer they may
    // have been drawn with still exists. After a skip `_r` is null and the reset does nothing.
    void TearDown() override {
        AutoreleasePool::getInstance().drain();
        _r.reset();
    }
    std::unique_ptr<SdlRenderer> _r;
};

// A skip inside a helper does not leave the test body.
#define START_OR_SKIP(w, h)      \
    do {                         \
        start(w, h);             \
        if (IsSkipped()) return; \
    } while (0)

TEST_P(SdlRendererTest, TintedTurnedQuadLandsWhereItsCornersSay) {
    START_OR_SKIP(100, 100);
    // Top half white, bottom half blue: shows which way up the texture lands.
    RefPtr<Texture> tex = makeTexture(
        8, 8, [](int, int y) { return y < 4 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 255, 255); });
    const Color4B tint(255, 128, 255, 255);
    // Texel times tint: white becomes the tint itself, while (0, 0, 255) stays as it is because
    // the tint's blue is 255.
    const Color4B top(255, 128, 255, 255), bottom(0, 0, 255, 255), background(20, 40, 20, 255);
    struct Case {
        const char* name;
        float degrees;
        bool gradient, flipV, mirrorY;
    } cases[] = {
        {"upright", 0, false, false, false},
        {"upright flipped", 0, false, true, false},
        {"upright mirrored", 0, false, false, true},
        {"30 degrees", 30, false, false, false},
        {"30 degrees, per-corner colour", 30, true, false, false},
        {"30 degrees mirrored", 30, false, false, true},
        {"90 degrees", 90, false, false, false},
        {"200 degrees, flipped", 200, false, true, false},
        {"200 degrees, flipped and mirrored", 200, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadSpec quad;
        quad.centre = Vec2(45, 62);  // off-centre, upper half: a y flip would show
        quad.size = Size(40, 24);
        quad.degrees = c.degrees;
        quad.color = tint;
        quad.gradient = c.gradient;
        quad.flipV = c.flipV;
        quad.mirrorY = c.mirrorY;
        _r->beginFrame(Size(100, 100), background);
        _r->drawQuad(tex.get(), BlendFunc::premultiplied(), makeQuad(quad));
        Picture pic;
        // Read before endFrame, because SDL does not promise that the drawn pixels survive
        // presenting.
        ASSERT_TRUE(pic.read(*_r));
        ASSERT_EQ(pic.width, 100);
        ASSERT_EQ(pic.height, 100);
        _r->endFrame();
        // One flip alone puts the blue half on top; with neither or both the white half stays
        // there. Comparing the two flags with != tells these cases apart.
        const Color4B& up = c.flipV != c.mirrorY ? bottom : top;
        const Color4B& down = c.flipV != c.mirrorY ? top : bottom;
        // The quad is 24 high, so 6 above and 6 below the centre are the middles of its halves,
        // well away from the edge between the two colours.
        Vec2 p = place(quad.centre, c.degrees, 0, 6);
        EXPECT_TRUE(near(pic.at(p.x, p.y), up, 6)) << "upper half " << str(pic.at(p.x, p.y));
        p = place(quad.centre, c.degrees, 0, -6);
        EXPECT_TRUE(near(pic.at(p.x, p.y), down, 6)) << "lower half " << str(pic.at(p.x, p.y));
        // Just inside every corner is the quad, just beyond it along the diagonal is not.
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                // Half the size is 20 by 12, so (17, 9) is 3 inside each edge and (23, 15) is 3
                // beyond. The outer points lie about 27.5 from the centre (45, 62), which keeps
                // them in the 100 x 100 view at any angle.
                Vec2 in = place(quad.centre, c.degrees, sx * 17, sy * 9);
                Vec2 out = place(quad.centre, c.degrees, sx * 23, sy * 15);
                // Only "not the background" is asked here, since which half a corner shows depends
                // on the flips.
                EXPECT_FALSE(near(pic.at(in.x, in.y), background, 8)) << "inside corner " << sx << "," << sy;
                EXPECT_TRUE(near(pic.at(out.x, out.y), background, 2))
                    << "outside corner " << sx << "," << sy;
            }
        }
        // This point is 47 below the centre, while the quad's corners are only about 23.3 away
        // from it. It must hold the exact clear colour.
        EXPECT_TRUE(near(pic.at(45, 15), background, 0));
    }
}

TEST_P(SdlRendererTest, BlendFunctionsCombineWithWhatLiesUnder) {
    START_OR_SKIP(40, 40);
    // Premultiplied adds the source to what remains of the background: red 128, and blue 255 * (1
    // - 128 / 255) = 127. Straight first weights its red by alpha, 255 * 128 / 255 = 128, and so
    // ends at the same colour.
    struct Case {
        const char* name;
        // Additive gives 100 + 100 * 128 / 255, about 150, in red and about 50 in the channels
        // where the background is 0. Brighten adds the background scaled by the source: 100 + 100
        // * 128 / 255, again about 150.
        BlendFunc blend;
        // The source is texel times vertex colour. At half opacity 128 * 128 / 255 is about 64 for
        // both red and alpha, which leaves 255 - 64 = 191 of the blue.
        Color4B background, texel, vertex, expected;
    } cases[] = {
        {"premultiplied half red over blue",
         BlendFunc::premultiplied(),
         {0, 0, 255, 255},
         {128, 0, 0, 128},
         {255, 255, 255, 255},
         {128, 0, 127, 255}},
        {"premultiplied at half opacity",
         BlendFunc::premultiplied(),
         {0, 0, 255, 255},
         {128, 0, 0, 128},
         {128, 128, 128, 128},
         {64, 0, 191, 255}},
        {"straight half red over blue",
         BlendFunc::straight(),
         {0, 0, 255, 255},
         {255, 0, 0, 128},
         {255, 255, 255, 255},
         {128, 0, 127, 255}},
        {"additive adds the alpha-weighted colour",
         BlendFunc::additive(),
         {100, 0, 0, 255},
         {100, 100, 100, 128},
         {255, 255, 255, 255},
         {150, 50, 50, 255}},
        {"brighten scales what is under up",
         BlendFunc::brighten(),
         {100, 100, 100, 255},
         {128, 128, 128, 255},
         {255, 255, 255, 255},
         {150, 150, 150, 255}},
        {"opaque ignores alpha and what is under",
         BlendFunc::opaque(),
         {0, 0, 255, 255},
         {10, 20, 30, 0},
         {255, 255, 255, 255},
         {10, 20, 30, 255}},
    };
    // The result must not depend on how a quad reaches the screen. The upright and the turned quad
    // may be blitted, while differing corner colours force triangles, so each route has to apply
    // the blend function.
    struct Path {
        const char* name;
        float degrees;
        bool gradient;
    } paths[] = {{"upright", 0, false}, {"turned", 45, false}, {"turned, per-corner colour", 45, true}};
    for (const Case& c : cases) {
        // All texels are alike, so filtering and the exact sampling position cannot change the
        // result.
        RefPtr<Texture> tex = makeTexture(4, 4, [&](int, int) { return c.texel; });
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            QuadSpec quad;
            quad.centre = Vec2(20, 20);
            quad.size = Size(20, 20);
            quad.degrees = path.degrees;
            quad.color = c.vertex;
            quad.gradient = path.gradient;
            _r->beginFrame(Size(40, 40), c.background);
            _r->drawQuad(tex.get(), c.blend, makeQuad(quad));
            Picture pic;
            ASSERT_TRUE(pic.read(*_r));
            _r->endFrame();
            EXPECT_TRUE(near(pic.at(20, 20), c.expected, 4))
                << "got " << str(pic.at(20, 20)) << " want " << str(c.expected);
            // Turned by 45 degrees, the 20 x 20 quad reaches about 14.1 from its centre at 20, so
            // it starts near 5.9 and leaves (2, 2) untouched.
            EXPECT_TRUE(near(pic.at(2, 2), c.background, 0)) << "outside the quad " << str(pic.at(2, 2));
        }
    }
}

// Without a texture the vertex colour alone is the source. Red keeps 200 * (1 - 128 / 255), about
// 100, and the green of 100 is added as it stands.
TEST_P(SdlRendererTest, UntexturedQuadsBlendLikeTexturedOnes) {
    START_OR_SKIP(40, 40);
    for (float degrees : {0.0f, 45.0f}) {
        SCOPED_TRACE(degrees);
        QuadSpec quad;
        quad.centre = Vec2(20, 20);
        quad.size = Size(20, 20);
        quad.degrees = degrees;
        quad.color = Color4B(0, 100, 0, 128);  // premultiplied green at half
        _r->beginFrame(Size(40, 40), Color4B(200, 0, 0, 255));
        _r->drawQuad(nullptr, BlendFunc::premultiplied(), makeQuad(quad));
        Picture pic;
        ASSERT_TRUE(pic.read(*_r));
        _r->endFrame();
        EXPECT_TRUE(near(pic.at(20, 20), Color4B(100, 100, 0, 255), 4)) << str(pic.at(20, 20));
    }
}

TEST_P(SdlRendererTest, ConsecutiveGeometryOfOneTextureAndBlendIsOneDrawCall) {
    START_OR_SKIP(64, 64);
    RefPtr<Texture> a = makeTexture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); });
    RefPtr<Texture> b = makeTexture(4, 4, [](int, int) { return Color4B(0, 255, 0, 255); });
    // The six quads stand in one row at x = 8, 18 and so on up to 58, each 6 wide, so none hides
    // another. Being turned and having uneven corner colours, they take the triangle path on the
    // software renderer too, where upright sprites are not batched.
    auto quadAt = [](int i) {
        QuadSpec s;
        s.centre = Vec2(8.0f + 10.0f * static_cast<float>(i % 6), 8.0f + 20.0f * static_cast<float>(i / 6));
        s.size = Size(6, 6);
        s.degrees = 10;
        s.gradient = true;
        return makeQuad(s);
    };

    _r->beginFrame(Size(64, 64), Color4B(0, 0, 0, 255));
    _r->flush();
    EXPECT_EQ(_r->getDrawCalls(), 0) << "nothing queued, nothing drawn";

    for (int i = 0; i < 6; ++i) _r->drawQuad(a.get(), BlendFunc::premultiplied(), quadAt(i));
    // The vertices keep their default colour, so the plain red expected at (45, 52) also relies on
    // that default not tinting the texture.
    const Vertex tri[3] = {{{40, 50}, 0, 0, {}}, {{50, 50}, 1, 0, {}}, {{45, 58}, 0, 1, {}}};
    const int idx[3] = {0, 1, 2};
    _r->drawTriangles(a.get(), BlendFunc::premultiplied(), tri, 3, idx, 3);
    _r->flush();
    EXPECT_EQ(_r->getDrawCalls(), 1) << "six quads and a triangle of one texture";
    Picture pic;
    ASSERT_TRUE(pic.read(*_r));
    for (int i = 0; i < 6; ++i) {
        // Corners 0 and 3 are opposite each other, so their midpoint is the quad's centre at any
        // angle.
        Vec2 c = quadAt(i).corners[0].position * 0.5f + quadAt(i).corners[3].position * 0.5f;
        EXPECT_TRUE(near(pic.at(c.x, c.y), Color4B(255, 0, 0, 255), 3)) << "quad " << i << " missing";
    }
    EXPECT_TRUE(near(pic.at(45, 52), Color4B(255, 0, 0, 255), 3)) << "triangle missing";
    // The queue was already emptied, so this must neither draw the shapes again nor add to the
    // count.
    _r->flush();
    EXPECT_EQ(_r->getDrawCalls(), 1) << "a second flush draws nothing";
    _r->endFrame();

    _r->beginFrame(Size(64, 64), Color4B(0, 0, 0, 255));
    for (int i = 0; i < 6; ++i)
        _r->drawQuad(i % 2 ? b.get() : a.get(), BlendFunc::premultiplied(), quadAt(i));
    // No explicit flush here: endFrame sends what is still queued. The count starts again at each
    // beginFrame and can be read after endFrame, so the 1 from the frame before is not included.
    _r->endFrame();
    EXPECT_EQ(_r->getDrawCalls(), 6) << "alternating textures";

    _r->beginFrame(Size(64, 64), Color4B(0, 0, 0, 255));
    // The first quad is premultiplied and the other two additive, so only one change falls between
    // them and the texture stays the same throughout.
    _r->drawQuad(a.get(), BlendFunc::premultiplied(), quadAt(0));
    _r->drawQuad(a.get(), BlendFunc::additive(), quadAt(1));
    _r->drawQuad(a.get(), BlendFunc::additive(), quadAt(2));
    _r->endFrame();
    EXPECT_EQ(_r->getDrawCalls(), 2) << "a change of blend starts a new call";

    _r->beginFrame(Size(64, 64), Color4B(0, 0, 0, 255));
    // Three calls that must be refused: index 7 with only 3 vertices, then 2 indices, which make
    // no triangle, then none. They share a frame, so a single accepted one would spoil the count
    // of 0.
    const int bad[3] = {0, 1, 7};
    _r->drawTriangles(a.get(), BlendFunc::premultiplied(), tri, 3, bad, 3);
    _r->drawTriangles(a.get(), BlendFunc::premultiplied(), tri, 3, idx, 2);
    _r->drawTriangles(a.get(), BlendFunc::premultiplied(), tri, 3, idx, 0);
    _r->endFrame();
    EXPECT_EQ(_r->getDrawCalls(), 0) << "indices out of range or not whole triangles are refused";
}

TEST_P(SdlRendererTest, UprightSpritesOfOneTextureBatchOnOpenGL) {
    START_OR_SKIP(64, 64);
    if (_r->isSoftware()) GTEST_SKIP() << "the software renderer blits upright sprites one by one";
    RefPtr<Texture> a = makeTexture(4, 4, [](int, int) { return Color4B(255, 0, 0, 255); });
    _r->beginFrame(Size(64, 64), Color4B(0, 0, 0, 255));
    for (int i = 0; i < 10; ++i) {
        QuadSpec s;
        // Centres run from 5 to 59 in steps of 6 and each sprite is 4 wide, so all ten lie in the
        // view without touching.
        s.centre = Vec2(5.0f + 6.0f * static_cast<float>(i), 32);
        s.size = Size(4, 4);
        _r->drawQuad(a.get(), BlendFunc::premultiplied(), makeQuad(s));
    }
    _r->endFrame();
    EXPECT_EQ(_r->getDrawCalls(), 1);
}

TEST_P(SdlRendererTest, SixteenBitTexturesDrawTheColoursTheyHold) {
    START_OR_SKIP(40, 40);
    // Left column opaque red and green, right column blue and white, in each 16-bit layout.
    struct Case {
        TexelFormat format;
        uint16_t words[4];  // top-left, top-right, bottom-left, bottom-right
    } cases[] = {
        {TexelFormat::Rgba4444, {0xF00F, 0x00FF, 0x0F0F, 0xFFFF}},
        {TexelFormat::Rgba5551, {0xF801, 0x003F, 0x07C1, 0xFFFF}},
        {TexelFormat::Rgb565, {0xF800, 0x001F, 0x07E0, 0xFFFF}},
    };
    const Color4B expected[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        uint8_t texels[8];
        for (int i = 0; i < 4; ++i) {
            // Each word is stored low byte first whatever the machine's own byte order, so 0xF00F
            // becomes the bytes 0x0F, 0xF0.
            texels[2 * i] = static_cast<uint8_t>(c.words[i] & 0xFF);
            texels[2 * i + 1] = static_cast<uint8_t>(c.words[i] >> 8);
        }
        RefPtr<Texture> tex = Texture::create(2, 2, c.format, texels, true);
        ASSERT_TRUE(tex);
        _r->beginFrame(Size(40, 40), Color4B(0, 0, 0, 255));
        QuadSpec quad;
        quad.centre = Vec2(20, 20);
        // The quad fills the view, so each texel covers 20 x 20 points with its centre at 10 or
        // 30. The spots at 5 and 35 lie on the outer side of those centres, where filtering has no
        // neighbouring texel to mix in.
        quad.size = Size(40, 40);
        _r->drawQuad(tex.get(), BlendFunc::premultiplied(), makeQuad(quad));
        Picture pic;
        ASSERT_TRUE(pic.read(*_r));
        _r->endFrame();
        const Vec2 spots[4] = {{5, 35}, {35, 35}, {5, 5}, {35, 5}};  // view points, y up
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(near(pic.at(spots[i].x, spots[i].y), expected[i], 4))
                << i << " " << str(pic.at(spots[i].x, spots[i].y));
        }
    }
}

TEST_P(SdlRendererTest, OffscreenOpenGLWaitsForEveryFrameItPresents) {
    START_OR_SKIP(32, 32);
    // The software renderer draws as it is told; OpenGL must be bounded by a finish.
    EXPECT_EQ(_r->waitsForEachFrame(), !_r->isSoftware()) << _r->getDriverName();
}

TEST_P(SdlRendererTest, RenderTargetTakesPointsAsPixelsAndDrawsBackPremultiplied) {
    START_OR_SKIP(64, 64);
    RefPtr<RenderTarget> target = _r->createRenderTarget(32, 16);
    ASSERT_TRUE(target);
    _r->beginFrame(Size(64, 64), Color4B(0, 0, 200, 255));
    _r->setRenderTarget(target.get(), Color4B(0, 0, 0, 0));
    // Inside a target one point is one pixel, so the view becomes 32 x 16 whatever size beginFrame
    // was given.
    EXPECT_EQ(_r->getViewRect(), Rect(0, 0, 32, 16));
    // The top-left 8 x 8 opaque white, the right half premultiplied red at half.
    QuadSpec white;
    // With y up and a height of 16, centre (4, 12) covers y from 8 to 16, which is pixel rows 0 to
    // 7. Pixel (2, 2) is therefore inside the white square and (2, 13) below it.
    white.centre = Vec2(4, 12);
    white.size = Size(8, 8);
    _r->drawQuad(nullptr, BlendFunc::premultiplied(), makeQuad(white));
    QuadSpec red;
    red.centre = Vec2(24, 8);
    red.size = Size(16, 16);
    red.color = Color4B(64, 0, 0, 128);
    _r->drawQuad(nullptr, BlendFunc::premultiplied(), makeQuad(red));
    // Straight alpha accumulates coverage too: the target holds premultiplied pixels.
    QuadSpec straight;
    // Covers x from 8 to 16, between the white square and the red half. Red becomes 255 * 128 /
    // 255 = 128 and the alpha must be 128 as well, not 128 * 128 / 255 = 64, or the picture would
    // come out too faint when drawn back.
    straight.centre = Vec2(12, 8);
    straight.size = Size(8, 16);
    straight.color = Color4B(255, 0, 0, 128);
    _r->drawQuad(nullptr, BlendFunc::straight(), makeQuad(straight));
    // With a target set, reading returns the target's pixels, as the 32 x 16 size confirms.
    Picture inside;
    ASSERT_TRUE(inside.read(*_r));
    ASSERT_EQ(inside.width, 32);
    ASSERT_EQ(inside.height, 16);
    EXPECT_TRUE(near(inside.pixel(2, 2), Color4B(255, 255, 255, 255), 1, true)) << str(inside.pixel(2, 2));
    EXPECT_TRUE(near(inside.pixel(2, 13), Color4B(0, 0, 0, 0), 1, true)) << "bottom-left stays clear";
    EXPECT_TRUE(near(inside.pixel(24, 8), Color4B(64, 0, 0, 128), 2, true)) << str(inside.pixel(24, 8));
    EXPECT_TRUE(near(inside.pixel(12, 8), Color4B(128, 0, 0, 128), 2, true)) << str(inside.pixel(12, 8));

    // Going back to the screen restores the 64 x 64 view and keeps what beginFrame cleared there:
    // the blue is still expected behind the target's picture.
    _r->setRenderTarget(nullptr, Color4B());
    EXPECT_EQ(_r->getViewRect(), Rect(0, 0, 64, 64));
    // The target's picture on the screen at (16..48, 24..40).
    Quad q;
    // The target is drawn at its own size, one pixel to a point, so screen (18, 38) shows target
    // pixel (2, 2). At (40, 32) the red half covers the blue: 200 * (1 - 128 / 255) is about 100,
    // and its red of 64 is added unchanged.
    const Vec2 corners[4] = {{16, 24}, {48, 24}, {16, 40}, {48, 40}};
    const float us[4] = {0, 1, 0, 1}, vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        q.corners[i].position = corners[i];
        q.corners[i].u = us[i];
        q.corners[i].v = vs[i];
    }
    q.axisAligned = true;
    _r->drawQuad(target->getTexture(), BlendFunc::premultiplied(), q);
    Picture screen;
    ASSERT_TRUE(screen.read(*_r));
    _r->endFrame();
    EXPECT_TRUE(near(screen.at(18, 38), Color4B(255, 255, 255, 255), 2)) << str(screen.at(18, 38));
    EXPECT_TRUE(near(screen.at(18, 26), Color4B(0, 0, 200, 255), 2)) << "clear parts show what is under";
    EXPECT_TRUE(near(screen.at(40, 32), Color4B(64, 0, 100, 255), 3)) << str(screen.at(40, 32));
}

// The scale is the smaller of 300 / 200 and 300 / 100, which is 1.5. The frame is then 300 x 150
// pixels, and the 150 rows left over make two bars of 75.
TEST_P(SdlRendererTest, ViewIsScaledAndLetterboxedOntoTheOutput) {
    START_OR_SKIP(300, 300);
    // 200 x 100 points on 300 x 300 pixels: 1.5 pixels a point, bars above and below.
    _r->beginFrame(Size(200, 100), Color4B(0, 0, 255, 255));
    EXPECT_EQ(_r->getViewRect(), Rect(0, 0, 200, 100));
    QuadSpec corner;
    corner.centre = Vec2(10, 90);  // the view's top-left corner
    corner.size = Size(20, 20);
    _r->drawQuad(nullptr, BlendFunc::opaque(), makeQuad(corner));
    Picture frame;
    ASSERT_TRUE(frame.read(*_r));
    // Picture::read returns just the 300 x 150 frame, so the bars have to be read from SDL
    // directly. This comes after the last draw, because it changes the viewport without
    // SdlRenderer being told.
    std::vector<uint8_t> whole(300 * 300 * 4);
    SDL_RenderSetViewport(_r->getSdlRenderer(), nullptr);  // the whole output, bars included
    ASSERT_EQ(
        SDL_RenderReadPixels(_r->getSdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, whole.data(), 300 * 4),
        0);
    _r->endFrame();
    ASSERT_EQ(frame.width, 300);
    ASSERT_EQ(frame.height, 150);
    EXPECT_TRUE(near(frame.pixel(15, 15), Color4B(255, 255, 255, 255), 0)) << "the corner quad, scaled";
    EXPECT_TRUE(near(frame.pixel(35, 15), Color4B(0, 0, 255, 255), 0)) << "past 20 points = 30 pixels";
    EXPECT_TRUE(near(frame.pixel(150, 140), Color4B(0, 0, 255, 255), 0));
    Picture out{whole, 300, 300};
    EXPECT_TRUE(near(out.pixel(150, 10), Color4B(0, 0, 0, 255), 0))
        << "bar above " << str(out.pixel(150, 10));
    EXPECT_TRUE(near(out.pixel(150, 290), Color4B(0, 0, 0, 255), 0)) << "bar below";
    EXPECT_TRUE(near(out.pixel(15, 75 + 15), Color4B(255, 255, 255, 255), 0))
        << "frame starts 75 pixels down";
}

TEST_P(SdlRendererTest, TexturesOutlivingTheirRendererAreHarmless) {
    START_OR_SKIP(16, 16);
    RefPtr<Texture> kept = makeTexture(2, 2, [](int, int) { return Color4B(255, 0, 0, 255); });
    RefPtr<RenderTarget> target = _r->createRenderTarget(8, 8);
    // The texture and the target are still referenced here, so they outlive the renderer that was
    // current when they were made.
    _r.reset();
    ASSERT_FALSE(Renderer::getCurrent()) << "a destroyed renderer is no longer current";
    // A second renderer refuses the first one's texture instead of handing SDL a dead pointer.
    _r = makeRenderer(Offscreen::Software, 16, 16);
    // The second renderer is a software one in both runs, so under OpenGL the leftovers also come
    // from a different backend.
    ASSERT_TRUE(_r);
    _r->beginFrame(Size(16, 16), Color4B(0, 0, 0, 255));
    QuadSpec s;
    s.centre = Vec2(8, 8);
    s.size = Size(8, 8);
    _r->drawQuad(kept.get(), BlendFunc::premultiplied(), makeQuad(s));
    _r->setRenderTarget(target.get(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(_r->getViewRect(), Rect(0, 0, 16, 16)) << "a foreign target is not entered";
    Picture pic;
    ASSERT_TRUE(pic.read(*_r));
    _r->endFrame();
    // Both the drawing with the old texture and the switch to the old target are refused, so
    // nothing was queued and the pixel below keeps the clear colour.
    EXPECT_EQ(_r->getDrawCalls(), 0);
    EXPECT_TRUE(near(pic.at(8, 8), Color4B(0, 0, 0, 255), 0));
    // Released by hand while the second renderer is alive, which makes freeing objects of a
    // destroyed renderer part of the test.
    kept = RefPtr<Texture>();
    target = RefPtr<RenderTarget>();
}

TEST_P(SdlRendererTest, TintedSpritesInARenderTextureReadBackAsSeen) {
    START_OR_SKIP(64, 64);
    // Premultiplied texels as the image loader hands them over: white opaque left, half-covered grey right.
    RefPtr<Texture> tex = makeTexture(
        8, 4, [](int x, int) { return x < 4 ? Color4B(255, 255, 255, 255) : Color4B(64, 64, 64, 128); });
    RefPtr<Sprite> sprite = Sprite::createWithTexture(tex.get());
    sprite->setScale(4);       // 32 x 16 points
    sprite->setRotation(180);  // upside down and mirrored: the opaque half ends up on the right
    sprite->setPosition(16, 8);
    // The tint multiplies premultiplied texels without touching alpha: opaque white becomes (255,
    // 0, 128, 255), and (64, 64, 64, 128) becomes (64, 0, 32, 128).
    sprite->setColor(Color3B(255, 0, 128));
    RefPtr<RenderTexture> picture = RenderTexture::create(32, 16);
    ASSERT_TRUE(picture);
    // No beginFrame comes before this, so drawing into a render texture and reading it back must
    // work outside a frame.
    picture->drawNode(sprite.get(), Color4B(0, 0, 0, 0));
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(picture->getPixels(&px, &w, &h));
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 16);
    Picture pic{px, w, h};
    // Pixel 28 is in the right half, where the half turn has put the opaque texels. Pixel 4 lies
    // in the half-covered part, and must read back still premultiplied.
    EXPECT_TRUE(near(pic.pixel(28, 8), Color4B(255, 0, 128, 255), 3, true)) << str(pic.pixel(28, 8));
    EXPECT_TRUE(near(pic.pixel(4, 8), Color4B(64, 0, 32, 128), 3, true)) << str(pic.pixel(4, 8));
}

// The generator names each run after its backend. GoogleTest accepts only letters, digits and
// underscores there, so backendName must keep to those and give a different name for each value.
INSTANTIATE_TEST_SUITE_P(Backends, SdlRendererTest, ::testing::Values(Offscreen::Software, Offscreen::OpenGL),
                         [](const ::testing::TestParamInfo<Offscreen>& info) {
                             return backendName(info.param);
                         });

}  // namespace
}  // namespace test
}  // namespace fl

/*
 * Lays out text with a small bitmap font written to a scratch directory, then compares the
 * recorded glyph quads with positions worked out by hand from the font's metrics. The fixture
 * writes the font file and two blank page images, so texture coordinates, not pixels, identify a
 * glyph. Layout runs when a label is created and again on setString(), while page batching and
 * culling show up in the draw calls. Later tests cover wrapping, the font cache, and missing
 * glyphs, fonts or page images.
 */
#include "engine/nodes/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../render/RecordingRendererFixture.h"
#include "../resources/ResourceTestSupport.h"
#include "engine/resources/BitmapFontCache.h"

namespace fl {
namespace {

using test::expectVertex;

// Page 0 holds A, V and the space; page 1 the CJK glyph. Both pages are 128 x 64.
const char* kFont =
    "info face=\"T\" size=20\n"
    "common lineHeight=30 base=24 scaleW=128 scaleH=64 pages=2\n"
    "page id=0 file=\"t_0.png\"\n"
    "page id=1 file=\"t_1.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=4 xadvance=12 page=0\n"
    "char id=86 x=16 y=0 width=12 height=20 xoffset=0 yoffset=4 xadvance=13 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0\n"
    "char id=20013 x=32 y=8 width=24 height=24 xoffset=-1 yoffset=2 xadvance=26 page=1\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-3\n";

class LabelTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        FileUtils::getInstance()->setAssetRoot(dir.path);
        std::filesystem::create_directories(dir.file("fonts"));
        dir.write("fonts/t.fnt", kFont);
        writePng(dir.file("fonts/t_0.png"), 128, 64, std::vector<uint8_t>(128 * 64 * 4, 255));
        writePng(dir.file("fonts/t_1.png"), 128, 64, std::vector<uint8_t>(128 * 64 * 4, 255));
        scene = runScene();
    }
    void TearDown() override {
        // Drops the cached fonts so the next test parses its own file; they share the path
        // "fonts/t.fnt", and a cached font is not read again.
        BitmapFontCache::destroyInstance();
        DrawingTest::TearDown();
    }

    // Puts the label's bottom-left corner at the scene origin, so expected glyph positions can be
    // written as plain layout coordinates. A maxWidth of 0 means no wrapping.
    Label* add(const std::string& text, TextAlignment alignment = TextAlignment::Left, float maxWidth = 0) {
        Label* label = Label::createWithBMFont("fonts/t.fnt", text, alignment, maxWidth);
        EXPECT_NE(label, nullptr);
        if (!label) return nullptr;
        label->setAnchorPoint(Vec2());
        scene->addChild(label);
        return label;
    }
    const std::vector<RecordingRenderer::Call>& draw() {
        renderer.beginFrame(Size(960, 640), Color4B());
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        return renderer.getCalls();
    }
    static Texture* page(int id) {
        // Page textures are keyed by the font's directory plus the file name in its page line. The
        // result is null if the page was never loaded.
        return TextureCache::getInstance()->getTextureForKey("fonts/t_" + std::to_string(id) + ".png");
    }
    // Checks a glyph quad by its bottom-left and top-right corners (points and uv).
    static void expectGlyph(const RecordingRenderer::Call& c, float x0, float y0, float x1, float y1,
                            float u0, float v0, float u1, float v1, const char* what) {
        ASSERT_EQ(c.vertices.size(), 4u) << what;
        // Vertices run bottom-left, bottom-right, top-left, top-right. Positions grow upward but v
        // grows downward from the image's top row, so the lower corners take v1.
        expectVertex(c.vertices[0], x0, y0, u0, v1, what);
        expectVertex(c.vertices[1], x1, y0, u1, v1, what);
        expectVertex(c.vertices[2], x0, y1, u0, v0, what);
        expectVertex(c.vertices[3], x1, y1, u1, v0, what);
    }

    fltest::ScratchDir dir;
    Scene* scene = nullptr;
};

TEST_F(LabelTest, GlyphsSitByTheFontMetricsWithKerningAndTheNodesColour) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    scene->addChild(parent);
    Label* label = Label::createWithBMFont("fonts/t.fnt", "AV");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setAnchorPoint(Vec2());
    label->setPosition(100, 200);
    label->setColor(Color3B(255, 128, 0));
    parent->addChild(label);
    // A: pen 0 -> 12; V: kerned back 3 to 9, reaching 9 + 12 = 21, pen 22.
    EXPECT_EQ(label->getContentSize(), Size(22, 30));
    EXPECT_EQ(label->getLineCount(), 1);

    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_NE(page(0), nullptr);
    // Line top 230; the glyphs' tops are 4 below it.
    expectGlyph(calls[0], 101, 206, 111, 226, 0, 0, 10 / 128.f, 20 / 64.f, "A");
    // V starts at 100 + 12 - 3 = 109 and is 12 wide, so it ends at 121. Its left edge in the page
    // is 16 / 128.
    expectGlyph(calls[1], 109, 206, 121, 226, 16 / 128.f, 0, 28 / 128.f, 20 / 64.f, "V after kerning");
    for (const auto& c : calls) {
        EXPECT_EQ(c.texture, page(0));
        EXPECT_EQ(c.blend, BlendFunc::premultiplied());
        EXPECT_TRUE(c.axisAligned);
        // The parent's opacity 128 scales the label's colour: 255 becomes 128, and 128 becomes 128
        // * 128 / 255 = 64.
        for (const Vertex& v : c.vertices) EXPECT_EQ(v.color, Color4B(128, 64, 0, 128));
    }
    // Both glyphs share a page and a blend mode, so they merge into one draw call.
    EXPECT_EQ(renderer.getDrawCalls(), 1);
}

TEST_F(LabelTest, LinesStackByLineHeightAndAlignInsideTheWidestLine) {
    struct Case {
        TextAlignment alignment;
        // Centred, the second line starts at (22 - 12) / 2 = 5; right-aligned, at 22 - 12 = 10.
        float secondLineX;  // the box is 22 wide, the line "A" 12
    } cases[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, 5}, {TextAlignment::Right, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        // Otherwise the previous case's label would be drawn too and upset the call count.
        scene->removeAllChildren();
        Label* label = add("AV\nA", c.alignment);
        EXPECT_EQ(label->getContentSize(), Size(22, 60));
        EXPECT_EQ(label->getLineCount(), 2);
        const auto& calls = draw();
        ASSERT_EQ(calls.size(), 3u);
        expectGlyph(calls[0], 1, 36, 11, 56, 0, 0, 10 / 128.f, 20 / 64.f, "first line A");
        // The second line's top is at 30, so its A spans 30 - 4 = 26 down to 6. It is call 2
        // because "AV" supplies the first two quads.
        expectGlyph(calls[2], c.secondLineX + 1, 6, c.secondLineX + 11, 26, 0, 0, 10 / 128.f, 20 / 64.f,
                    "second line A");
    }
}

TEST_F(LabelTest, CjkGlyphsComeFromTheirOwnPageAndEachPageIsOneBatch) {
    // The literal is split because A is a hex digit, and "\xADA" would be read as one escape. The
    // width is 12 + 26 + 12 = 50.
    Label* label =
        add("A\xE4\xB8\xAD"
            "A");  // A, U+4E2D, A
    EXPECT_EQ(label->getContentSize(), Size(50, 30));
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 3u);
    // Page 0's glyphs first, then page 1's: two draw calls, not three.
    EXPECT_EQ(calls[0].texture, page(0));
    EXPECT_EQ(calls[1].texture, page(0));
    EXPECT_EQ(calls[2].texture, page(1));
    ASSERT_NE(page(1), nullptr);
    EXPECT_NE(page(0), page(1));
    EXPECT_EQ(renderer.getDrawCalls(), 2);
    // The pen stands at 12 + 26 = 38 and the x offset adds 1, giving 39. The glyph is second in
    // drawing order although it is third in the text.
    expectGlyph(calls[1], 39, 6, 49, 26, 0, 0, 10 / 128.f, 20 / 64.f, "A after the CJK glyph");
    // The negative offset pulls the glyph left of its pen, 12 - 1 = 11. Its top is 30 - 2 = 28 and
    // its bottom 24 lower.
    expectGlyph(calls[2], 11, 4, 35, 28, 32 / 128.f, 8 / 64.f, 56 / 128.f, 32 / 64.f, "U+4E2D");
}

TEST_F(LabelTest, SetStringLaysOutAgain) {
    Label* label = add("AVA");
    ASSERT_EQ(draw().size(), 3u);
    label->setString("V");
    EXPECT_EQ(label->getString(), "V");
    // The width is V's advance of 13, not its 12-wide picture.
    EXPECT_EQ(label->getContentSize(), Size(13, 30));
    renderer.clear();
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    expectGlyph(calls[0], 0, 6, 12, 26, 16 / 128.f, 0, 28 / 128.f, 20 / 64.f, "V alone");

    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    // Empty text has no lines at all, so its height is 0 and not one line height.
    EXPECT_EQ(label->getLineCount(), 0);
    renderer.clear();
    EXPECT_TRUE(draw().empty());
}

TEST_F(LabelTest, MissingGlyphsAreSkippedAndLoggedOncePerFont) {
    fltest::LogCapture log;
    Label* label = add("AxA");
    EXPECT_EQ(label->getContentSize(), Size(24, 30));  // as if the x were not there
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 2u);
    // The second A's pen is at 12, as if it followed the first directly, and the x offset makes
    // 13.
    EXPECT_NEAR(calls[1].vertices[0].position.x, 13, 1e-4f);
    label->setString("xx A");
    // A second label with the same missing character must not log again, since the record belongs
    // to the font and not to the label.
    add("x");
    draw();
    long lines = std::count_if(log.lines.begin(), log.lines.end(),
                               [](const std::string& l) { return l.find("U+0078") != std::string::npos; });
    EXPECT_EQ(lines, 1) << log.all();
}

TEST_F(LabelTest, WrappingBreaksAtTheLastSpaceElseBeforeTheOverflowingGlyph) {
    struct Case {
        const char* text;
        // "AV" measures 22 with kerning and a space 6, so "AV AV" is 22 + 6 + 22 = 50. Two CJK
        // glyphs take 52 and a third would reach 78.
        float width;
        int lines;
        // Counts drawn quads; a space has none, so "AV AV" on one line gives 4.
        size_t lastLineGlyphs;
    } cases[] = {
        {"AV AV", 0, 1, 4},      // no wrapping
        {"AV AVA", 45, 2, 3},    // "AV AV" is 50 wide: break at the space, "AVA" goes down
        {"AV AV AV", 50, 2, 2},  // exactly 50 fits
        {"AVAVA", 30, 3, 1},     // no space: "AV", "AV", "A"
        {"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", 60, 2, 1},  // CJK: two fit in 60, the third goes down
        {"A", 5, 1, 1},                                      // a glyph alone stays even when too wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        scene->removeAllChildren();
        Label* label = add(c.text, TextAlignment::Left, c.width);
        EXPECT_EQ(label->getLineCount(), c.lines);
        EXPECT_EQ(label->getContentSize().height, 30.0f * float(c.lines));
        if (c.width > 0) {
            // A wrapped label is as wide as its limit, whatever its lines measure: the lone A
            // advances 12 but the box stays 5.
            EXPECT_EQ(label->getContentSize().width, c.width);
        }
        renderer.clear();
        const auto& calls = draw();
        size_t onLastLine = 0;
        // The last line fills y from 0 to 30, so a quad whose top-left vertex is at or below 30
        // belongs to it.
        for (const auto& call : calls) onLastLine += call.vertices[2].position.y <= 30 ? 1 : 0;
        EXPECT_EQ(onLastLine, c.lastLineGlyphs);
    }
}

TEST_F(LabelTest, GlyphsOutsideTheViewAreNotDrawn) {
    Label* label = add("AV");
    label->setPosition(950, 100);  // A reaches from 951 to 961, V starts at 959
    ASSERT_EQ(draw().size(), 2u);
    // A now starts at 965 + 1 = 966, past the 960-wide view, and V lies further right still.
    label->setPosition(965, 100);
    renderer.clear();
    EXPECT_TRUE(draw().empty());
}

TEST_F(LabelTest, TheCacheParsesEachFontOnceAndPurgesUnusedOnes) {
    Label* first = add("A");
    // A changed file is not read again while the font is cached.
    dir.write("fonts/t.fnt",
              std::string(kFont).replace(std::string(kFont).find("lineHeight=30"), 13, "lineHeight=50"));
    Label* second = add("A");
    EXPECT_EQ(second->getContentSize(), first->getContentSize());
    EXPECT_EQ(BitmapFontCache::getInstance()->getFontCount(), 1u);

    // The order matters: a purge drops just the fonts that no label uses, so the labels have to be
    // gone first.
    scene->removeAllChildren();
    step();  // the labels go with the frame's pool
    director()->purgeCachedData();
    EXPECT_EQ(BitmapFontCache::getInstance()->getFontCount(), 0u);
    // The font is parsed anew, and the changed line height of 50 finally shows.
    EXPECT_EQ(add("A")->getContentSize().height, 50);
}

TEST_F(LabelTest, MissingFontsAndPagesFailSafely) {
    fltest::LogCapture log;
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "A"), nullptr);
    EXPECT_TRUE(log.has("fonts/none.fnt")) << log.all();
    // A file that exists but has a malformed number must fail like a missing one.
    dir.write("fonts/bad.fnt", "common lineHeight=x\n");
    EXPECT_EQ(Label::createWithBMFont("fonts/bad.fnt", "A"), nullptr);

    // A page whose image is missing: the text keeps its room, its glyphs are not drawn, logged once.
    std::string font = kFont;
    font.replace(font.find("t_1.png"), 7, "gone.png");
    dir.write("fonts/gone.fnt", font);
    log.lines.clear();
    Label* label = Label::createWithBMFont("fonts/gone.fnt", "A\xE4\xB8\xAD");
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    // The undrawable glyph keeps its advance: 12 + 26 = 38.
    EXPECT_EQ(label->getContentSize(), Size(38, 30));
    // Laying out the missing page's glyph again, and once more in another label below, must not
    // add a second warning.
    label->setString(
        "\xE4\xB8\xAD"
        "A");
    Label::createWithBMFont("fonts/gone.fnt", "\xE4\xB8\xAD");
    const auto& calls = draw();
    // Just the A is drawn, from page 0, which the missing page 1 does not affect.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].texture, TextureCache::getInstance()->getTextureForKey("fonts/t_0.png"));
    long lines = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("gone.fnt") != std::string::npos && l.find("page 1") != std::string::npos;
    });
    EXPECT_EQ(lines, 1) << log.all();
}

}  // namespace
}  // namespace fl

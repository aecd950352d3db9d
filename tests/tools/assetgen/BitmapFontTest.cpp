// Bitmap fonts: what renderFont writes loads with the engine's parser, every
// glyph lies on its page with ink where it should, and a set too large for
// one page spreads over several.

#include <gtest/gtest.h>

#include "engine/resources/BitmapFontData.h"
#include "tools/assetgen/BitmapFont.h"

namespace assetgen {
namespace {

// A set drops repeated code points, so its size is the number of distinct glyphs asked for, which
// the tests compare with what the font holds.
GlyphSet glyphsOf(const std::string& utf8) {
    GlyphSet s;
    for (uint32_t cp : decodeUtf8(utf8)) s.insert(cp);
    return s;
}

// Counts the pixels in the glyph's rectangle with alpha above 128. The page passed in must be the
// one the glyph was placed on, since its x and y are positions on that page.
int inkOf(const Raster& page, const fl::BitmapGlyph& g) {
    int ink = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x) ink += page.pixel(x, y)[3] > 128;
    return ink;
}

TEST(BitmapFontTest, FontsLoadInTheEngineWithEveryGlyphInked) {
    struct Case {
        const char* what;
        FontStyle style;
        std::string text;
    };
    std::vector<FontStyle> styles = gameFontStyles();
    ASSERT_GE(styles.size(), 2u);
    const Case cases[] = {
        {"number font", styles[0], "0123456789/"},
        {"text font", styles[3], "积分金币血瓶定时AZaz09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The space joins the set but not c.text, so the ink loop below skips it: it needs an
        // advance but has nothing to draw. The number font's 11 characters thus make 12 glyphs.
        GlyphSet glyphs = glyphsOf(c.text + " ");
        FontResult r = renderFont(c.style, glyphs, cjkFontFile());
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.unsupported.empty());
        std::optional<fl::BitmapFontData> font = fl::parseBitmapFont(r.fnt, c.style.path, "font");
        ASSERT_TRUE(font.has_value());
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(font->pages.size(), 1u);
        EXPECT_EQ(font->pagePath(0), r.pages[0].first);
        EXPECT_EQ(font->scaleW, r.pages[0].second.width);
        EXPECT_EQ(font->scaleH, r.pages[0].second.height);
        EXPECT_GT(font->base, 0);
        EXPECT_GT(font->lineHeight, font->base);
        EXPECT_EQ(font->glyphs.size(), glyphs.size());
        for (uint32_t cp : decodeUtf8(c.text)) {
            const fl::BitmapGlyph* g = font->glyph(cp);
            ASSERT_NE(g, nullptr) << encodeUtf8(cp);
            EXPECT_GT(g->xAdvance, 0) << encodeUtf8(cp);
            // A glyph's ink sits inside the line.
            EXPECT_GE(g->yOffset, 0) << encodeUtf8(cp);
            EXPECT_LE(g->yOffset + g->height, font->lineHeight) << encodeUtf8(cp);
            // Asks for ink on more than a twentieth of the rectangle: a 20 x 30 glyph has 600
            // pixels, so it needs at least 31.
            EXPECT_GT(inkOf(r.pages[0].second, *g), g->width * g->height / 20) << encodeUtf8(cp);
        }
        const fl::BitmapGlyph* space = font->glyph(' ');
        ASSERT_NE(space, nullptr);
        EXPECT_GT(space->xAdvance, 0);
    }
}

TEST(BitmapFontTest, AGlyphSetTooLargeForOnePageSpreadsOverSeveral) {
    GlyphSet glyphs;
    // Covers 150 consecutive code points, 0x4E00 to 0x4E95.
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 150; ++cp) glyphs.insert(cp);
    FontStyle style = gameFontStyles()[3];
    FontResult r = renderFont(style, glyphs, cjkFontFile(), 256);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_GT(r.pages.size(), 1u);
    std::optional<fl::BitmapFontData> font = fl::parseBitmapFont(r.fnt, style.path, "font");
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->pages.size(), r.pages.size());
    // Each requested code point must end up either in the font or in the unsupported list, so one
    // the font file lacks does not fail the test, but one lost silently does.
    EXPECT_EQ(font->glyphs.size() + r.unsupported.size(), glyphs.size());
    std::set<int> used;
    for (const auto& [id, g] : font->glyphs) {
        used.insert(g.page);
        // The glyph's page number indexes r.pages directly, so both must keep the same page order.
        EXPECT_GT(inkOf(r.pages[size_t(g.page)].second, g), 0) << id;
    }
    // Equal sizes mean no page was written without a glyph on it.
    EXPECT_EQ(used.size(), r.pages.size());
    for (const auto& [path, page] : r.pages) {
        EXPECT_EQ(page.width, 256);
        EXPECT_EQ(page.height, 256);
    }
}

TEST(BitmapFontTest, AMissingFontFileIsAnErrorNotACrash) {
    FontResult r = renderFont(gameFontStyles()[0], glyphsOf("12"), "/nonexistent/font.ttf");
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.pages.empty());
}

}  // namespace
}  // namespace assetgen

/*
 * Feeds text-format bitmap font descriptions to the parser and checks the resulting data together
 * with the logged problems. Most cases build their text from a shared valid header plus one or
 * more character lines, then parse it while a LogCapture collects messages. Two levels of failure
 * are told apart: a bad glyph, kerning pair or page is skipped and the rest of the font survives,
 * while a missing common line or the lack of a usable page refuses the whole font. The last test
 * goes through the file loader instead of a string.
 */
#include "engine/resources/BitmapFontData.h"

#include <gtest/gtest.h>

#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using fltest::LogCapture;

const std::string kHead =
    "info face=\"Fuse Sans Bold\" size=24 bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=28 base=22 scaleW=128 scaleH=64 pages=2 packed=0\r\n"
    "page id=0 file=\"fuse_0.png\"\n"
    "page id=1 file=\"pages/fuse 1.png\"\n";

std::string charLine(const std::string& fields) { return "char " + fields + "\n"; }

TEST(BitmapFontParse, ReadsMetricsPagesGlyphsAndKerning) {
    std::string text = kHead + "chars count=3\n" +
                       charLine("id=65   x=0  y=0  width=12 height=16 xoffset=1 yoffset=-2 xadvance=13 page=0 chnl=15") +
                       charLine("id=8364 x=100 y=40 width=28 height=24 xoffset=0 yoffset=3 xadvance=20 page=1 chnl=15") +
                       charLine("id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15") +
                       "kernings count=2\nkerning first=65 second=86 amount=-2\n"
                       "kerning first=86 second=65 amount=-1\n";
    // Created before the parse so that it catches each message the parse logs.
    LogCapture log;
    std::optional<fl::BitmapFontData> font = fl::parseBitmapFont(text, "fuse.fnt", "fonts/");
    ASSERT_TRUE(font);
    EXPECT_TRUE(log.lines.empty()) << log.all();
    EXPECT_EQ(font->face, "Fuse Sans Bold");
    EXPECT_EQ(font->size, 24);
    EXPECT_EQ(font->lineHeight, 28);
    EXPECT_EQ(font->base, 22);
    EXPECT_EQ(font->scaleW, 128);
    EXPECT_EQ(font->scaleH, 64);
    EXPECT_EQ(font->pages, (std::vector<std::string>{"fuse_0.png", "pages/fuse 1.png"}));
    // The folder passed as the third argument is put in front of the page name. Page 2 is past the
    // end of the two pages and gives an empty path.
    EXPECT_EQ(font->pagePath(1), "fonts/pages/fuse 1.png");
    EXPECT_EQ(font->pagePath(2), "");
    // The space, id 32, counts as a glyph although its size is 0x0, since it still has an advance.
    ASSERT_EQ(font->glyphs.size(), 3u);
    const fl::BitmapGlyph* a = font->glyph('A');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 12);
    EXPECT_EQ(a->height, 16);
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, -2);
    EXPECT_EQ(a->xAdvance, 13);
    // 0x20AC is 8364 in decimal, the id used in the text. It also sits on the second page.
    const fl::BitmapGlyph* euro = font->glyph(0x20AC);
    ASSERT_TRUE(euro);
    EXPECT_EQ(euro->page, 1);
    EXPECT_EQ(euro->x, 100);
    EXPECT_EQ(euro->y, 40);
    // Kerning depends on the order of the pair: 65 then 86 is A before V with -2, and the reverse
    // has its own value, -1. A pair that isn't listed gives 0.
    EXPECT_EQ(font->kerningAmount('A', 'V'), -2);
    EXPECT_EQ(font->kerningAmount('V', 'A'), -1);
    EXPECT_EQ(font->kerningAmount('A', 'A'), 0);
    EXPECT_FALSE(font->glyph('B'));
}

TEST(BitmapFontParse, SkipsBadGlyphsAndKerningOneByOne) {
    // Each line breaks one rule and names the text its log message must contain. The edges are
    // tight: x=120 plus width 9 reaches 129 on a 128 wide page, y=60 plus height 5 reaches 65 on a
    // 64 high one, and id 1114112 is 0x110000, one past the last Unicode code point.
    struct Case {
        const char* label;
        std::string line;
        const char* reason;
    } cases[] = {
        {"past the right edge", "char id=66 x=120 y=0 width=9 height=4 page=0", "leaves the 128x64 page"},
        {"past the bottom", "char id=66 x=0 y=60 width=4 height=5 page=0", "leaves the 128x64 page"},
        {"page not declared", "char id=66 x=0 y=0 width=4 height=4 page=5", "page 5 does not exist"},
        {"page above the cap", "char id=66 x=0 y=0 width=4 height=4 page=300", "page=300"},
        {"id past Unicode", "char id=1114112 x=0 y=0 width=4 height=4 page=0", "id=1114112"},
        {"negative id", "char id=-1 x=0 y=0 width=4 height=4 page=0", "id=-1"},
        {"huge id", "char id=99999999999999999999 x=0 y=0 width=4 height=4", "id=9999"},
        {"no id", "char x=0 y=0 width=4 height=4 page=0", "no id"},
        {"negative width", "char id=66 x=0 y=0 width=-3 height=4 page=0", "width=-3"},
        {"negative x", "char id=66 x=-1 y=0 width=3 height=4 page=0", "x=-1"},
        {"word for a number", "char id=66 x=abc y=0 width=3 height=4 page=0", "x=abc"},
        {"trailing junk", "char id=66 x=0 y=0 width=3 height=4px page=0", "height=4px"},
        {"unterminated quote", "char id=66 x=\"0 y=0 width=3 height=4 page=0", "unterminated quote"},
        {"duplicate id", "char id=65 x=50 y=0 width=4 height=4 page=0", "char 65 defined twice"},
        {"kerning past Unicode", "kerning first=65 second=2000000 amount=1", "kerning skipped: second=2000000"},
        {"kerning without amount", "kerning first=65 second=66", "no amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The bad line stands between two good ones, so the test sees that parsing carries on
        // after it.
        std::string text = kHead + charLine("id=65 x=0 y=0 width=12 height=16 xadvance=13 page=0") + c.line + "\n" +
                           charLine("id=67 x=20 y=0 width=12 height=16 xadvance=13 page=1");
        LogCapture log;
        std::optional<fl::BitmapFontData> font = fl::parseBitmapFont(text, "bad.fnt");
        ASSERT_TRUE(font);
        // Four header lines and the glyph for A come first, which puts the bad line at 6.
        EXPECT_TRUE(log.has("font bad.fnt: line 6", c.reason)) << log.all();
        ASSERT_EQ(font->glyphs.size(), 2u) << log.all();
        // The duplicate entry has x=50, so x=0 proves that the later definition did not overwrite
        // the earlier one.
        EXPECT_EQ(font->glyph('A')->x, 0) << "the first definition is kept";
        EXPECT_TRUE(font->glyph('C'));
        EXPECT_TRUE(font->kerning.empty());
    }
}

TEST(BitmapFontParse, UnsafeOrUndeclaredPagesAreSkippedWithTheirGlyphs) {
    // With pages=3 the valid ids are 0 to 2, so id=3 is refused although its file name is fine.
    std::string text =
        "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=3\n"
        "page id=0 file=\"ok.png\"\n"
        "page id=1 file=\"../../etc/passwd\"\n"
        "page id=2 file=\"/abs/page.png\"\n"
        "page id=3 file=\"extra.png\"\n" +
        charLine("id=65 x=0 y=0 width=4 height=4 page=0") + charLine("id=66 x=0 y=0 width=4 height=4 page=1") +
        charLine("id=67 x=0 y=0 width=4 height=4 page=2");
    LogCapture log;
    std::optional<fl::BitmapFontData> font = fl::parseBitmapFont(text, "pages.fnt");
    ASSERT_TRUE(font);
    // Skipped pages leave an empty string in their slot, which keeps the page ids usable as
    // indexes.
    EXPECT_EQ(font->pages, (std::vector<std::string>{"ok.png", "", ""}));
    EXPECT_TRUE(font->glyph('A'));
    EXPECT_FALSE(font->glyph('B'));
    EXPECT_FALSE(font->glyph('C'));
    EXPECT_TRUE(log.has("page 1 skipped", "\"../../etc/passwd\" is not a safe relative path"));
    EXPECT_TRUE(log.has("page 2 skipped", "not a safe relative path"));
    EXPECT_TRUE(log.has("line 5: page skipped", "id=3"));
    // A glyph on a skipped page is reported as if that page had never been declared.
    EXPECT_TRUE(log.has("char 66 skipped: page 1 does not exist"));
}

TEST(BitmapFontParse, RefusesFontsWithoutCommonLineOrUsablePage) {
    // Order matters as well as content: a page line placed before the common line doesn't count,
    // so that font ends up with no usable page. The binary sample is given its length, 8, because
    // it holds zero bytes that would otherwise end the string early.
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "no common line"},
        {"no common", "info face=\"x\" size=3\npage id=0 file=\"a.png\"\n", "no common line"},
        {"no page", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n", "no usable page"},
        {"only unsafe pages", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"../a.png\"\n",
         "no usable page"},
        {"page before common", "page id=0 file=\"a.png\"\ncommon lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n",
         "no usable page"},
        {"zero line height", "common lineHeight=0 base=8 scaleW=64 scaleH=64 pages=1\n", "lineHeight=0"},
        {"no scaleW", "common lineHeight=10 base=8 scaleH=64 pages=1\n", "no scaleW"},
        {"page too large", "common lineHeight=10 base=8 scaleW=8192 scaleH=64 pages=1\n", "scaleW=8192"},
        {"absurd page count", "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=100000\n", "pages=100000"},
        {"binary", std::string("BMF\x03\x01\x00\x00\x00", 8), "binary BMFont"},
        {"xml", "<?xml version=\"1.0\"?><font/>", "XML BMFont"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_FALSE(fl::parseBitmapFont(c.text, "bad.fnt"));
        EXPECT_TRUE(log.has("font bad.fnt: ", c.reason)) << log.all();
    }
}

TEST(BitmapFontParse, AFloodOfBadLinesIsSummedUpInOneLine) {
    std::string text = kHead;
    // Each of the 500 lines fails in the same way, with x=500 far outside the 128 wide page.
    for (int i = 0; i < 500; ++i) text += charLine("id=66 x=500 y=0 width=4 height=4 page=0");
    LogCapture log;
    ASSERT_TRUE(fl::parseBitmapFont(text, "flood.fnt"));
    // The log must stay far below one line per problem, yet say that some were left out. The font
    // itself still loads, as its header and pages are good.
    EXPECT_LT(log.lines.size(), 40u);
    EXPECT_TRUE(log.has("flood.fnt", "more problems not logged"));
}

TEST(BitmapFontFile, LoadsWithPagesBesideTheFile) {
    fltest::ScratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    dir.write("fuse.fnt", kHead + charLine("id=65 x=0 y=0 width=12 height=16 xadvance=13 page=0"));
    std::optional<fl::BitmapFontData> font = fl::loadBitmapFontFile(dir.file("fuse.fnt"));
    ASSERT_TRUE(font);
    // No folder is passed here; the loader takes it from the path of the font file.
    EXPECT_EQ(font->pagePath(0), dir.file("fuse_0.png"));
    // Started only now, so it holds nothing but the messages of the failed load.
    LogCapture log;
    EXPECT_FALSE(fl::loadBitmapFontFile(dir.file("gone.fnt")));
    EXPECT_TRUE(log.has("gone.fnt", "cannot read"));
}

}  // namespace

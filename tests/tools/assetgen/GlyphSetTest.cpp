// The glyph collection reads string literals the way the compiler does:
// comments and character literals are not text, escapes are decoded.

#include <gtest/gtest.h>

#include "tools/assetgen/GlyphSet.h"

namespace assetgen {
namespace {

// Follows text from source files to the glyph collection in three steps: picking out string
// literals, turning UTF-8 into code points and back, and gathering everything from the real tree.
// The tests share no state, and the last relies on the behaviour the first two pin down.
TEST(GlyphSetTest, StringLiteralsOfSourceText) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> literals;
    };
    // Without the digit separator rule, the apostrophe in 1'000 would open a character literal and
    // swallow the string after it. The raw string runs past its inner quote because only )x"
    // closes it.
    const Case cases[] = {
        {"plain and escaped quotes", R"(f("a\"b", "金币");)", {"a\"b", "金币"}},
        {"comments are skipped", "// \"注释\"\n/* \"块\" */ g(\"真\");", {"真"}},
        {"character literals are not strings", "char c = '\"'; h(\"血\");", {"血"}},
        {"digit separators", "int n = 1'000; k(\"瓶\");", {"瓶"}},
        {"universal character names", R"(t("\u4e2d\U00006587");)", {"中文"}},
        {"raw strings keep their contents", "u(R\"x(a\"b)\" 定)x\");", {"a\"b)\" 定"}},
        {"u8 prefix", "v(u8\"时\");", {"时"}},
    };
    for (const Case& c : cases) EXPECT_EQ(stringLiterals(c.source), c.literals) << c.what;
}

TEST(GlyphSetTest, Utf8RoundTripAndMalformedBytes) {
    // Covers the one, three and four byte forms of UTF-8.
    std::string s = "A积\xF0\x9F\x98\x80";
    std::vector<uint32_t> cps = decodeUtf8(s);
    EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0x79EF, 0x1F600}));
    std::string back;
    for (uint32_t cp : cps) back += encodeUtf8(cp);
    EXPECT_EQ(back, s);
    // A sequence cut short gives one U+FFFD per byte, so two here.
    EXPECT_EQ(decodeUtf8("\xE7\xA7"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    // The literal is split because "\xFFa" would be read as one hex escape.
    EXPECT_EQ(decodeUtf8("\xFF" "a"), (std::vector<uint32_t>{0xFFFD, 'a'}));
}

TEST(GlyphSetTest, GameGlyphsCoverSourcesTipsAndLevelNames) {
    GlyphSet glyphs;
    std::vector<std::string> errors;
    ASSERT_TRUE(collectGameGlyphs(std::string(FL_SOURCE_DIR) + "/assets", "", &glyphs, &errors));
    for (uint32_t c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(glyphs.count(c)) << c;
    for (const char* text : {"林间空地", "用炸弹炸开石块"})  // a level name and the start of a tip
        for (uint32_t cp : decodeUtf8(text)) EXPECT_TRUE(glyphs.count(cp)) << encodeUtf8(cp);
    GlyphSet none;
    EXPECT_FALSE(collectGameGlyphs("/nonexistent", "", &none, &errors));
    EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace assetgen

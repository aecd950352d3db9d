/*
 * Feeds hand-written property lists to the sprite sheet parser and checks the frames, the texture
 * path and the log lines that come out. The small string builders nest: str() makes one key and
 * value, frame() wraps a set of them under a name, and plist() joins the frames with the metadata
 * from meta(). Two levels of failure are kept apart throughout. A bad frame is logged and dropped
 * while the sheet still loads, whereas a fault in the sheet itself gives no result at all.
 */
#include "engine/resources/SpriteSheetData.h"

#include <gtest/gtest.h>

#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using fltest::LogCapture;

// Metadata comes after the frames, so the parser meets the format number, which decides how frames
// are read, later in the text than the frames themselves. The DOCTYPE line makes it cope with a
// full plist header.
std::string plist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// The default 128x64 texture holds the walk frame both ways: upright it ends at x 40, y 60, and
// turned at x 50, y 50.
std::string meta(int format, const std::string& texture = "hero.png", const std::string& size = "{128,64}") {
    return "<key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string><key>size</key><string>" + size +
           "</string>";
}

std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// The value goes in without XML escaping, so it must not contain '<' or '&'.
std::string str(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

// The same frame (10,20 size 30x40, offset 1,-2, original 34x46) in each format.
std::string walkFrame(int format, bool rotated) {
    // Formats 0 and 1 are written without a rotation key, so rotated has no effect there and
    // callers pass false.
    switch (format) {
        case 0:
            // Format 0 gives every number its own key and mixes integer and real elements, so both
            // must be accepted.
            return frame("walk.png",
                         "<key>x</key><integer>10</integer><key>y</key><integer>20</integer>"
                         "<key>width</key><integer>30</integer><key>height</key><real>40</real>"
                         "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
                         "<key>originalWidth</key><integer>34</integer><key>originalHeight</key><integer>46</integer>");
        case 1:
            return frame("walk.png", str("frame", "{{10,20},{30,40}}") + str("offset", "{1,-2}") +
                                         str("sourceColorRect", "{{3,1},{30,40}}") + str("sourceSize", "{34,46}"));
        case 2:
            // The blanks after the commas are deliberate: the rect must read the same as the one
            // without blanks in format 1.
            return frame("walk.png", str("frame", "{{10, 20}, {30, 40}}") + str("offset", "{1,-2}") +
                                         "<key>rotated</key><" + (rotated ? "true" : "false") + "/>" +
                                         str("sourceColorRect", "{{3,1},{30,40}}") + str("sourceSize", "{34,46}"));
        default:
            // Format 3 uses other key names for the same values and adds aliases, further names
            // for the same frame.
            return frame("walk.png", "<key>aliases</key><array><string>step.png</string></array>" +
                                         str("spriteOffset", "{1,-2}") + str("spriteSize", "{30,40}") +
                                         str("spriteSourceSize", "{34,46}") + str("textureRect", "{{10,20},{30,40}}") +
                                         "<key>textureRotated</key><" + (rotated ? "true" : "false") + "/>");
    }
}

// Whatever the format, the result must be the same frame with nothing logged. Rotation is tried
// for formats 2 and 3, the ones that can express it.
TEST(SpriteSheetParse, EveryFormatDescribesTheSameFrame) {
    struct Case {
        int format;
        bool rotated;
    } cases[] = {{0, false}, {1, false}, {2, false}, {2, true}, {3, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << (c.rotated ? " rotated" : ""));
        LogCapture log;
        std::optional<fl::SpriteSheetData> sheet =
            fl::parseSpriteSheet(plist(walkFrame(c.format, c.rotated), meta(c.format)), "hero.plist", "chars/");
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(log.lines.empty()) << log.all();
        EXPECT_EQ(sheet->format, c.format);
        EXPECT_EQ(sheet->textureFileName, "hero.png");
        EXPECT_EQ(sheet->texturePath(), "chars/hero.png");
        EXPECT_EQ(sheet->textureSize, fl::Size(128, 64));
        ASSERT_EQ(sheet->frames.size(), 1u);
        const fl::SpriteFrameData& f = sheet->frames[0];
        EXPECT_EQ(f.name, "walk.png");
        // The rect keeps the upright size even when the frame is rotated; footprint() gives the
        // area really covered, so 30x40 becomes 40x30 at the same origin.
        EXPECT_EQ(f.rect, fl::Rect(10, 20, 30, 40));
        EXPECT_EQ(f.offset, fl::Vec2(1, -2));
        EXPECT_EQ(f.originalSize, fl::Size(34, 46));
        EXPECT_EQ(f.rotated, c.rotated);
        EXPECT_EQ(f.footprint(), c.rotated ? fl::Rect(10, 20, 40, 30) : fl::Rect(10, 20, 30, 40));
        EXPECT_EQ(f.aliases, c.format == 3 ? std::vector<std::string>{"step.png"} : std::vector<std::string>{});
        // Compares addresses: looking up the alias must return the very frame in the list and not
        // a copy.
        EXPECT_EQ(sheet->findFrame(c.format == 3 ? "step.png" : "walk.png"), &f);
    }
}

TEST(SpriteSheetParse, MalformedFramesAreDroppedOneByOne) {
    // Comes after the bad frame in the sheet, so it is found only if the parser carries on past
    // the one it drops.
    const std::string good = frame("good.png", str("frame", "{{0,0},{8,8}}") + str("offset", "{0,0}") +
                                                   str("sourceSize", "{8,8}"));
    // Each case spoils one of the three strings, and the reason names the key at fault.
    // "{{1e30,0},{8,8}}" and "{{nan,0},{8,8}}" are well formed, so they show that the size of a
    // number and its being finite are checked as well as the syntax.
    struct Case {
        const char* label;
        std::string frameRect, offset, sourceSize;
        const char* reason;
    } cases[] = {
        {"short rect", "{{1,2},{3}}", "{0,0}", "{8,8}", "\"frame\""},
        {"words", "abc", "{0,0}", "{8,8}", "\"frame\""},
        {"empty", "", "{0,0}", "{8,8}", "\"frame\""},
        {"huge number", "{{1e30,0},{8,8}}", "{0,0}", "{8,8}", "\"frame\""},
        {"nan", "{{nan,0},{8,8}}", "{0,0}", "{8,8}", "\"frame\""},
        {"trailing junk", "{{0,0},{8,8}}x", "{0,0}", "{8,8}", "\"frame\""},
        {"unclosed", "{{0,0},{8,8}", "{0,0}", "{8,8}", "\"frame\""},
        {"negative size", "{{0,0},{-8,8}}", "{0,0}", "{8,8}", "negative size"},
        {"negative source size", "{{0,0},{8,8}}", "{0,0}", "{8,-1}", "negative size"},
        {"bad offset", "{{0,0},{8,8}}", "{0,}", "{8,8}", "\"offset\""},
        {"three numbers", "{{0,0},{8,8}}", "{0,0,0}", "{8,8}", "\"offset\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string bad = frame("bad.png", str("frame", c.frameRect) + str("offset", c.offset) +
                                               str("sourceSize", c.sourceSize));
        LogCapture log;
        // Format 1 is used because it needs just these three strings and no rotation key.
        std::optional<fl::SpriteSheetData> sheet = fl::parseSpriteSheet(plist(bad + good, meta(1)), "s.plist");
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->frames.size(), 1u);
        EXPECT_EQ(sheet->frames[0].name, "good.png");
        EXPECT_TRUE(log.has("s.plist: frame \"bad.png\" dropped", c.reason)) << log.all();
    }

    // Missing keys and wrongly typed values, per format.
    struct Missing {
        // Each body fails at one key. "1.5.5" starts with a valid number, so the whole text must
        // be consumed for it to count. "yes" is a string where a true or false element is
        // required, and an alias must be a string, not an integer.
        int format;
        std::string body;
        const char* reason;
    } missing[] = {
        {0, "<key>x</key><integer>1</integer>", "\"y\""},
        {0, "<key>x</key><integer>1.5.5</integer>", "\"x\""},
        {2, str("frame", "{{0,0},{8,8}}") + str("offset", "{0,0}") + str("sourceSize", "{8,8}") +
                "<key>rotated</key><string>yes</string>", "\"rotated\""},
        {3, str("textureRect", "{{0,0},{8,8}}") + str("spriteOffset", "{0,0}"), "\"spriteSourceSize\""},
        {3, str("textureRect", "{{0,0},{8,8}}") + str("spriteOffset", "{0,0}") + str("spriteSourceSize", "{8,8}") +
                "<key>aliases</key><array><integer>3</integer></array>", "\"aliases\""},
    };
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.body);
        LogCapture log;
        std::optional<fl::SpriteSheetData> sheet =
            fl::parseSpriteSheet(plist(frame("bad.png", m.body), meta(m.format)), "m.plist");
        // A sheet whose frames were all dropped is still a result, with an empty frame list, and
        // not a failure.
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->frames.empty());
        EXPECT_TRUE(log.has("frame \"bad.png\" dropped", m.reason)) << log.all();
    }
}

TEST(SpriteSheetParse, FramesOutsideTheTextureAreDroppedByTheirRotatedFootprint) {
    // Builds a format 2 frame from the three things that vary here. The source size plays no part
    // in whether a frame fits.
    auto f2 = [](const std::string& name, const std::string& rect, bool rotated) {
        return frame(name, str("frame", rect) + str("offset", "{0,0}") + str("sourceSize", "{20,8}") +
                               "<key>rotated</key><" + (rotated ? "true" : "false") + "/>");
    };
    // 100x50 texture: a 20x8 frame at x=90 only fits turned (8 wide); one at y=40 only upright.
    std::string frames = f2("turned-fits.png", "{{90,0},{20,8}}", true) +
                         f2("upright-overflows.png", "{{90,0},{20,8}}", false) +
                         f2("upright-fits.png", "{{0,40},{20,8}}", false) +
                         f2("turned-overflows.png", "{{0,40},{20,8}}", true) +
                         f2("left-of-texture.png", "{{-1,0},{4,4}}", false);
    LogCapture log;
    std::optional<fl::SpriteSheetData> sheet =
        fl::parseSpriteSheet(plist(frames, meta(2, "t.png", "{100,50}")), "rot.plist");
    ASSERT_TRUE(sheet);
    std::vector<std::string> names;
    for (const auto& f : sheet->frames) names.push_back(f.name);
    // The surviving frames keep their order in the plist.
    EXPECT_EQ(names, (std::vector<std::string>{"turned-fits.png", "upright-fits.png"}));
    EXPECT_TRUE(log.has("\"upright-overflows.png\" dropped", "outside the 100x50 texture"));
    EXPECT_TRUE(log.has("\"turned-overflows.png\" dropped", "outside"));
    EXPECT_TRUE(log.has("\"left-of-texture.png\" dropped", "outside"));

    // Checked again against the texture actually loaded, which may be smaller.
    EXPECT_EQ(fl::dropFramesOutsideTexture(*sheet, 64, 64, "rot.plist"), 1u);
    ASSERT_EQ(sheet->frames.size(), 1u);
    EXPECT_EQ(sheet->frames[0].name, "upright-fits.png");
    EXPECT_TRUE(log.has("rot.plist: frame \"turned-fits.png\" dropped", "outside the 64x64 texture"));
}

TEST(SpriteSheetParse, RefusesSheetsThatCannotBeUsed) {
    const std::string f = walkFrame(1, false);
    // Faults of the sheet as a whole, from the XML inwards: syntax, the outer elements, the
    // format, then the texture's name and size. The format must be an integer element between 0
    // and 3, so a string holding "2" is refused too. The texture name must stay below the sheet's
    // folder, which rules out a leading slash and climbing with "..".
    struct Case {
        const char* label;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"not xml", "frames = {}", "not well-formed XML"},
        {"truncated", plist(f, meta(1)).substr(0, 200), "not well-formed XML"},
        {"no plist", "<dict><key>frames</key><dict/></dict>", "no <plist><dict>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\" dict"},
        {"frames is an array", "<plist><dict><key>frames</key><array/></dict></plist>", "no \"frames\" dict"},
        {"format 4", plist(f, meta(4)), "format \"4\""},
        {"format words", plist(f, "<key>format</key><integer>one</integer>"), "format \"one\""},
        {"format as a string", plist(f, "<key>format</key><string>2</string>"), "format \"2\""},
        {"climbing texture", plist(f, meta(1, "../secret.png")), "not a safe relative path"},
        {"absolute texture", plist(f, meta(1, "/etc/hero.png")), "not a safe relative path"},
        {"bad size", plist(f, meta(1, "hero.png", "{128}")), "texture size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_FALSE(fl::parseSpriteSheet(c.xml, "bad.plist"));
        EXPECT_TRUE(log.has("sprite sheet bad.plist", c.reason)) << log.all();
    }
}

TEST(SpriteSheetParse, DuplicateNamesKeepTheFirstFrame) {
    // The two entries differ in their origin, which tells which of them was kept. The repeat is
    // logged, and the sheet still loads.
    std::string frames = frame("a.png", str("frame", "{{0,0},{4,4}}") + str("offset", "{0,0}") +
                                            str("sourceSize", "{4,4}")) +
                         frame("a.png", str("frame", "{{8,8},{4,4}}") + str("offset", "{0,0}") +
                                            str("sourceSize", "{4,4}"));
    LogCapture log;
    std::optional<fl::SpriteSheetData> sheet = fl::parseSpriteSheet(plist(frames, meta(1)), "dup.plist");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->frames.size(), 1u);
    EXPECT_EQ(sheet->frames[0].rect.origin, fl::Vec2(0, 0));
    EXPECT_TRUE(log.has("\"a.png\" appears twice"));
}

TEST(SpriteSheetFile, LoadsFromAFileWithTheTextureBesideIt) {
    fltest::ScratchDir dir;
    // Without a folder, path is empty and the file below would be written to the root of the file
    // system.
    ASSERT_FALSE(dir.path.empty());
    dir.write("hero.plist", plist(walkFrame(2, true), meta(2)));
    std::optional<fl::SpriteSheetData> sheet = fl::loadSpriteSheetFile(dir.file("hero.plist"));
    ASSERT_TRUE(sheet);
    // The folder comes from the plist's own path. No hero.png has been written, so loading the
    // sheet does not need the image to exist.
    EXPECT_EQ(sheet->texturePath(), dir.file("hero.png"));
    ASSERT_EQ(sheet->frames.size(), 1u);
    EXPECT_TRUE(sheet->frames[0].rotated);

    // Starts after the good load, so the line checked below can come only from the missing file.
    LogCapture log;
    EXPECT_FALSE(fl::loadSpriteSheetFile(dir.file("missing.plist")));
    EXPECT_TRUE(log.has("missing.plist", "cannot read"));
}

}  // namespace

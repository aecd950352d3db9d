/*
 * Writes small plists into a scratch folder and checks how SpriteFrameCache turns them into named
 * frames bound to a texture. A test either passes in a texture or lets the cache find the image
 * through the plist, then looks frames up by name and shows some through a Sprite. Frames and
 * textures are reference counted, and the last test depends on who still holds a frame when the
 * cache is purged or emptied.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>

#include "../render/RecordingRendererFixture.h"
#include "ResourceTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"

namespace fl {
namespace {

// One entry in the keys of format 2. The frame size is given upright even when rotated is true;
// the area covered in the texture then has width and height swapped.
std::string frameEntry(const std::string& name, const std::string& frame, const std::string& source,
                       bool rotated = false, const std::string& offset = "{0,0}") {
    std::string src = "<key>sourceSize</key><string>" + source + "</string>";
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") + src + "</dict>";
}

// Without a textureName the key is left out altogether, which makes the cache work out the image
// name from the plist's own.
std::string plist(const std::string& frames, const std::string& textureName = "") {
    std::string meta = "<key>metadata</key><dict><key>format</key><integer>2</integer>";
    if (!textureName.empty()) meta += "<key>textureFileName</key><string>" + textureName + "</string>";
    meta += "</dict>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict>" + meta + "</dict></plist>";
}

class SpriteFrameCacheTest : public test::DrawingTest {
protected:
    // The base set-up runs first. The asset root then points at the scratch folder, so the tests
    // can pass relative names such as "atlas.plist".
    void SetUp() override {
        DrawingTest::SetUp();
        FileUtils::getInstance()->setAssetRoot(dir.path);
    }
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
    // googletest makes a new fixture object for each test, so files written by one test are not
    // seen by the next.
    fltest::ScratchDir dir;
};

// Frame b is rotated, so its 30x60 covers 60x30 in the texture, from x 40 to 100, which fits in
// 128x64.
TEST_F(SpriteFrameCacheTest, FramesAreBoundToTheGivenTexture) {
    dir.write("atlas.plist", plist(frameEntry("a.png", "{{0,0},{40,20}}", "{40,20}") +
                                   frameEntry("b.png", "{{40,0},{30,60}}", "{40,70}", true, "{2,-3}")));
    Texture* atlas = solidTexture(128, 64);
    EXPECT_EQ(frames()->addSpriteFramesWithFile("atlas.plist", atlas), 2u);
    SpriteFrame* a = frames()->getSpriteFrameByName("a.png");
    SpriteFrame* b = frames()->getSpriteFrameByName("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getTexture(), atlas);
    EXPECT_EQ(b->getTexture(), atlas);
    EXPECT_EQ(a->getRect(), Rect(0, 0, 40, 20));
    EXPECT_FALSE(a->isRotated());
    EXPECT_EQ(b->getRect(), Rect(40, 0, 30, 60));
    EXPECT_TRUE(b->isRotated());
    EXPECT_EQ(b->getOffset(), Vec2(2, -3));
    EXPECT_EQ(b->getOriginalSize(), Size(40, 70));

    Sprite* s = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_NE(s, nullptr);
    // The sprite takes the untrimmed source size, 40x70, and not the 30x60 of the trimmed rect.
    EXPECT_EQ(s->getContentSize(), Size(40, 70));
    EXPECT_TRUE(s->isFrameDisplayed(b));
}

// Frames are refused one by one: the sheet still loads, the return value counts the frames added,
// and each refused frame is named in the log.
TEST_F(SpriteFrameCacheTest, FramesOutsideTheTextureAreRefused) {
    dir.write("atlas.plist", plist(frameEntry("in.png", "{{0,0},{32,32}}", "{32,32}") +
                                   frameEntry("wide.png", "{{40,0},{30,10}}", "{30,10}") +
                                   frameEntry("turned.png", "{{0,40},{10,30}}", "{10,30}", true)));
    fltest::LogCapture log;
    EXPECT_EQ(frames()->addSpriteFramesWithFile("atlas.plist", solidTexture(64, 48)), 1u);
    EXPECT_TRUE(frames()->hasSpriteFrame("in.png"));
    EXPECT_FALSE(frames()->hasSpriteFrame("wide.png"));    // 40 + 30 > 64
    EXPECT_FALSE(frames()->hasSpriteFrame("turned.png"));  // covers 30 x 10 from y 40: 50 > 48
    EXPECT_TRUE(log.has("wide.png"));
    EXPECT_TRUE(log.has("turned.png"));
}

// Covers a good plist with a null texture, a plist cut off in the middle of its XML, and a file
// that does not exist.
TEST_F(SpriteFrameCacheTest, BadSheetsAddNothingAndLog) {
    dir.write("atlas.plist", plist(frameEntry("a.png", "{{0,0},{4,4}}", "{4,4}")));
    dir.write("broken.plist", "<plist><dict><key>frames");
    struct Case {
        const char* plist;
        bool texture;
    } cases[] = {{"atlas.plist", false}, {"broken.plist", true}, {"missing.plist", true}};
    for (const Case& c : cases) {
        fltest::LogCapture log;
        EXPECT_EQ(frames()->addSpriteFramesWithFile(c.plist, c.texture ? solidTexture(8, 8) : nullptr), 0u) << c.plist;
        EXPECT_TRUE(log.has(c.plist)) << log.all();
    }
    // Checked after all three attempts, so a sheet that left some frames behind would be caught.
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, PlistLoadsTheTextureItNamesBesideIt) {
    FileUtils::makeDirectories(dir.file("ui"));
    // 16 bytes are 2 x 2 pixels of 4 bytes, all opaque white.
    writePng(dir.file("ui/sheet.png"), 2, 2, std::vector<uint8_t>(16, 255));
    dir.write("ui/named.plist", plist(frameEntry("n.png", "{{0,0},{2,2}}", "{2,2}"), "sheet.png"));
    dir.write("ui/sheet.plist", plist(frameEntry("s.png", "{{1,1},{1,1}}", "{1,1}")));
    EXPECT_EQ(frames()->addSpriteFramesWithFile("ui/named.plist"), 1u);
    EXPECT_EQ(frames()->addSpriteFramesWithFile("ui/sheet.plist"), 1u);  // no name: the plist's own with .png
    // The key is the image path relative to the asset root. Both plists lead to "ui/sheet.png",
    // one by naming it and one by its own name, so they must share a single texture.
    Texture* t = TextureCache::getInstance()->getTextureForKey("ui/sheet.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("n.png")->getTexture(), t);
    EXPECT_EQ(frames()->getSpriteFrameByName("s.png")->getTexture(), t);
}

// The number of lines is checked before the sprite is tried, so whatever that second lookup logs
// does not count.
TEST_F(SpriteFrameCacheTest, MissingNameLogsOnceAndGivesNull) {
    fltest::LogCapture log;
    EXPECT_EQ(frames()->getSpriteFrameByName("nope.png"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.has("nope.png", "not found"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingFramesLeavesThoseInUseWorking) {
    Texture* t = solidTexture(16, 16);
    frames()->addSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 8, 8)), "used");
    frames()->addSpriteFrame(SpriteFrame::create(t, Rect(8, 8, 8, 8)), "unused");
    // Puts the same frame in the cache under a second name. The cache then holds two references
    // itself, and these must not be mistaken for use by someone else.
    frames()->addSpriteFrame(frames()->getSpriteFrameByName("unused"), "unused alias");
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName("used");
    // Drops the pool's references to the new frames and the sprite. Until then "unused" would
    // still have an outside holder and could survive the purge; the sprite lives on through s.
    AutoreleasePool::getInstance().drain();

    // The purge must spare a frame held outside the cache, here by the sprite, and drop the rest.
    director()->purgeCachedData();
    EXPECT_TRUE(frames()->hasSpriteFrame("used"));
    EXPECT_FALSE(frames()->hasSpriteFrame("unused"));
    EXPECT_FALSE(frames()->hasSpriteFrame("unused alias"));

    // A plain pointer that takes no reference. After removeSpriteFrames() it is valid only because
    // the sprite still holds the frame, so s has to outlive the checks below.
    SpriteFrame* used = frames()->getSpriteFrameByName("used");
    frames()->removeSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
    EXPECT_TRUE(s->isFrameDisplayed(used));  // still alive through the sprite
    EXPECT_EQ(used->getTexture(), t);
    s = RefPtr<Sprite>();
}

}  // namespace
}  // namespace fl

// What the pipeline writes, read back with the engine's own loaders: atlas
// textures and frame lists, PNG pictures, and byte-for-byte repeatability.

#include <gtest/gtest.h>

#include "engine/resources/ImageLoader.h"
#include "engine/resources/PvrCodec.h"
#include "engine/resources/SpriteSheetData.h"
#include "tests/tools/assetgen/TestArt.h"
#include "tools/assetgen/AssetPipeline.h"
#include "tools/assetgen/PngWriter.h"

namespace assetgen {
namespace {

// Size and seed are enough to draw the same surface again, which is how the tests get the expected
// pixels without keeping the originals.
struct FrameSpec {
    const char* atlas;
    const char* name;
    int w, h, seed;
};

// Two atlases, so frames must land in the right one. The name with non-ASCII letters, an ampersand
// and angle brackets has to survive being written to the XML frame list and read back.
const FrameSpec kFrames[] = {
    {"textures/item-hd", "coin0.png", 160, 80, 1},   {"textures/item-hd", "coin1.png", 160, 80, 2},
    {"textures/item-hd", "豌豆 & <x>.png", 33, 17, 3}, {"textures/zh_cn/1101-hd", "1101.png", 300, 120, 4},
    {"textures/item-hd", "speed.png", 40, 90, 5},
};

AssetPipeline makePipeline() {
    AssetPipeline p("unused");
    // The surface is a temporary that dies at the end of this statement, so addFrame has to take
    // what it needs before it returns. The same holds for addPicture below.
    for (const FrameSpec& f : kFrames) p.addFrame(f.atlas, f.name, test::patternSurface(f.w, f.h, f.seed).get());
    p.addPicture("images/bg.png", test::patternSurface(64, 48, 9).get());
    p.addFile("music/bg/a.mp3", {1, 2, 3});
    return p;
}

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(AtlasFilesTest, AtlasesDecodeWithTheEngineAndHoldEveryFramesPixels) {
    AssetPipeline p = makePipeline();
    // Packing fixes the places of the frames, so it has to come before encode().
    ASSERT_TRUE(p.pack());
    std::map<std::string, std::vector<uint8_t>> out = p.encode(2);
    ASSERT_TRUE(p.errors().empty()) << p.errors().front();

    for (const std::string base : {"textures/item-hd", "textures/zh_cn/1101-hd"}) {
        SCOPED_TRACE(base);
        // Checked first because indexing the map with a missing key would quietly insert an empty
        // entry.
        ASSERT_TRUE(out.count(base + ".pvr.ccz") && out.count(base + ".plist"));
        const std::vector<uint8_t>& ccz = out[base + ".pvr.ccz"];
        std::optional<fl::Image> image = fl::decodeImage(ccz.data(), ccz.size(), base);
        ASSERT_TRUE(image.has_value());
        EXPECT_TRUE(image->premultiplied);
        std::optional<fl::SpriteSheetData> sheet = fl::parseSpriteSheet(text(out[base + ".plist"]), base);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(sheet->format, 2);
        EXPECT_EQ(sheet->textureFileName, textureFileNameOf(base));
        // The size stated in the frame list must match the decoded texture, or the frame
        // rectangles would refer to a different picture.
        EXPECT_EQ(int(sheet->textureSize.width), image->width);
        EXPECT_EQ(int(sheet->textureSize.height), image->height);

        for (const FrameSpec& f : kFrames) {
            // The table mixes frames of both atlases; only those of the current one are looked up.
            if (base != f.atlas) continue;
            const fl::SpriteFrameData* frame = sheet->findFrame(f.name);
            ASSERT_NE(frame, nullptr) << f.name;
            EXPECT_FALSE(frame->rotated);
            EXPECT_EQ(int(frame->rect.size.width), f.w);
            EXPECT_EQ(int(frame->rect.size.height), f.h);
            EXPECT_EQ(int(frame->originalSize.width), f.w);
            // The expected frame is drawn again in Cairo's premultiplied form. The texture was
            // found to be premultiplied above, so the bytes can be compared directly.
            Raster expected = rasterFromSurface(test::patternSurface(f.w, f.h, f.seed).get());
            int x0 = int(frame->rect.origin.x), y0 = int(frame->rect.origin.y);
            int wrong = 0;
            // Differences are counted rather than checked one by one, since a 160x80 frame alone
            // has 51200 channel values and would flood the output.
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x)
                    for (int c = 0; c < 4; ++c)
                        wrong += image->pixels[(size_t(y0 + y) * image->width + size_t(x0 + x)) * 4 + c] !=
                                 expected.pixel(x, y)[c];
            EXPECT_EQ(wrong, 0) << f.name << " differs in " << wrong << " channel values";
        }
    }
}

TEST(AtlasFilesTest, PicturesDecodeToTheirStraightAlphaPixels) {
    Raster r(3, 2, false);
    // The translucent pixels would expose a detour through premultiplied form: 200 at alpha 64
    // becomes 50, which turns back into 199.
    const uint8_t pixels[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 0, 0},
                                  {10, 20, 30, 255}, {200, 100, 50, 64}, {255, 255, 255, 1}};
    // Fills row by row, three pixels to a row: i = 4 goes to x 1, y 1.
    for (int i = 0; i < 6; ++i) std::copy_n(pixels[i], 4, r.pixel(i % 3, i / 3));
    std::vector<uint8_t> png = encodePng(r);
    std::optional<fl::Image> back = fl::decodeImage(png.data(), png.size(), "test.png");
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->premultiplied);
    EXPECT_EQ(back->pixels, r.rgba);

    // A premultiplied picture (Cairo's form) comes back straight, within rounding.
    Raster pm = rasterFromSurface(test::patternSurface(20, 10, 3).get());
    std::vector<uint8_t> png2 = encodePng(pm);
    std::optional<fl::Image> back2 = fl::decodeImage(png2.data(), png2.size(), "pm.png");
    ASSERT_TRUE(back2.has_value());
    // Going to straight alpha and back rounds twice, so the values are compared in premultiplied
    // form with a tolerance of 1.
    back2->premultiplyAlpha();
    for (size_t i = 0; i < pm.rgba.size(); ++i) EXPECT_NEAR(back2->pixels[i], pm.rgba[i], 1) << i;
}

TEST(AtlasFilesTest, TheSameInputGivesTheSameBytes) {
    AssetPipeline a = makePipeline(), b = makePipeline();
    ASSERT_TRUE(a.pack());
    ASSERT_TRUE(b.pack());
    // The two pipelines are built separately and encoded with different arguments, neither of
    // which may change the output.
    std::map<std::string, std::vector<uint8_t>> first = a.encode(1), second = b.encode(4);
    ASSERT_EQ(first.size(), second.size());
    // Equal sizes together with finding each path of the first map in the second prove that both
    // hold the same paths; at() throws if one is missing. Comparing inside EXPECT_TRUE keeps whole
    // files out of a failure message.
    for (const auto& [path, bytes] : first) EXPECT_TRUE(second.at(path) == bytes) << path;
}

TEST(AtlasFilesTest, TheSinkRefusesBadNamesAndSecondCopies) {
    AssetPipeline p("unused");
    Surface s = test::patternSurface(4, 4, 1);
    p.addFrame("textures/a-hd", "x.png", s.get());
    // Counted after the one good frame, so the loop below measures only what the bad calls add.
    const size_t before = p.errors().size();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The calls are stored and run later in table order. They share one pipeline, and the first
    // and the seventh depend on the atlas that already holds x.png.
    const Case cases[] = {
        {"the same frame twice in one atlas", [&] { p.addFrame("textures/a-hd", "x.png", s.get()); }},
        {"an atlas given with its extension", [&] { p.addFrame("textures/b-hd.plist", "y.png", s.get()); }},
        {"an atlas outside the root", [&] { p.addFrame("../b-hd", "y.png", s.get()); }},
        {"a frame name with a folder", [&] { p.addFrame("textures/a-hd", "sub/y.png", s.get()); }},
        {"a picture that is not a PNG", [&] { p.addPicture("images/bg.jpg", s.get()); }},
        {"an absolute file path", [&] { p.addFile("/etc/x", {1}); }},
        {"a file where an atlas texture goes", [&] { p.addFile("textures/a-hd.pvr.ccz", {1}); }},
        {"a null surface", [&] { p.addPicture("images/none.png", nullptr); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].call();
        // Each refusal must add exactly one error, so after the third call, i = 2, the count is
        // before + 3.
        EXPECT_EQ(p.errors().size(), before + i + 1) << cases[i].what;
    }
    FrameSize size;
    // Refusing the second copy must not remove the first, and the refused frame must not be found.
    EXPECT_TRUE(p.frameSize("textures/a-hd", "x.png", &size));
    EXPECT_FALSE(p.frameSize("textures/a-hd", "sub/y.png", &size));
    // All pictures and files offered above were bad, so nothing may have been stored despite the
    // errors.
    EXPECT_EQ(p.pictures().size(), 0u);
    EXPECT_EQ(p.files().size(), 0u);
}

}  // namespace
}  // namespace assetgen

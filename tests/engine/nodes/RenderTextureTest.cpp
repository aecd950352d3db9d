/*
 * Checks that a RenderTexture sends drawing to its own target, gives the screen back afterwards,
 * and can save its pixels as JPEG or PNG. Most checks use the fixture's recording renderer, which
 * reads no pixels back; the saving test swaps in one that returns a fixed picture. The current
 * renderer is shared state, so a test that changes it puts the fixture's back.
 */
#include "engine/nodes/RenderTexture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../render/RecordingRendererFixture.h"
#include "../resources/ResourceTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"

namespace fl {
namespace {

// Reads back a fixed picture, as a drawing backend would after rendering.
class PixelRenderer : public RecordingRenderer {
public:
    // Replaces the buffer with 2 x 2 pixels of four bytes each, 16 in all. It writes through all
    // three pointers, so callers must pass real ones.
    bool readPixels(std::vector<uint8_t>* rgba, int* w, int* h) override {
        *rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        *w = 2;
        *h = 2;
        return true;
    }
};

class RenderTextureTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // Relative file names given to saveToFile land in this scratch directory, which is where
        // the tests look for them.
        FileUtils::getInstance()->setWritablePath(dir.path + "/");
    }
    fltest::ScratchDir dir;
};

TEST_F(RenderTextureTest, WithoutARendererThereIsNone) {
    Renderer::setCurrent(nullptr);
    fltest::LogCapture log;
    EXPECT_EQ(RenderTexture::create(64, 64), nullptr);
    EXPECT_TRUE(log.has("no renderer"));
    // With a renderer in place again, the zero width alone must make the next create fail.
    Renderer::setCurrent(&renderer);
    EXPECT_EQ(RenderTexture::create(0, 64), nullptr);
}

TEST_F(RenderTextureTest, DrawsATreeIntoItsTargetThenReturnsToTheScreen) {
    RenderTexture* rt = RenderTexture::create(96, 64);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getContentSize(), Size(96, 64));
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getRenderTarget()->getTexture());

    Node* tree = Node::create();
    Sprite* s = Sprite::createWithTexture(solidTexture(8, 8));
    s->setPosition(20, 20);
    tree->addChild(s);
    rt->drawNode(tree);
    ASSERT_EQ(renderer.getCalls().size(), 1u);
    EXPECT_EQ(renderer.getCalls()[0].target, rt->getRenderTarget());
    // A null target means the screen.
    EXPECT_EQ(renderer.getRenderTarget(), nullptr);
    EXPECT_FALSE(rt->isDrawing());

    // Culling follows the target, not the screen: x 1500 is off a 960-point view but on a 2000-pixel target.
    renderer.clear();
    RenderTexture* wide = RenderTexture::create(2000, 100);
    ASSERT_NE(wide, nullptr);
    s->setPosition(1500, 20);
    wide->drawNode(tree);
    EXPECT_EQ(renderer.getCalls().size(), 1u);

    // This backend reads nothing back: nothing to save, said in the log.
    fltest::LogCapture log;
    EXPECT_FALSE(rt->getPixels(nullptr, nullptr, nullptr));
    EXPECT_FALSE(rt->saveToFile("record.jpg"));
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(RenderTextureTest, SavesWhatWasReadBackAsJpegOrPng) {
    PixelRenderer pixels;
    // Must precede create and begin, so that the target is set on this renderer and the pixels are
    // read from it.
    Renderer::setCurrent(&pixels);
    RenderTexture* rt = RenderTexture::create(2, 2);
    ASSERT_NE(rt, nullptr);
    rt->begin(Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixels.getRenderTarget(), rt->getRenderTarget());
    rt->end();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(rt->getPixels(&rgba, &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);

    ASSERT_TRUE(rt->saveToFile("record.jpg"));
    std::ifstream jpg(dir.file("record.jpg"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(jpg)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 3u);
    // A JPEG starts with the bytes FF D8. The cast matters where char is signed: FF would
    // otherwise compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);

    ASSERT_TRUE(rt->saveToFile(dir.file("shot.png")));
    std::optional<Image> png = loadPngFile(dir.file("shot.png"));
    ASSERT_TRUE(png);
    // PNG is lossless, so the pixels must match exactly, row order included; JPEG allows no such
    // check.
    EXPECT_EQ(png->pixels, rgba);
    // The local renderer is about to be destroyed, so it must not stay current.
    Renderer::setCurrent(&renderer);
}

}  // namespace
}  // namespace fl

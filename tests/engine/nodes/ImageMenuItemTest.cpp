/*
 * Checks which picture a menu item shows when it is idle, held or disabled, and when a tap
 * activates it. Touches go through the real event dispatcher to a menu in a running scene, and the
 * scene is then drawn with a recording renderer. Because the three frames share one atlas, the
 * horizontal texture coordinate of the drawn quad reveals which frame is visible. Items built from
 * picture files are checked by size and texture cache key instead.
 */
#include "engine/nodes/ImageMenuItem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../render/RecordingRendererFixture.h"
#include "../resources/ResourceTestSupport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrame.h"

namespace fl {
namespace {

// Normal, pressed and disabled frames side by side in one 64 x 16 atlas, 20 x 10 each.
constexpr float kNormalU = 0, kPressedU = 20 / 64.f, kDisabledU = 40 / 64.f;

class ImageMenuItemTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        Texture* atlas = solidTexture(64, 16);
        const char* names[] = {"btn_normal.png", "btn_press.png", "btn_disable.png"};
        // Frame i starts at x = 20 * i, so its left edge has u = 20 * i / 64: 0, 0.3125 and 0.625.
        for (int i = 0; i < 3; ++i) {
            SpriteFrameCache::getInstance()->addSpriteFrame(
                SpriteFrame::create(atlas, Rect(20.f * i, 0, 20, 10)), names[i]);
        }
        scene = runScene();
        menu = Menu::create();
        // With the menu at the origin, item positions and touch points use the same coordinates.
        menu->setPosition(Vec2());
        scene->addChild(menu);
    }
    static void touch(TouchPhase phase, float x, float y) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, Vec2(x, y));
    }
    // The u of the one picture drawn (the item's visible image), or -1.
    float drawnU() {
        // Clears earlier calls so the count covers this frame alone. The -1 returned on a wrong
        // count matches none of the frames' u values.
        renderer.clear();
        renderer.beginFrame(Size(960, 640), Color4B());
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        const auto& calls = renderer.getCalls();
        EXPECT_EQ(calls.size(), 1u);
        return calls.size() == 1 ? calls[0].vertices[0].u : -1;
    }
    ImageMenuItem* addItem(ImageMenuItem* item) {
        // A failed creation passes straight through, so the caller's own assertion reports it
        // instead of a crash here.
        if (!item) return nullptr;
        item->setPosition(200, 200);
        menu->addChild(item);
        return item;
    }

    Scene* scene = nullptr;
    Menu* menu = nullptr;
    int activations = 0;
};

TEST_F(ImageMenuItemTest, FramesShowNormalPressedWhileHeldAndDisabled) {
    ImageMenuItem* item = addItem(ImageMenuItem::createWithSpriteFrameNames(
        "btn_normal.png", "btn_press.png", "btn_disable.png", [this](MenuItem*) { ++activations; }));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(20, 10));
    EXPECT_NEAR(drawnU(), kNormalU, 1e-6f);

    // This point and the later (195, 198) lie on opposite sides of the item's position (200, 200),
    // both inside its 20 x 10 box.
    touch(TouchPhase::Began, 205, 203);
    EXPECT_NEAR(drawnU(), kPressedU, 1e-6f);
    // The pressed picture has to last across a frame between two touch events.
    step();
    touch(TouchPhase::Moved, 195, 198);  // still on the item
    EXPECT_NEAR(drawnU(), kPressedU, 1e-6f);
    EXPECT_EQ(activations, 0);
    touch(TouchPhase::Ended, 195, 198);
    EXPECT_EQ(activations, 1);
    EXPECT_NEAR(drawnU(), kNormalU, 1e-6f);

    item->setEnabled(false);
    EXPECT_NEAR(drawnU(), kDisabledU, 1e-6f);
    // A full tap on a disabled item must change neither the activation count nor the picture.
    touch(TouchPhase::Began, 200, 200);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(activations, 1);
    EXPECT_NEAR(drawnU(), kDisabledU, 1e-6f);
}

TEST_F(ImageMenuItemTest, AMissingNormalImageMakesNoItemAndOtherMissingImagesShowTheNormalOne) {
    fltest::LogCapture log;
    EXPECT_EQ(ImageMenuItem::createWithSpriteFrameNames("nope.png", "btn_press.png"), nullptr);
    EXPECT_TRUE(log.has("nope.png")) << log.all();
    EXPECT_EQ(ImageMenuItem::createWithSpriteFrameNames("", "btn_press.png"), nullptr);

    // Discards the messages of the failed creations, so the checks below see just this item's
    // warnings.
    log.lines.clear();
    ImageMenuItem* item = addItem(
        ImageMenuItem::createWithSpriteFrameNames("btn_normal.png", "gone_press.png", "gone_disable.png"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(log.has("gone_press.png")) << log.all();
    EXPECT_TRUE(log.has("gone_disable.png")) << log.all();
    touch(TouchPhase::Began, 200, 200);
    // The item does enter its pressed state; just the picture falls back to the normal one.
    EXPECT_TRUE(item->isSelected());
    EXPECT_NEAR(drawnU(), kNormalU, 1e-6f);
    touch(TouchPhase::Ended, 200, 200);
    item->setEnabled(false);
    EXPECT_NEAR(drawnU(), kNormalU, 1e-6f);
}

TEST_F(ImageMenuItemTest, PictureFilesComeThroughTheTextureCache) {
    fltest::ScratchDir dir;
    FileUtils::getInstance()->setAssetRoot(dir.path);
    std::filesystem::create_directories(dir.file("ui"));
    // The two pictures differ in size, so the content size below shows that the item's box comes
    // from the normal one.
    writePng(dir.file("ui/n.png"), 16, 8, std::vector<uint8_t>(16 * 8 * 4, 255));
    writePng(dir.file("ui/p.png"), 24, 12, std::vector<uint8_t>(24 * 12 * 4, 255));

    ImageMenuItem* item =
        addItem(ImageMenuItem::create("ui/n.png", "ui/p.png", [this](MenuItem*) { ++activations; }));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(16, 8));
    auto* pressed = dynamic_cast<Sprite*>(item->getPressedImage());
    ASSERT_NE(pressed, nullptr);
    // The cache key is the path as passed to create(), relative to the asset root, not the full
    // path on disk.
    EXPECT_EQ(pressed->getTexture(), TextureCache::getInstance()->getTextureForKey("ui/p.png"));
    // With no disabled picture given, the getter returns null and not the normal image.
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    touch(TouchPhase::Began, 200, 200);
    touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(activations, 1);

    fltest::LogCapture log;
    EXPECT_EQ(ImageMenuItem::create("ui/none.png", "ui/p.png"), nullptr);
    EXPECT_TRUE(log.has("ui/none.png")) << log.all();
}

}  // namespace
}  // namespace fl

/*
 * Checks the score arithmetic of GameManager and the way it cuts an item sheet into two cached
 * animations. For the cutting test, Sheet paints each cell in its own colour, the manager builds
 * animations from the registered frame, and the colour at the middle of each resulting frame tells
 * which cell it shows. The manager lives on between tests, so each score case sets its own start
 * value.
 */
#include <cstdint>
#include <vector>

#include "GameFixture.h"
#include "engine/render/Texture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameManager.h"

namespace gametest {
namespace {

using GameManagerTest = GameTest;

TEST_F(GameManagerTest, ScoreKeepsTheWholePartTowardZero) {
    // The sums are cut toward zero, not rounded down: 10 - 2.7 = 7.3 gives 7, and -3 - 0.5 = -3.5
    // gives -3 where rounding down would give -4.
    struct Case {
        int start;
        float add;
        int want;
    } cases[] = {{10, 0.5f, 10}, {10, 2.7f, 12}, {10, -2.7f, 7}, {0, -0.5f, 0}, {-3, -0.5f, -3}};
    GameManager* gm = GameManager::getInstance();
    for (const Case& c : cases) {
        gm->setGameScore(c.start);
        gm->score(c.add);
        EXPECT_EQ(gm->getGameScore(), c.want) << c.start << " + " << c.add;
    }
}

// An item sheet of 4 x 2 cells of 20 x 10 pixels, each cell a colour of its
// own, stored upright or turned a quarter clockwise as an atlas packer does.
struct Sheet {
    static constexpr int kW = 80, kH = 20;
    std::vector<uint8_t> pixels;
    int texW = 0, texH = 0;

    // The first row gets 10, 20, 30, 40 and the second 50, 60, 70, 80, so one value names exactly
    // one cell.
    static uint8_t cellColour(int col, int row) { return static_cast<uint8_t>(10 + 40 * row + 10 * col); }

    explicit Sheet(bool rotated) {
        texW = rotated ? kH : kW;
        texH = rotated ? kW : kH;
        // Filling with 255 makes every pixel opaque; afterwards only the red byte is overwritten.
        pixels.assign(static_cast<size_t>(texW * texH * 4), 255);
        for (int uy = 0; uy < kH; ++uy) {
            for (int ux = 0; ux < kW; ++ux) {
                // Upright (ux, uy), y down; turned clockwise it lands at (kH - 1 - uy, ux).
                int tx = rotated ? kH - 1 - uy : ux;
                // In the turned sheet the upright top left pixel (0, 0) lands at (19, 0) and the
                // bottom right one (79, 19) at (0, 79).
                int ty = rotated ? ux : uy;
                pixels[static_cast<size_t>((ty * texW + tx) * 4)] = cellColour(ux / 20, uy / 10);
            }
        }
    }
    // The red value at the middle of the texture region a frame shows.
    uint8_t middleOf(const fl::SpriteFrame* f) const {
        const fl::Rect& r = f->getRect();
        // A turned frame keeps its upright width and height in the rectangle, while the region in
        // the texture has them swapped. The first cell, 20 x 10, covers 10 x 20 pixels from (10,
        // 0), so its middle is (15, 10), where the red value is 10.
        float w = f->isRotated() ? r.size.height : r.size.width;
        float h = f->isRotated() ? r.size.width : r.size.height;
        int x = static_cast<int>(r.origin.x + w / 2), y = static_cast<int>(r.origin.y + h / 2);
        return pixels[static_cast<size_t>((y * texW + x) * 4)];
    }
};

TEST_F(GameManagerTest, ItemSheetBecomesAnAppearingRowAndAnIdleRow) {
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "rotated sheet" : "upright sheet");
        // Both passes use the same animation names, so the cache is dropped to keep the second
        // from finding the first one's animations.
        fl::AnimationCache::destroyInstance();
        Sheet sheet(rotated);
        fl::Texture* texture = fl::Texture::create(sheet.texW, sheet.texH, sheet.pixels.data(), true);
        ASSERT_NE(texture, nullptr);
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(
            fl::SpriteFrame::create(texture, fl::Rect(0, 0, Sheet::kW, Sheet::kH), rotated, fl::Vec2(),
                                    fl::Size(Sheet::kW, Sheet::kH)),
            "speed.png");

        GameManager::getInstance()->initPlayerItemAnimations("speed.png", "speed", 0.3f);

        struct Row {
            const char* key;
            float delay;
        } rows[] = {{"speed_0", 0.1f}, {"speed_1", 0.3f}};
        for (int row = 0; row < 2; ++row) {
            fl::Animation* a = fl::AnimationCache::getInstance()->getAnimation(rows[row].key);
            ASSERT_NE(a, nullptr) << rows[row].key;
            // The delay passed in, 0.3, belongs to the idle row; the appearing row is expected at
            // 0.1.
            EXPECT_FLOAT_EQ(a->getDelayPerUnit(), rows[row].delay);
            ASSERT_EQ(a->getFrameCount(), 4u);
            for (int col = 0; col < 4; ++col) {
                const fl::SpriteFrame* f = a->getFrame(static_cast<size_t>(col));
                EXPECT_EQ(f->getOriginalSize(), fl::Size(20, 10));
                EXPECT_EQ(sheet.middleOf(f), Sheet::cellColour(col, row))
                    << rows[row].key << " frame " << col;
            }
        }
    }
}

TEST_F(GameManagerTest, MissingItemSheetIsLoggedAndMakesNoAnimation) {
    // This test registers no frame under that name, so there is no sheet to cut and neither of the
    // two rows may reach the cache.
    GameManager::getInstance()->initPlayerItemAnimations("coin0.png", "coin_small", 0.1f);
    EXPECT_TRUE(logged("coin0.png not found"));
    EXPECT_FALSE(fl::AnimationCache::getInstance()->hasAnimation("coin_small_0"));
    EXPECT_FALSE(fl::AnimationCache::getInstance()->hasAnimation("coin_small_1"));
}

}  // namespace
}  // namespace gametest

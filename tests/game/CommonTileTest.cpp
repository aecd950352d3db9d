// Destructible blocks: idle loop, obstacle list, and the item drop posted as they leave.

#include "GameEvents.h"
#include "MapObjectFixture.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "game/objects/CommonTile.h"

namespace gametest {
namespace {

class CommonTileTest : public MapObjectTest {
protected:
    void SetUp() override {
        MapObjectTest::SetUp();
        fl::NotificationCenter::getInstance()->addObserver(
            this, [this](fl::Ref* payload) { drops.push_back(payload); }, GameEvents::kCreatePlayerItem);
    }
    // A block as the map builder makes one: in the obstacle list, then on the map.
    CommonTile* block(int col, int row) {
        CommonTile* tile = CommonTile::create(cell("t-石块"));
        MapUtil::addToList(mapUtil->getObstacles(), tile);
        return place(tile, col, row);
    }
    std::vector<fl::Ref*> drops;
};

TEST_F(CommonTileTest, ADestroyedBlockLeavesTheObstacleListAndPostsOneItemDropWithItself) {
    CommonTile* tile = block(4, 5);
    fl::RefPtr<CommonTile> keep(tile);
    ASSERT_TRUE(MapUtil::listContains(mapUtil->getObstacles(), tile));
    tile->doTileDestory();
    step(framesFor(0.4f) - 2);
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(MapUtil::listContains(mapUtil->getObstacles(), tile));
    step(4);
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getObstacles(), tile));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], tile);
    EXPECT_EQ(tile->getCol(), 4);
    EXPECT_EQ(tile->getRow(), 5);
    step(framesFor(1));
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(CommonTileTest, ABlockIdlesAndNeverAttacks) {
    srand48(7);
    const int pause = static_cast<int>(lrand48() % 15 + 5);
    srand48(7);
    CommonTile* tile = block(2, 2);
    fl::Animation* idle = fl::AnimationCache::getInstance()->getAnimation("t-石块_0");
    ASSERT_NE(idle, nullptr);
    // Still for the whole pause: the attack loop would have animated at once.
    step(framesFor(static_cast<float>(pause)) - 2);
    EXPECT_TRUE(tile->isFrameDisplayed(tile->getFirstFrame()));
    EXPECT_FALSE(tile->isFrameDisplayed(idle->getFrame(1)));
    step(framesFor(0.3f) + 2);
    EXPECT_TRUE(tile->isFrameDisplayed(idle->getFrame(1)));
}

TEST_F(CommonTileTest, ABlockWithoutDestructionAnimationStaysAndDropsNothing) {
    fl::RefPtr<MapCell> hard = MapCell::create("t-硬块", "t_block.png", "t", 5, 0.5f, 1.0f);
    hard->setAnimations({CellAnimation::create("0", 40, 40, 4, 0.2f, 0, 0)});
    CommonTile* tile = CommonTile::create(hard.get());
    MapUtil::addToList(mapUtil->getObstacles(), tile);
    place(tile, 3, 3);
    tile->doTileDestory();
    step(framesFor(2));
    EXPECT_EQ(tile->getParent(), layer);
    EXPECT_TRUE(MapUtil::listContains(mapUtil->getObstacles(), tile));
    EXPECT_TRUE(drops.empty());
}

TEST_F(CommonTileTest, BlocksLeavingAfterTheBuilderWasClearedReadNoDataFiles) {
    // The game scene clears the builder as it leaves; its blocks exit afterwards.
    CommonTile* tile = block(1, 1);
    fl::RefPtr<CommonTile> keep(tile);
    mapUtil->dispose();
    tile->removeFromParent();
    EXPECT_TRUE(mapUtil->getMapCells().empty());
    EXPECT_TRUE(mapUtil->getObstacles().empty());
}

}  // namespace
}  // namespace gametest

// Ground and plain scenery tiles.

#include "GameEvents.h"
#include "MapObjectFixture.h"
#include "engine/events/NotificationCenter.h"
#include "game/objects/GroundTile.h"

namespace gametest {
namespace {

class GroundTileTest : public MapObjectTest {
protected:
    void SetUp() override {
        MapObjectTest::SetUp();
        // The counter goes up for each kCreatePlayerItem notification posted while a test runs, so
        // a drop made anywhere during destruction shows up in it.
        fl::NotificationCenter::getInstance()->addObserver(
            this, [this](fl::Ref*) { ++drops; }, GameEvents::kCreatePlayerItem);
    }
    int drops = 0;
};

TEST_F(GroundTileTest, PlainGroundIsWalkableBackgroundWithoutUpdate) {
    GroundTile* ground = place(GroundTile::create(cell("t-地面")), 6, 3);
    // A tile whose entry calls for no per-frame work stays off the update list.
    EXPECT_FALSE(ground->isUpdateScheduled());
    EXPECT_EQ(ground->getLocalZOrder(), -170);
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getObstacles(), ground));
    // Drawn under an object of row 0 standing on the same layer.
    GroundTile* scenery = place(GroundTile::create(cell("t-左上")), 1, 0);
    const auto& order = layer->getChildren();
    EXPECT_LT(std::find(order.begin(), order.end(), ground), std::find(order.begin(), order.end(), scenery));
}

TEST_F(GroundTileTest, DestroyedSceneryLeavesTheObstacleListAndDropsNothing) {
    // Scenery of a type without a class of its own, with a destruction animation.
    fl::RefPtr<MapCell> bush = MapCell::create("t-灌木", "t_block.png", "t", 1, 0.5f, 1.0f);
    bush->setAnimations({CellAnimation::create("0", 40, 40, 4, 0.2f, 0, 0),
                         CellAnimation::create("2", 40, 40, 4, 0.1f, 0, 40)});
    GroundTile* tile = GroundTile::create(bush.get());
    // The list entry is made by hand, so that its absence at the end can only come from the
    // destruction.
    MapUtil::addToList(mapUtil->getObstacles(), tile);
    place(tile, 2, 2);
    // Removal from the layer gives up the parent's reference, so this handle keeps the tile
    // readable for the checks after it.
    fl::RefPtr<GroundTile> keep(tile);
    EXPECT_TRUE(tile->isUpdateScheduled());
    tile->doTileDestory();
    // Animation "2" runs 4 frames of 0.1 s, which is 0.4 s or 24 steps at 60 a second; the two
    // extra steps leave room for the removal that follows it.
    step(framesFor(0.4f) + 2);
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getObstacles(), tile));
    EXPECT_EQ(drops, 0);
}

}  // namespace
}  // namespace gametest

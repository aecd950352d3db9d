// Building footprints: the building itself and the blockers on its cells.

#include "MapObjectFixture.h"
#include "game/objects/BigBuilding.h"
#include "game/objects/EmptyObject.h"

namespace gametest {
namespace {

class EmptyObjectTest : public MapObjectTest {
protected:
    EmptyObject* blocker(int col, int row) {
        EmptyObject* b = EmptyObject::createWithSpriteFrameName("cl_shui13.png");
        EXPECT_NE(b, nullptr);
        b->setCol(col);
        b->setRow(row);
        layer->addChild(b);
        return b;
    }
};

TEST_F(EmptyObjectTest, BlockersJoinTheObstacleListOnEnteringAndLeaveItOnExit) {
    EmptyObject* b = blocker(9, 8);
    fl::RefPtr<EmptyObject> keep(b);
    ASSERT_EQ(mapUtil->getObstacles().size(), 1u);
    EXPECT_EQ(mapUtil->getObstacles()[0].get(), b);
    // Not placed and not drawn: only its cell counts.
    EXPECT_EQ(b->getPosition(), fl::Vec2(0, 0));
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->getType(), 0);
    EXPECT_FALSE(b->isUpdateScheduled());
    b->removeFromParent();
    EXPECT_TRUE(mapUtil->getObstacles().empty());
    // Entering again does not count it twice.
    layer->addChild(b);
    layer->removeChild(b, false);
    layer->addChild(b);
    EXPECT_EQ(mapUtil->getObstacles().size(), 1u);
}

TEST_F(EmptyObjectTest, FlamesReachingAFootprintDestroyNothingThere) {
    // A building 3 x 2 on column 10, row 8, with blockers on columns 9 to 11 of rows 8 and 7.
    BigBuilding* house = place(BigBuilding::create(cell("t-树屋")), 10, 8);
    std::vector<EmptyObject*> blockers;
    for (int row : {8, 7}) {
        for (int col = 9; col <= 11; ++col) blockers.push_back(blocker(col, row));
    }
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getObstacles(), house));
    EXPECT_EQ(mapUtil->getObstacles().size(), 6u);
    EXPECT_TRUE(house->isUpdateScheduled());
    // The building stands on the bottom centre of its own cell.
    EXPECT_EQ(house->getPosition(), fl::Vec2(840, 880 - 9 * 80));

    for (const auto& obstacle : MapObjectVector(mapUtil->getObstacles())) obstacle->doTileDestory();
    step(framesFor(2));
    EXPECT_EQ(house->getParent(), layer);
    EXPECT_EQ(mapUtil->getObstacles().size(), 6u);
    for (EmptyObject* b : blockers) EXPECT_EQ(b->getParent(), layer);
    EXPECT_EQ(_audio->countCalls("playEffect"), 0);
}

TEST_F(EmptyObjectTest, AMissingFrameIsLoggedAndTheCellStillBlocks) {
    EmptyObject* b = EmptyObject::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(logged("Invalid spriteFrameName: no_such_frame.png"));
    b->setCol(3);
    b->setRow(2);
    layer->addChild(b);
    EXPECT_TRUE(MapUtil::listContains(mapUtil->getObstacles(), b));
}

}  // namespace
}  // namespace gametest

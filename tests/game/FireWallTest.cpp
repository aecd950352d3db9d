// Walls of fire: placement just left of the map, the fire box, one successor after
// exactly 500 frames, leaving at the map's width, and no two walls on the same columns.

#include "ObjectsFixture.h"
#include "game/objects/FireWall.h"

namespace gametest {
namespace {

class FireWallTest : public ObjectsTest {
protected:
    std::vector<FireWall*> walls(int row) const {
        std::vector<FireWall*> out;
        for (fl::Node* child : layer->getChildren()) {
            auto* wall = dynamic_cast<FireWall*>(child);
            if (wall && wall->getRow() == row) out.push_back(wall);
        }
        return out;
    }
};

TEST_F(FireWallTest, AWallStartsLeftOfTheMapAndCrossesItAPointAFrame) {
    FireWall* wall = build<FireWall>("o-火墙", 0, 3);
    EXPECT_EQ(wall->getAnchorPoint(), fl::Vec2(1, 0));
    EXPECT_EQ(wall->getPosition(), fl::Vec2(0, kMapHeight - 4 * kTile));
    EXPECT_EQ(wall->getLocalZOrder(), 10000);
    step(100);
    EXPECT_FLOAT_EQ(wall->getPositionX(), 100);
    EXPECT_FLOAT_EQ(wall->getDistance(), 100);
}

TEST_F(FireWallTest, EachWallSendsExactlyOneSuccessorAfterFiveHundredFrames) {
    FireWall* wall = build<FireWall>("o-火墙", 0, 3);
    step(499);
    EXPECT_EQ(walls(3).size(), 1u);
    step(1);
    ASSERT_EQ(walls(3).size(), 2u);
    FireWall* next = walls(3)[0] == wall ? walls(3)[1] : walls(3)[0];
    EXPECT_EQ(next->getPositionX(), 0);
    EXPECT_EQ(next->getCol(), 0);
    step(499);
    EXPECT_EQ(walls(3).size(), 2u);
    // The first wall's second 500 frames send nothing more; the successor sends its own.
    step(1);
    EXPECT_EQ(walls(3).size(), 3u);
}

TEST_F(FireWallTest, AWallLeavesTheMapOnceItHasCrossedItsWidth) {
    fl::RefPtr<FireWall> wall(build<FireWall>("o-火墙", 0, 2));
    const int width = static_cast<int>(kCols * kTile);
    step(width - 1);
    EXPECT_EQ(wall->getParent(), layer);
    step(1);
    EXPECT_EQ(wall->getParent(), nullptr);
}

TEST_F(FireWallTest, TheWallBurnsTheCellRightOfItsEdgeAndNobodyOnceTheGameIsOver) {
    build<FireWall>("o-火墙", 0, 3);
    HitCountingPlayer* p = addPlayer(3, 3);
    // The fire box spans the 80 points left of the wall's edge, tested before each frame's
    // step: it first overlaps the player's box (x from 250) on frame 252.
    step(251);
    EXPECT_TRUE(p->hits.empty());
    step(2);
    EXPECT_FALSE(p->hits.empty());
    const size_t hits = p->hits.size();
    gm->setIsGameOver(true);
    step(30);
    EXPECT_EQ(p->hits.size(), hits);
    standOn(p, 3, 5);
    gm->setIsGameOver(false);
    step(30);
    EXPECT_EQ(p->hits.size(), hits);
}

TEST_F(FireWallTest, TwoWallsOnOneRowSendOneSuccessorBetweenThem) {
    build<FireWall>("o-火墙", 0, 4);
    build<FireWall>("o-火墙", 0, 4);
    step(500);
    EXPECT_EQ(walls(4).size(), 3u);
}

}  // namespace
}  // namespace gametest

// Conveyors: hidden and still on the first frame, kept in the conveyor list
// while on the map, and the carrying speed their contact test would give.

#include "ObjectsFixture.h"
#include "game/objects/LvDai.h"

namespace gametest {
namespace {

class LvDaiTest : public ObjectsTest {};

TEST_F(LvDaiTest, AConveyorHidesOnItsFirstFrameAndLeavesItsListWithTheMap) {
    // The list entry is there without a step, so it comes from building and not from the first
    // update.
    LvDai* belt = build<LvDai>("o-传送带", 4, 4);
    ASSERT_TRUE(MapUtil::listContains(mapUtil->getConveyors(), belt));
    EXPECT_TRUE(belt->isVisible());
    // One step is enough for the belt to hide and stop its updates, yet it stays a child of the
    // layer and in the list.
    step(1);
    EXPECT_FALSE(belt->isVisible());
    EXPECT_FALSE(belt->isUpdateScheduled());
    EXPECT_EQ(belt->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(belt->getParent(), layer);
    EXPECT_TRUE(MapUtil::listContains(mapUtil->getConveyors(), belt));
    // Without this handle the removal could free the belt before the list is searched for it.
    fl::RefPtr<LvDai> keep(belt);
    belt->removeFromParent();
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getConveyors(), belt));
}

TEST_F(LvDaiTest, AConveyorDoesNotCarryThePlayer) {
    build<LvDai>("o-传送带", 4, 4);
    HitCountingPlayer* p = addPlayer(4, 4);
    const fl::Vec2 at = p->getPosition();
    // 60 steps with the player on the belt's own cell: position and carrying speed must both stay
    // as they were.
    step(framesFor(1));
    EXPECT_EQ(p->getPosition(), at);
    EXPECT_EQ(p->getLvDaiSpeed(), fl::Vec2(0, 0));
}

// The contact test is called directly here, as a belt left to itself does not move the player.
// Values 0 to 3 of "dir" give up, down, left and right; a value outside them, such as 7, still
// reports contact but gives zero speed and no direction.
TEST_F(LvDaiTest, TheContactTestSetsTheSpeedOfTheConveyorsDirection) {
    struct Case {
        const char* arg;
        fl::Vec2 speed;
        WalkDirection direction;
    } cases[] = {{"0", {0, 1}, WalkDirection::Up},
                 {"1", {0, -1}, WalkDirection::Down},
                 {"2", {-1, 0}, WalkDirection::Left},
                 {"3", {1, 0}, WalkDirection::Right},
                 {"7", {0, 0}, WalkDirection::None}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // The entry is made in code so that each case can carry its own "dir" value.
        fl::RefPtr<MapCell> entry = MapCell::create("o-带", "t_obj.png", "t", 8, 0.5f, 1.0f);
        entry->setAnimations({CellAnimation::create("0", 40, 40, 4, 0.1f, 0, 0)});
        entry->setArgs({CellArg::create("dir", c.arg)});
        LvDai* belt = LvDai::create(entry.get());
        // Type, column and row are set before the belt is added, so it enters the layer with its
        // cell known.
        belt->setType(8);
        belt->setCol(4);
        belt->setRow(4);
        layer->addChild(belt);
        HitCountingPlayer* p = addPlayer(9, 9);
        // At (9, 9) the player is five cells away both ways: no contact, and the speed is left
        // untouched.
        EXPECT_FALSE(belt->checkCollisionWithPlayer(p));
        EXPECT_EQ(p->getLvDaiSpeed(), fl::Vec2(0, 0));
        standOn(p, 4, 4);
        EXPECT_TRUE(belt->checkCollisionWithPlayer(p));
        EXPECT_EQ(p->getLvDaiSpeed(), c.speed);
        EXPECT_EQ(p->getLvDaiDirection(), c.direction);
        // The next case starts without this belt and player, and the manager must not go on
        // pointing at a player that has left the layer.
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
    }
}

}  // namespace
}  // namespace gametest

// The player's movement on a 7 x 7 level: the look-ahead and the stop at
// alignment, the two corner slides and their refusals, the horizontal lanes,
// the border ring, forced walks, row edges crossed at any speed, a slide whose
// blocker goes, and leaving one's own cell.

#include <cmath>

#include "PlayerFixture.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/MapObject.h"

namespace gametest {
namespace {

using WD = WalkDirection;

// Puts the player at exact offsets from a cell's bottom centre, walks it and reads its position
// frame by frame. With 5 points a frame and cells of 80 points the expected numbers can be worked
// out by hand.
class PlayerMovementTest : public PlayerTest {
protected:
    // The player on (3, 3) with blocks on `blocks`, its entrance over, standing.
    Player* ready(const std::vector<std::pair<int, int>>& blocks, int col = 3, int row = 3) {
        // A block may share the player's own cell, as in the test that walks off a blocked cell.
        std::vector<Cell> cells = {{"player", col, row}};
        for (const auto& b : blocks) cells.push_back({"block", b.first, b.second});
        Player* p = start(cells);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        stepUntil([p] { return p->getWalkDirection() == WD::None; }, 200);
        EXPECT_EQ(p->getWalkDirection(), WD::None) << "the entrance ends standing";
        return p;
    }

    static void removeBlock(int col, int row) {
        MapObject* block = obstacleAt(col, row);
        // An ASSERT in a helper ends only the helper; the test that called it runs on.
        ASSERT_NE(block, nullptr);
        block->removeFromParent();
    }
};

TEST_F(PlayerMovementTest, LooksAheadNearAlignmentsAndStopsThere) {
    const fl::Vec2 home = at(3, 3);
    struct Case {
        const char* what;
        fl::Vec2 offset;  // from the cell's bottom centre
        WD direction;
        std::vector<std::pair<int, int>> blocks;
        fl::Vec2 after;  // position after one frame, from the cell's bottom centre
        bool blocked;
    } cases[] = {
        {"up from an alignment, blocked", {0, 0}, WD::Up, {{3, 2}}, {0, 0}, true},
        {"up from an alignment, free", {0, 0}, WD::Up, {}, {0, 5}, false},
        {"up, feet 3 below the edge, blocked: pulled up onto it", {0, -3}, WD::Up, {{3, 2}}, {0, 0}, true},
        {"down from an alignment, blocked", {0, 0}, WD::Down, {{3, 4}}, {0, 0}, true},
        {"down, feet 2 past the edge, blocked: pulled back up", {0, -2}, WD::Down, {{3, 4}}, {0, 0}, true},
        {"down, feet 2 past the edge, free", {0, -2}, WD::Down, {}, {0, -7}, false},
        {"left from an alignment, blocked", {0, 0}, WD::Left, {{2, 3}}, {0, 0}, true},
        {"right, 3 short of the centre, blocked: stops on the centre",
         {-3, 0},
         WD::Right,
         {{4, 3}},
         {0, 0},
         true},
        {"right, 3 short of the centre, free: a whole step", {-3, 0}, WD::Right, {}, {2, 0}, false},
        {"right, 10 past the centre, blocked: no look-ahead yet",
         {10, 0},
         WD::Right,
         {{4, 3}},
         {15, 0},
         false},
        {"left, 10 before the centre, blocked: no look-ahead yet",
         {10, 0},
         WD::Left,
         {{2, 3}},
         {5, 0},
         false},
    };
    // Three short of the centre, a free step of 5 ends 2 past it, but with a block ahead it is cut
    // off at 0. Feet already 2 past the edge are pulled back by those 2. Ten to the side of the
    // centre, the block in the next cell is not looked at yet, so the whole step is taken.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player* p = ready(c.blocks);
        ASSERT_NE(p, nullptr);
        // No frame runs between placing the player and the single step below, so the result shows
        // one decision of the walk.
        p->setPosition(home + c.offset);
        p->walk(c.direction, false);
        step();
        EXPECT_FLOAT_EQ(p->getPosition().x, home.x + c.after.x);
        EXPECT_FLOAT_EQ(p->getPosition().y, home.y + c.after.y);
        EXPECT_EQ(p->getIsCollision(), c.blocked);
        // A stopped player keeps its direction and its walking animation.
        EXPECT_EQ(p->getWalkDirection(), c.direction);
        EXPECT_NE(p->getActionByTag(Player::kWalkActionTag), nullptr);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerMovementTest, CornerSlidesLineUpWithTheFreeLaneAndRefuseOtherwise) {
    const fl::Vec2 home = at(3, 3);
    struct Case {
        const char* what;
        fl::Vec2 offset;
        WD direction;
        std::vector<std::pair<int, int>> blocks;
        WD slide;       // None: no slide, the player stops
        int frames;     // frames until it lines up (the forced walk)
        fl::Vec2 lane;  // where it lines up, from the cell's bottom centre
    } cases[] = {
        {"up, 20 right, blocked up-right: slides left", {20, 0}, WD::Up, {{4, 2}}, WD::Left, 4, {0, 0}},
        {"up, 20 left, blocked up-left: slides right", {-20, 0}, WD::Up, {{2, 2}}, WD::Right, 4, {0, 0}},
        {"down, 20 right, blocked down-right: slides left", {20, 0}, WD::Down, {{4, 4}}, WD::Left, 4, {0, 0}},
        {"up, 20 right, own column blocked: stops", {20, 0}, WD::Up, {{3, 2}}, WD::None, 0, {}},
        {"up, 20 left, own column blocked: stops", {-20, 0}, WD::Up, {{3, 2}, {4, 2}}, WD::None, 0, {}},
        {"left, d = 0.625, upper lane blocked: slides down",
         {0, -50},
         WD::Left,
         {{2, 3}},
         WD::Down,
         6,
         {0, -80}},
        {"left, d = 0.625, lower lane blocked: stops", {0, -50}, WD::Left, {{2, 4}}, WD::None, 0, {}},
        {"right, d = 0.375, lower lane blocked: slides up", {0, -30}, WD::Right, {{4, 4}}, WD::Up, 6, {0, 0}},
        {"right, d = 0.375, upper lane blocked: stops", {0, -30}, WD::Right, {{4, 3}}, WD::None, 0, {}},
        {"left, d = 0.5, upper lane blocked: stops", {0, -40}, WD::Left, {{2, 3}}, WD::None, 0, {}},
        {"left, d = 0.5, lower lane blocked: stops", {0, -40}, WD::Left, {{2, 4}}, WD::None, 0, {}},
    };
    // d is how far the feet are below the cell's bottom edge, as a share of 80: 50 / 80 = 0.625
    // and 30 / 80 = 0.375. Above one half the lower lane is the nearer one, below it the upper.
    // The slide goes to the nearer lane, and only if that one is free. At exactly one half neither
    // is nearer, so a block on either side stops the player.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player* p = ready(c.blocks);
        ASSERT_NE(p, nullptr);
        const fl::Vec2 from = home + c.offset;
        p->setPosition(from);
        p->walk(c.direction, false);
        if (c.slide == WD::None) {
            // Ten frames rather than one: a refusal that still crept a little each frame would
            // show.
            step(10);
            EXPECT_FLOAT_EQ(p->getPosition().x, from.x);
            EXPECT_FLOAT_EQ(p->getPosition().y, from.y);
            EXPECT_TRUE(p->getIsCollision());
            EXPECT_EQ(p->getSmartDirection(), c.direction);
        } else {
            // The last frame is left to the checks below: 30 points at 5 a frame take six frames,
            // and the sixth both lines the player up and turns it back to its own direction.
            for (int i = 1; i < c.frames; ++i) {
                step();
                EXPECT_EQ(p->getSmartDirection(), c.slide) << "frame " << i;
                // Sideways at the role's speed, held on the walking axis.
                const bool vertical = c.direction == WD::Up || c.direction == WD::Down;
                const fl::Vec2 moved = p->getPosition() - from;
                EXPECT_FLOAT_EQ(vertical ? std::fabs(moved.x) : std::fabs(moved.y), 5.0f * i)
                    << "frame " << i;
                EXPECT_FLOAT_EQ(vertical ? moved.y : moved.x, 0) << "frame " << i;
            }
            step();
            EXPECT_FLOAT_EQ(p->getPosition().x, home.x + c.lane.x);
            EXPECT_FLOAT_EQ(p->getPosition().y, home.y + c.lane.y);
            EXPECT_EQ(p->getSmartDirection(), c.direction) << "walking again once lined up";
            EXPECT_EQ(p->getWalkSpeed().length(), 5.0f);
            const fl::Vec2 lined = p->getPosition();
            step();
            EXPECT_FLOAT_EQ((p->getPosition() - lined).length(), 5.0f) << "and on along its direction";
        }
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerMovementTest, HalfWayBetweenLanesWalksOnOnlyWhenBothAreFree) {
    Player* p = ready({});
    ASSERT_NE(p, nullptr);
    const fl::Vec2 from = at(3, 3) + fl::Vec2(0, -40);  // d = 0.5
    p->setPosition(from);
    p->walk(WD::Left, false);
    // Nothing lines the player up here: with both lanes free it goes on 40 below the edge, three
    // steps of 5.
    step(3);
    EXPECT_FLOAT_EQ(p->getPosition().x, from.x - 15);
    EXPECT_FLOAT_EQ(p->getPosition().y, from.y);
    EXPECT_FALSE(p->getIsCollision());
}

TEST_F(PlayerMovementTest, TheBorderRingHoldsThePlayerOnItsLane) {
    struct Case {
        const char* what;
        int col, row;
        fl::Vec2 offset;
        WD direction;
        fl::Vec2 held;  // where it ends, from the cell's bottom centre
    } cases[] = {
        {"up into the top ring", 3, 1, {0, 0}, WD::Up, {0, 0}},
        {"up into the top ring, 10 right: pulled onto the column's centre", 3, 1, {10, 0}, WD::Up, {0, 0}},
        {"down into the bottom ring", 3, 5, {0, 0}, WD::Down, {0, 0}},
        {"left into the left ring, 20 low: pulled onto the row's edge", 1, 3, {0, -20}, WD::Left, {0, 0}},
        {"right into the right ring", 5, 3, {0, 0}, WD::Right, {0, 0}},
    };
    // On a 7 x 7 level the ring is row and column 0 and 6, so 1 and 5 are the last ones inside.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player* p = ready({}, c.col, c.row);
        ASSERT_NE(p, nullptr);
        p->setPosition(at(c.col, c.row) + c.offset);
        p->walk(c.direction, false);
        // Thirty frames would carry the player 150 points, nearly two cells, if the ring let it
        // through; they also leave time for the pull onto the lane.
        step(30);
        EXPECT_FLOAT_EQ(p->getPosition().x, at(c.col, c.row).x + c.held.x);
        EXPECT_FLOAT_EQ(p->getPosition().y, at(c.col, c.row).y + c.held.y);
        EXPECT_EQ(p->getWalkDirection(), c.direction);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerMovementTest, PushingIntoTheRingRestartsTheWalkEveryFrame) {
    Player* p = ready({}, 3, 1);
    ASSERT_NE(p, nullptr);
    p->walk(WD::Up, false);
    // A walking picture lasts 0.1 seconds, or six frames, so a loop left running would have moved
    // on from picture 0 within these twelve.
    for (int i = 0; i < 12; ++i) {
        step();
        EXPECT_TRUE(shows("up", 0)) << "frame " << i;
    }
    // The same push inside the field shows the loop running on.
    objects->removeFromParent();
    // From row 5 twelve frames cover 60 points, less than a cell, so the ring stays out of reach.
    p = ready({}, 3, 5);
    p->walk(WD::Up, false);
    step(12);
    EXPECT_FALSE(shows("up", 0));
}

TEST_F(PlayerMovementTest, APlainWalkInTheSameDirectionChangesNothingAForcedOneRestarts) {
    Player* p = ready({});
    ASSERT_NE(p, nullptr);
    p->walk(WD::Left, false);
    step(7);  // 0.117 s: the walking loop is on its second frame
    ASSERT_TRUE(shows("left", 1));
    // The eighth frame still falls in the second picture, so picture 1 there means that the plain
    // call left the loop alone; the forced call below goes back to picture 0.
    p->walk(WD::Left, false);
    step();
    EXPECT_TRUE(shows("left", 1));
    p->walk(WD::Left, true);
    step();
    EXPECT_TRUE(shows("left", 0));
    EXPECT_EQ(p->getWalkSpeed(), fl::Vec2(-5, 0));
}

TEST_F(PlayerMovementTest, AfterTheGameIsOverOnlyAForcedWalkTurns) {
    Player* p = ready({});
    ASSERT_NE(p, nullptr);
    p->walk(WD::Up, false);
    GameManager::getInstance()->setIsGameOver(true);
    // The plain call must change neither direction nor speed; the walk already under way is left
    // as it is.
    p->walk(WD::Left, false);
    EXPECT_EQ(p->getWalkDirection(), WD::Up);
    EXPECT_EQ(p->getWalkSpeed(), fl::Vec2(0, 5));
    p->stand();
    EXPECT_EQ(p->getWalkDirection(), WD::Up) << "stand is ignored too";
    p->walk(WD::Left, true);
    EXPECT_EQ(p->getWalkDirection(), WD::Left);
    EXPECT_EQ(p->getWalkSpeed(), fl::Vec2(-5, 0));
}

TEST_F(PlayerMovementTest, WalkingNowhereStandsInsteadOfDriftingOn) {
    Player* p = ready({});
    ASSERT_NE(p, nullptr);
    p->walk(WD::Up, false);
    step(3);
    const fl::Vec2 stopped = p->getPosition();
    p->walk(WD::None, false);
    EXPECT_EQ(p->getWalkDirection(), WD::None);
    EXPECT_EQ(p->getWalkSpeed(), fl::Vec2(0, 0));
    EXPECT_EQ(p->getActionByTag(Player::kWalkActionTag), nullptr);
    EXPECT_NE(p->getActionByTag(Player::kBreathActionTag), nullptr);
    // Twenty frames at a speed left over from the upward walk would be 100 points.
    step(20);
    EXPECT_EQ(p->getPosition(), stopped);
}

TEST_F(PlayerMovementTest, LeavesItsOwnCellAlthoughSomethingBlocksIt) {
    // What a freshly laid bomb does: it stands on the player's own cell.
    for (WD direction : {WD::Up, WD::Down, WD::Left, WD::Right}) {
        SCOPED_TRACE(static_cast<int>(direction));
        // The block and the player share the cell. Only a cell ahead may stop the walk, or the
        // player could not get off a bomb it had just laid.
        Player* p = ready({{3, 3}});
        ASSERT_NE(p, nullptr);
        ASSERT_NE(obstacleAt(3, 3), nullptr);
        p->walk(direction, false);
        // 16 steps of 5 are exactly 80, so not one frame may be held back.
        step(16);
        EXPECT_FLOAT_EQ((p->getPosition() - at(3, 3)).length(), 80) << "one whole cell away";
        EXPECT_FALSE(p->getIsCollision());
        objects->removeFromParent();
        objects = nullptr;
    }
}

// Every row edge crossed at any step is looked beyond: the player ends on the
// last free cell and its box never covers the blocked one (walking down, the
// entry is tested just after the feet crossed, so it may dip in for one frame,
// less than a step). Whole speeds give the same frames as ever: a straight
// walk that stops exactly on the edge.
TEST_F(PlayerMovementTest, EveryRowAndColumnEdgeIsCheckedWhateverTheStep) {
    // Each walk has 240 points, three cells, to go before the stop, which is the cell next to the
    // block, so it crosses edges on the way before it comes to the one that holds it.
    struct Walk {
        WD direction;
        int fromCol, fromRow, blockCol, blockRow, stopCol, stopRow;
    } walks[] = {
        {WD::Up, 3, 5, 3, 1, 3, 2},
        {WD::Down, 3, 1, 3, 5, 3, 4},
        {WD::Left, 5, 3, 1, 3, 2, 3},
        {WD::Right, 1, 3, 5, 3, 4, 3},
    };
    // 6.5, 7.8 and 10.4 are 5, 6 and 8 times 1.3, the factor of the speed boost. Steps that do not
    // divide 80 go over an edge instead of landing on it.
    const float speeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 1.95f, 3.5f, 3.9f, 5.7f, 6.5f, 6.7f, 7.8f, 10.4f};
    for (const Walk& w : walks) {
        for (float speed : speeds) {
            SCOPED_TRACE(::testing::Message()
                         << "direction " << static_cast<int>(w.direction) << " speed " << speed);
            Player* p = ready({{w.blockCol, w.blockRow}}, w.fromCol, w.fromRow);
            ASSERT_NE(p, nullptr);
            p->setSpeed(speed);
            p->walk(w.direction, false);
            const fl::Vec2 stop = at(w.stopCol, w.stopRow);
            // Dividing by the speed leaves a direction of length 1, so the two products below give
            // the distance along the walk and the drift across it.
            const fl::Vec2 dir = p->getWalkSpeed() * (1 / speed);
            const float whole = (stop - at(w.fromCol, w.fromRow)).length();
            float expected = 0;  // distance along the walk, accumulated as the player does
            bool straight = true;
            float deepest = 0;  // furthest past the stop
            // The slowest walk, 1 point a frame, needs 240 frames; the rest of the 400 show that
            // the stopped player stays where it is.
            for (int frame = 0; frame < 400; ++frame) {
                step();
                const fl::Vec2 gone = p->getPosition() - at(w.fromCol, w.fromRow);
                const float along = gone.x * dir.x + gone.y * dir.y;
                // Added up step by step like the player's own position, so both gather the same
                // rounding, and capped at the stop: at speed 7, 34 steps make 238 and the next is
                // cut to 240.
                expected = std::min(expected + speed, whole);
                if (std::fabs(along - expected) > 1e-3f) straight = false;
                deepest = std::max(deepest, along - whole);
                EXPECT_FLOAT_EQ(gone.x * dir.y - gone.y * dir.x, 0) << "no drift across the walk";
            }
            EXPECT_FLOAT_EQ(p->getPosition().x, stop.x);
            EXPECT_FLOAT_EQ(p->getPosition().y, stop.y);
            EXPECT_TRUE(p->getIsCollision());
            if (w.direction == WD::Down) {
                EXPECT_LT(deepest, speed);
            } else {
                EXPECT_LE(deepest, 1e-3f);
            }
            // Sideways, a fractional step may be cut short or stretched onto the centre by less than a point.
            if (w.direction == WD::Up || (w.direction != WD::Down && speed == std::floor(speed))) {
                // Walking down is left out because it may dip past the edge and come back;
                // sideways, only whole speeds are held to this.
                EXPECT_TRUE(straight);
            }
            objects->removeFromParent();
            objects = nullptr;
        }
    }
}

TEST_F(PlayerMovementTest, ASlideWhoseBlockerGoesWalksStraightOnInsteadOfDrifting) {
    struct Case {
        const char* what;
        fl::Vec2 offset;
        WD direction;
        std::pair<int, int> blocker;
    } cases[] = {
        {"up, 20 right of the centre, the up-right block goes", {20, 0}, WD::Up, {4, 2}},
        {"up, 20 left of the centre, the up-left block goes", {-20, 0}, WD::Up, {2, 2}},
        {"left, low between lanes, the upper block goes", {0, -50}, WD::Left, {2, 3}},
        {"right, high between lanes, the lower block goes", {0, -30}, WD::Right, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player* p = ready({c.blocker});
        ASSERT_NE(p, nullptr);
        p->setPosition(at(3, 3) + c.offset);
        p->walk(c.direction, false);
        // One frame of sliding moves the player 5 to the side, so one that was 20 off its lane is
        // now 15 off.
        step();
        ASSERT_NE(p->getSmartDirection(), c.direction) << "sliding";
        removeBlock(c.blocker.first, c.blocker.second);
        // Measured from here, since the 5 points already slid are not taken back.
        const fl::Vec2 slid = p->getPosition();
        step(4);
        const fl::Vec2 gone = p->getPosition() - slid;
        // Four steps of 5 along the walk and 0 across it: with the blocker gone there is nothing
        // to line up for, and the player walks on beside the lane's centre.
        const fl::Vec2 expected = c.direction == WD::Up     ? fl::Vec2(0, 20)
                                  : c.direction == WD::Left ? fl::Vec2(-20, 0)
                                                            : fl::Vec2(20, 0);
        EXPECT_FLOAT_EQ(gone.x, expected.x);
        EXPECT_FLOAT_EQ(gone.y, expected.y);
        EXPECT_EQ(p->getSmartDirection(), c.direction);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerMovementTest, TheCellIsTheFeetsAndTheDrawingOrderFollowsTheRow) {
    Player* p = ready({});
    ASSERT_NE(p, nullptr);
    struct Case {
        fl::Vec2 offset;
        int col, row, z;
    } cases[] = {
        {{0, 0}, 3, 3, 35},   {{39, 0}, 3, 3, 35},
        {{41, 0}, 4, 3, 35},   // the centre passed into the next column
        {{0, 10}, 3, 2, 25},   // feet 10 into the row above
        {{0, -70}, 3, 3, 35},  // feet 70 into the row below: still row 3
    };
    // The column changes 40 points from the centre, so 39 is still column 3 and 41 is column 4.
    // Feet above the cell's bottom edge already count for the row above, unlike in
    // getCoordinate(), which reads a point above the feet. The order is row * 10 + 5, hence 35 and
    // 25.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
        p->setPosition(at(3, 3) + c.offset);
        // The standing player does not move, but the frame works out its column, row and drawing
        // order anew.
        step();
        EXPECT_EQ(p->getCol(), c.col);
        EXPECT_EQ(p->getRow(), c.row);
        EXPECT_EQ(p->getLocalZOrder(), c.z);
    }
}

TEST_F(PlayerMovementTest, TheConveyorSpeedCarriesTheFreePlayerOnly) {
    Player* p = ready({{3, 2}});
    ASSERT_NE(p, nullptr);
    GameManager::getInstance()->setLvDaiSpeed(fl::Vec2(1, 0));
    p->setPosition(at(3, 3) + fl::Vec2(0, -20));
    // The belt adds 1 point a frame, so two frames move the standing player by 2.
    step(2);
    EXPECT_FLOAT_EQ(p->getPosition().x, at(3, 3).x + 2) << "standing, carried";
    p->setPosition(at(3, 3));
    // The block on (3, 2) holds the walk at the edge. A stopped player must not be moved sideways
    // by the belt either, so the position is compared exactly.
    p->walk(WD::Up, false);
    step(2);
    EXPECT_EQ(p->getPosition(), at(3, 3)) << "stopped at the block, not carried";
}

}  // namespace
}  // namespace gametest

// Pushable boxes: the 0.2 s push, what stops a push, the half-cell refusal, the
// sliding list, and the item a destroyed box drops (only when it was destroyed).

#include "GameEvents.h"
#include "ObjectsFixture.h"
#include "engine/events/NotificationCenter.h"
#include "game/objects/Bomb.h"
#include "game/objects/CommonTile.h"
#include "game/objects/Monster.h"
#include "game/objects/TransferDoor.h"
#include "game/objects/WoodBox.h"

namespace gametest {
namespace {

// Steps the game frame by frame while a player walks against a box, then reads the box's cell, the
// sliding list and the obstacle list to see what the push did. A test places a box and a player,
// sets a walk direction and runs long enough for the 0.2 s hold, or for the slide as well. Item
// drops are caught through a notification observer, whose payloads collect in a list. Tests that
// loop over cases reuse one layer, game manager and map, so each round has to clear what it left
// before the next begins.
class WoodBoxTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        fl::NotificationCenter::getInstance()->addObserver(
            this, [this](fl::Ref* payload) { drops.push_back(payload); }, GameEvents::kCreatePlayerItem);
    }
    // A box on (6, 5) and a player walking right into it from (5, 5).
    WoodBox* pushRight() {
        WoodBox* box = build<WoodBox>("o-木箱", 6, 5);
        player = addPlayer(5, 5);
        player->setPosition(cellPoint(5, 5) + fl::Vec2(5, 0));
        player->setWalkDirection(WalkDirection::Right);
        return box;
    }
    // Compares pointers only, so the box itself is not read and may already have left the layer.
    bool sliding(WoodBox* box) const {
        const auto& list = gm->getSlidingList();
        return std::find(list.begin(), list.end(), box) != list.end();
    }
    HitCountingPlayer* player = nullptr;
    std::vector<fl::Ref*> drops;
};

TEST_F(WoodBoxTest, HoldingThePushForAFifthOfASecondSlidesTheBoxOneCell) {
    WoodBox* box = pushRight();
    const fl::Vec2 from = box->getPosition();
    // The extra frame carries the hold past 0.2 s, so the slide has begun but is far from done.
    step(framesFor(0.2f) + 1);
    EXPECT_TRUE(box->getIsMoving());
    EXPECT_TRUE(sliding(box));
    EXPECT_EQ(box->getMovingDirection(), WalkDirection::Right);
    // Until it lands it still stands on its old cell.
    EXPECT_EQ(box->getCol(), 6);
    EXPECT_EQ(mapUtil->getObstacleAt(fl::Vec2(6, 5)), box);
    EXPECT_EQ(effectsPlayed(WoodBox::kMoveEffect), 1);
    // Letting go here shows that a started slide finishes without the player, and keeps a second
    // push from starting once the box lands.
    player->setWalkDirection(WalkDirection::None);
    step(framesFor(0.3f) + 1);
    EXPECT_FALSE(box->getIsMoving());
    EXPECT_FALSE(sliding(box));
    EXPECT_EQ(box->getCol(), 7);
    EXPECT_EQ(box->getRow(), 5);
    EXPECT_EQ(box->getLocalZOrder(), 50);
    EXPECT_NEAR(box->getPositionX(), from.x + 80, 1e-3);
    EXPECT_EQ(mapUtil->getObstacleAt(fl::Vec2(7, 5)), box);
    EXPECT_EQ(mapUtil->getObstacleAt(fl::Vec2(6, 5)), nullptr);
}

TEST_F(WoodBoxTest, APlayerStoppedOnTheCellCentreBesideTheBoxPushesItEachWay) {
    // Walking into a box, the player stops on the centre of its own cell.
    struct Case {
        // Rows count downwards: walking up from (6, 6) sends the box from row 5 to row 4.
        WalkDirection walk;
        int col, row;  // the player's cell, the box on (6, 5)
        int toCol, toRow;
    } cases[] = {{WalkDirection::Right, 5, 5, 7, 5},
                 {WalkDirection::Left, 7, 5, 5, 5},
                 {WalkDirection::Up, 6, 6, 6, 4},
                 {WalkDirection::Down, 6, 4, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.walk));
        WoodBox* box = build<WoodBox>("o-木箱", 6, 5);
        player = addPlayer(c.col, c.row);
        player->setWalkDirection(c.walk);
        // Long enough for the 0.2 s hold and the slide after it. The exact cell is checked, so a
        // second push landing within this time would fail the case too.
        step(framesFor(0.6f));
        EXPECT_EQ(box->getCol(), c.toCol);
        EXPECT_EQ(box->getRow(), c.toRow);
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
    }
}

TEST_F(WoodBoxTest, ABriefTapAgainstTheBoxMovesNothing) {
    WoodBox* box = pushRight();
    // Two frames short of the hold time.
    step(framesFor(0.2f) - 2);
    player->setWalkDirection(WalkDirection::None);
    step(framesFor(1));
    EXPECT_FALSE(box->getIsMoving());
    EXPECT_EQ(box->getCol(), 6);
    // Walking again starts a fresh 0.2 s.
    player->setWalkDirection(WalkDirection::Right);
    // Had the first tap's time been kept, the two holds would add up to well over 0.2 s and the
    // box would already be sliding.
    step(framesFor(0.2f) - 2);
    EXPECT_FALSE(box->getIsMoving());
    // Two frames short plus three makes framesFor(0.2f) + 1, the count that starts a slide in the
    // first test.
    step(3);
    EXPECT_TRUE(box->getIsMoving());
}

TEST_F(WoodBoxTest, WhatStandsBeyondDecidesWhetherTheBoxMoves) {
    struct Case {
        const char* beyond;
        bool moves;
    } cases[] = {{"box", false},  {"tile", false},   {"bomb", false},
                 {"door", false}, {"monster", true}, {"nothing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyond);
        // Held as a std::string so that the == tests below compare text, not pointers.
        const std::string what = c.beyond;
        if (what == "box") build<WoodBox>("o-木箱", 7, 5);
        if (what == "tile") build<CommonTile>("o-石块", 7, 5);
        if (what == "bomb") {
            // A timer bomb waits for good; it stands in the obstacle list on its cell.
            gm->setBombNum(1);
            Bomb* bomb = Bomb::create(Bomb::BombType::Timer);
            bomb->setCol(7);
            bomb->setRow(5);
            layer->addChild(bomb);
        }
        if (what == "door") build<TransferDoor>("o-出口", 7, 5);
        // The monster is entered in the monster list by hand. It is the one neighbour here that
        // does not hold the box back: the box slides onto its cell.
        if (what == "monster") {
            Monster* m = Monster::create(cell("蘑菇怪"));
            m->setCol(7);
            m->setRow(5);
            MapUtil::addToList(mapUtil->getMonsters(), m);
            layer->addChild(m);
        }
        WoodBox* box = pushRight();
        step(framesFor(0.6f));
        EXPECT_EQ(box->getCol(), c.moves ? 7 : 6);
        layer->removeAllChildren();
        // The lists are emptied directly, so mapUtil is told afterwards that the obstacles
        // changed. Something left on (7, 5) would block the box in the "nothing" case.
        mapUtil->getObstacles().clear();
        mapUtil->getMonsters().clear();
        mapUtil->obstacleMoved();
        gm->setPlayer(nullptr);
    }
}

TEST_F(WoodBoxTest, TheBorderStopsABox) {
    // This test builds nothing on (14, 5), so it is the edge of the map that holds the box on
    // column 13.
    WoodBox* box = build<WoodBox>("o-木箱", 13, 5);
    player = addPlayer(12, 5);
    player->setWalkDirection(WalkDirection::Right);
    step(framesFor(0.6f));
    EXPECT_EQ(box->getCol(), 13);
}

TEST_F(WoodBoxTest, APlayerHalfACellAsideOrBehindTheBoxDoesNotPushIt) {
    struct Case {
        WalkDirection walk;
        // Sideways the player must be strictly between -39 and 41 to push up or down: 40 and -38
        // still push, 41 and -39 do not. For pushes left or right the height counts instead: -35
        // pushes, -40 and 40 do not.
        float px, py;  // player position relative to the box's bottom centre
        bool moves;
    } cases[] = {
        // The box's span is (left + 1, left + 81): one point further right than its cell.
        {WalkDirection::Up, 0, -70, true},       {WalkDirection::Up, 40, -70, true},
        {WalkDirection::Up, 41, -70, false},     {WalkDirection::Up, -38, -70, true},
        {WalkDirection::Up, -39, -70, false},    {WalkDirection::Down, 0, 70, true},
        {WalkDirection::Down, 45, 70, false},    {WalkDirection::Left, 70, 0, true},
        {WalkDirection::Left, 70, 40, false},    {WalkDirection::Right, -70, -35, true},
        {WalkDirection::Right, -70, -40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.walk)) + " at " + std::to_string(c.px) + "," +
                     std::to_string(c.py));
        WoodBox* box = build<WoodBox>("o-木箱", 6, 5);
        player = addPlayer(6, 5);
        player->setPosition(box->getPosition() + fl::Vec2(c.px, c.py));
        // The player's map-object cell is the one its feet are on.
        player->setCol(6 + (c.px >= 40 ? 1 : c.px <= -40 ? -1 : 0));
        // Rows run against y. A player at py = -70 stands below the box on row 6, one at 70 on row
        // 4, and one at -35 still on row 5.
        player->setRow(5 + (c.py <= -40 ? 1 : c.py >= 40 ? -1 : 0));
        player->setWalkDirection(c.walk);
        // Past the 0.2 s hold but before a slide can end, so a pushed box still reports that it is
        // moving.
        step(framesFor(0.25f));
        EXPECT_EQ(box->getIsMoving(), c.moves);
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
        // Cases that move are cut off in mid slide, so the sliding list is emptied along with the
        // layer.
        gm->getSlidingList().clear();
    }
}

TEST_F(WoodBoxTest, APlayerWalkingAwayFromTheBoxDoesNotPullIt) {
    WoodBox* box = build<WoodBox>("o-木箱", 6, 5);
    player = addPlayer(7, 5);
    // Thirty points left of its cell's centre, the player is 50 points from the centre of the
    // box's column, close beside the box but facing away.
    player->setPosition(cellPoint(7, 5) + fl::Vec2(-30, 0));
    player->setWalkDirection(WalkDirection::Right);
    step(framesFor(0.5f));
    EXPECT_EQ(box->getCol(), 6);
}

TEST_F(WoodBoxTest, NoBoxMovesOnLevelElevenOfTheJungle) {
    GameConfig::getInstance()->setSelectLevel(11);
    WoodBox* box = pushRight();
    // Five times the hold time, so the box stays because of the level and not because the push was
    // too short.
    step(framesFor(1));
    EXPECT_FALSE(box->getIsMoving());
    EXPECT_EQ(box->getCol(), 6);
}

TEST_F(WoodBoxTest, ABoxDestroyedInItsSlideLeavesEveryListAndDropsOneItem) {
    WoodBox* box = pushRight();
    // Keeps the box alive after the layer lets go of it, since the checks below still call its
    // methods.
    fl::RefPtr<WoodBox> keep(box);
    step(framesFor(0.2f) + 5);
    ASSERT_TRUE(sliding(box));
    box->doTileDestory();
    step(framesFor(0.5f));
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_FALSE(sliding(box));
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getObstacles(), box));
    // Fatal on a wrong count, because the next line reads drops[0].
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], box);
    // It drops on the cell it stood on.
    EXPECT_EQ(box->getCol(), 6);
}

TEST_F(WoodBoxTest, ABoxTornDownWithTheLevelDropsNothing) {
    // One box at rest and one in mid slide, so the teardown is checked in both states.
    WoodBox* resting = build<WoodBox>("o-木箱", 3, 3);
    WoodBox* box = pushRight();
    fl::RefPtr<WoodBox> keepResting(resting), keep(box);
    step(framesFor(0.2f) + 5);
    ASSERT_TRUE(sliding(box));
    // Takes the whole layer away without calling doTileDestory() on either box. Both must still
    // leave the lists, but no drop may be posted.
    layer->removeFromParent();
    EXPECT_TRUE(gm->getSlidingList().empty());
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getObstacles(), box));
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getObstacles(), resting));
    EXPECT_TRUE(drops.empty());
}

}  // namespace
}  // namespace gametest

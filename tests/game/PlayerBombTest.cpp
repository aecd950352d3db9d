// Laying bombs: on the cell read above the feet, one per cell, none without a
// bomb left or once the level is decided; the player walks off its own bomb
// and is then stopped by it like by any obstacle.

#include "PlayerFixture.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Bomb.h"

namespace gametest {
namespace {

using WD = WalkDirection;

// Calls Player::addBomb in different positions and game states and compares the returned bomb with
// GameManager's bomb count and MapUtil's bomb list, which have to agree. Each test begins with
// ready(), which builds a level with the player on cell (3, 3), and then moves the player or
// changes the game state before laying.
class PlayerBombTest : public PlayerTest {
protected:
    Player* ready(int bombs) {
        Player* p = start({{"player", 3, 3}});
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        // The entrance has to finish first; the wait gives up after 200 frames.
        stepUntil([p] { return p->getWalkDirection() == WD::None; }, 200);
        // Set after start(), which resets the count to 1.
        GameManager::getInstance()->setBombNum(bombs);
        return p;
    }
    static size_t bombsOnMap() { return MapUtil::getInstance()->getBombs().size(); }
};

TEST_F(PlayerBombTest, ABombLandsOnTheCellAboveTheFeet) {
    struct Case {
        fl::Vec2 offset;
        int col, row;
    } cases[] = {
        {{0, 0}, 3, 3},   {{0, -30}, 3, 3},
        {{0, -50}, 3, 4},  // feet well into the row below: the bomb goes there
        {{38, 0}, 3, 3},  {{44, 0}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
        Player* p = ready(1);
        ASSERT_NE(p, nullptr);
        p->setPosition(at(3, 3) + c.offset);
        Bomb* bomb = p->addBomb(Bomb::BombType::Normal);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->getBombType(), Bomb::BombType::Normal);
        EXPECT_EQ(bomb->getCol(), c.col);
        EXPECT_EQ(bomb->getRow(), c.row);
        EXPECT_EQ(bomb->getParent(), objects);
        EXPECT_EQ(bomb->getAnchorPoint(), fl::Vec2(0.5f, 0));
        EXPECT_EQ(bomb->getPosition(), at(c.col, c.row));
        EXPECT_EQ(bomb->getLocalZOrder(), 0);
        EXPECT_EQ(GameManager::getInstance()->getBombNum(), 0);
        EXPECT_EQ(bombsOnMap(), 1u);
        objects->removeFromParent();
        // Cleared so that TearDown does not use the layer again; the next case builds a new level.
        objects = nullptr;
    }
}

TEST_F(PlayerBombTest, OneBombPerCellNoneWithoutBombsNoneOnceTheLevelIsDecided) {
    Player* p = ready(3);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->addBomb(Bomb::BombType::Normal), nullptr);
    EXPECT_EQ(p->addBomb(Bomb::BombType::Timer), nullptr) << "the cell holds a bomb";
    // Three bombs minus the one laid: a refused attempt costs nothing.
    EXPECT_EQ(GameManager::getInstance()->getBombNum(), 2);
    EXPECT_EQ(bombsOnMap(), 1u);

    // Moves to an empty cell, so the refusals below can only come from the game state. Each
    // condition is undone before the next is set.
    p->setPosition(at(4, 3));
    GameManager::getInstance()->setGameResult(GameManager::GameResult::Won);
    EXPECT_EQ(p->addBomb(Bomb::BombType::Normal), nullptr) << "won: swallowed by the door";
    GameManager::getInstance()->setGameResult(GameManager::GameResult::Playing);
    GameManager::getInstance()->setIsGameOver(true);
    EXPECT_EQ(p->addBomb(Bomb::BombType::Normal), nullptr) << "over";
    GameManager::getInstance()->setIsGameOver(false);
    GameManager::getInstance()->setBombNum(0);
    EXPECT_EQ(p->addBomb(Bomb::BombType::Normal), nullptr) << "no bomb left";
    EXPECT_EQ(bombsOnMap(), 1u);
    GameManager::getInstance()->setBombNum(1);
    Bomb* second = p->addBomb(Bomb::BombType::Timer);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCol(), 4);
    EXPECT_EQ(bombsOnMap(), 2u);
}

TEST_F(PlayerBombTest, ThePlayerWalksOffItsBombAndIsThenStoppedByIt) {
    Player* p = ready(1);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->addBomb(Bomb::BombType::Timer), nullptr);
    p->walk(WD::Right, false);
    // The vampire moves 5 pixels a frame, so 16 frames cover exactly one 80-pixel cell.
    step(16);
    EXPECT_EQ(p->getPosition(), at(4, 3));
    p->walk(WD::Left, false);
    // Ten free frames would move it 50 pixels; the bomb keeps it from leaving the cell at all.
    step(10);
    EXPECT_EQ(p->getPosition(), at(4, 3));
    EXPECT_TRUE(p->getIsCollision());
}

}  // namespace
}  // namespace gametest

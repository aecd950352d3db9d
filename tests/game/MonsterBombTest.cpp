// Boss bombs and their flames, and the player against the monsters' skills:
// the fuse and the cross, chains with the player's bombs, flames that spare
// monsters, cells a bomb skill uses, and the hits of skill effects.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "GameEvents.h"
#include "MonsterFixture.h"
#include "game/GameManager.h"
#include "game/objects/MonsterBomb.h"
#include "game/objects/MonsterBombFire.h"
#include "game/objects/MonsterDiCi.h"
#include "game/objects/MonsterFire.h"
#include "game/objects/Player.h"

namespace gametest {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Uses a larger map than the monster fixture, because an arm of three cells from (5, 5) reaches
// columns and rows 2 to 8 and would not fit inside the ring of a 7 x 7 map.
class MonsterBombTest : public MonsterTest {
protected:
    static constexpr int kCells = 11;
    // Has to be passed to cellPoint(), whose default height belongs to the 7 x 7 map. Rows count
    // downwards while y grows upwards, so a wrong height shifts each expected point.
    static constexpr float kHeight = kCells * 80.0f;

    void SetUp() override {
        MonsterTest::SetUp();
        useMapOf(kCells);
        // The manager is shared by the whole process, so the stock, the power and the game state
        // are set here instead of being taken over from an earlier test.
        GameManager::getInstance()->setBombNum(3);
        GameManager::getInstance()->setBombPower(1);
        GameManager::getInstance()->setIsGameOver(false);
        GameManager::getInstance()->setGameResult(GameManager::GameResult::Playing);
    }

    MonsterBomb* putBossBomb(int col, int row) {
        MonsterBomb* bomb = MonsterBomb::create(Bomb::BombType::Normal);
        EXPECT_NE(bomb, nullptr);
        bomb->setPower(3);
        // The cell is set before the bomb joins the layer: on entering, the bomb places itself
        // there and joins the builder's lists. No position is set here for that reason.
        bomb->setCol(col);
        bomb->setRow(row);
        layer->addChild(bomb);
        return bomb;
    }

    Bomb* putPlayerBomb(int col, int row, Bomb::BombType type) {
        Bomb* bomb = Bomb::create(type);
        EXPECT_NE(bomb, nullptr);
        bomb->setCol(col);
        bomb->setRow(row);
        // With the anchor at the bottom centre, the position is the point where the bomb stands,
        // which is what cellPoint() returns.
        bomb->setAnchorPoint(fl::Vec2(0.5f, 0));
        bomb->setPosition(cellPoint(col, row, kHeight));
        layer->addChild(bomb);
        return bomb;
    }

    // Filters a mixed list by class. The set drops a second object on the same cell, so a test
    // that must exclude doubles also compares the list's size.
    template <class T>
    Cells cellsOfList(const MapObjectVector& list) const {
        Cells out;
        for (const auto& o : list) {
            if (dynamic_cast<T*>(o.get())) out.insert({o->getCol(), o->getRow()});
        }
        return out;
    }
};

TEST_F(MonsterBombTest, ExplodesAfterThreePointTwoSecondsInArmsOfThreeAndLeavesTheStockAlone) {
    int* infos = countPosts(GameEvents::kUpdatePlayerInfo);
    int* timers = countPosts(GameEvents::kTimerBombBomb);
    MonsterBomb* bomb = putBossBomb(5, 5);
    // Exploding takes the bomb off the map. The extra reference keeps it readable for the checks
    // afterwards.
    fl::RefPtr<MonsterBomb> keep(bomb);
    MapUtil* map = MapUtil::getInstance();
    EXPECT_EQ(bomb->getPosition(), cellPoint(5, 5, kHeight));
    EXPECT_TRUE(MapUtil::listContains(map->getBombs(), bomb));
    EXPECT_TRUE(MapUtil::listContains(map->getObstacles(), bomb));
    EXPECT_TRUE(MapUtil::listContains(map->getBossBombs(), bomb));
    // 3.2 s are 192 frames. Checking after 191 and 193 leaves one frame on either side for the
    // rounding of the summed frame times.
    step(191);
    EXPECT_FALSE(bomb->getExploded());
    step(2);
    EXPECT_TRUE(bomb->getExploded());
    Cells expected;
    // Two lines of seven cells share the centre, which gives 13 cells. The set keeps the centre
    // once although it is inserted twice.
    for (int s = -3; s <= 3; ++s) {
        expected.insert({5 + s, 5});
        expected.insert({5, 5 + s});
    }
    EXPECT_EQ(cellsOfList<MonsterBombFire>(map->getFlames()), expected);
    // The same number in the list and in the set means one flame a cell, and nothing else among
    // the flames.
    EXPECT_EQ(map->getFlames().size(), expected.size());
    for (const MapObjectVector* list : {&map->getBombs(), &map->getObstacles(), &map->getBossBombs()})
        EXPECT_FALSE(MapUtil::listContains(*list, bomb));
    EXPECT_EQ(GameManager::getInstance()->getBombNum(), 3);
    EXPECT_EQ(*infos, 0);
    EXPECT_EQ(*timers, 0);
    // The flames burn 0.9 s (54 frames from the explosion, one frame or two ago).
    step(50);
    EXPECT_FALSE(map->getFlames().empty());
    step(4);
    EXPECT_TRUE(map->getFlames().empty());
}

// Boss bombs and the player's bombs set each other off.
TEST_F(MonsterBombTest, ChainsWithThePlayersBombsBothWays) {
    MapUtil* map = MapUtil::getInstance();
    {
        SCOPED_TRACE("a boss flame sets off the player's bomb");
        Bomb* mine = putPlayerBomb(5, 7, Bomb::BombType::Timer);
        fl::RefPtr<Bomb> keep(mine);
        // Laying the player's bomb takes one from the stock of 3, and its explosion below gives it
        // back. The boss bomb changes neither.
        EXPECT_EQ(GameManager::getInstance()->getBombNum(), 2);
        putBossBomb(5, 5);
        step(193);
        EXPECT_TRUE(mine->getExploded());
        EXPECT_EQ(GameManager::getInstance()->getBombNum(), 3);
        // The player's bomb stopped the boss bomb's arm on its cell.
        EXPECT_FALSE(cellsOfList<MonsterBombFire>(map->getFlames()).count({5, 8}));
    }
    // Lets the first case's flames, which burn 54 frames, go out, so that the boss flames found in
    // the second case are its own.
    step(60);
    {
        SCOPED_TRACE("a player's flame sets off a boss bomb");
        // The two bombs are two rows apart, so the default power of 1 would not reach the boss
        // bomb.
        GameManager::getInstance()->setBombPower(2);
        MonsterBomb* boss = putBossBomb(3, 3);
        fl::RefPtr<MonsterBomb> keep(boss);
        Bomb* mine = putPlayerBomb(3, 5, Bomb::BombType::Timer);
        // No frame runs between this call and the checks: the chain has to happen within the call
        // itself.
        mine->bomb();
        EXPECT_TRUE(boss->getExploded());
        EXPECT_FALSE(MapUtil::listContains(map->getBombs(), boss));
        EXPECT_FALSE(cellsOfList<MonsterBombFire>(map->getFlames()).empty());
    }
}

TEST_F(MonsterBombTest, BossFlamesSpareMonstersAndBosses) {
    int* hits = countPosts(GameEvents::kUpdateBossHp);
    Monster* walker = putMonster("walker", 5, 3);
    Monster* boss = putMonster("king", 3, 5);
    for (Monster* m : {walker, boss}) {
        // Held on their cells, within the cross.
        m->setSmartWalk(true);
        m->setSmartDirection(WalkDirection::Up);
    }
    // Each block stands above a monster and not between it and the bomb, so the arms still cover
    // both monsters' cells, two cells from the centre.
    put("block", 5, 2);
    put("block", 3, 4);
    putBossBomb(5, 5);
    step(193 + 10);
    // Shows that the flames are burning at this moment. Without it the two checks below would also
    // hold if the bomb had not gone off.
    EXPECT_FALSE(MapUtil::getInstance()->getFlames().empty());
    EXPECT_FALSE(walker->getIsDying());
    EXPECT_EQ(*hits, 0);
}

TEST_F(MonsterBombTest, AMonsterWalksIntoABossBombButNotIntoThePlayersBomb) {
    struct Case {
        const char* what;
        bool boss;
        bool open;
    } cases[] = {{"boss bomb", true, true}, {"player's bomb", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the builder's lists, and the next line empties the layer. With only one of the
        // two done, the first case's bomb could still affect the second.
        useMapOf(kCells);
        layer->removeAllChildren();
        Monster* m = putMonster("walker", 4, 4);
        if (c.boss) {
            putBossBomb(5, 4);
        } else {
            putPlayerBomb(5, 4, Bomb::BombType::Timer);
        }
        m->setSmartWalk(true);
        m->setSmartDirection(WalkDirection::Right);
        step(10);
        // At 2 points a frame an open step shows clearly after 10 frames, while a refused one
        // leaves the monster exactly on its cell's point.
        EXPECT_EQ(m->getPosition() != cellPoint(4, 4, kHeight), c.open);
    }
}

// bullet(reach) reaches `reach` cells up and left and `reach` - 1 down and right.
TEST_F(MonsterBombTest, BulletLaysBombsInACrossOnFreeCellsInsideTheRing) {
    // From (5, 5) with reach 3, up gives rows 4, 3, 2 and left gives columns 4, 3, 2; down gives
    // only 6 and 7, and right stops at 6 before the block. From (2, 8) with reach 4, left ends at
    // column 1 and down at row 9, because column 0 and row 10 are the ring.
    struct Case {
        const char* what;
        int reach, col, row;
        Cells cells;
    } cases[] = {
        {"bullet(3) in the open, a block at (7, 5)",
         3,
         5,
         5,
         {{5, 2}, {5, 3}, {5, 4}, {5, 6}, {5, 7}, {2, 5}, {3, 5}, {4, 5}, {6, 5}}},
        {"bullet(4) by the left edge",
         4,
         2,
         8,
         {{2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 9}, {1, 8}, {3, 8}, {4, 8}, {5, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useMapOf(kCells);
        layer->removeAllChildren();
        Monster* boss = putMonster("octo", c.col, c.row);
        put("block", 7, 5);
        boss->bullet(c.reach);
        EXPECT_EQ(cellsOfList<MonsterBomb>(MapUtil::getInstance()->getBossBombs()), c.cells);
        for (const auto& b : MapUtil::getInstance()->getBossBombs())
            EXPECT_EQ(static_cast<MonsterBomb*>(b.get())->getPower(), 3);
    }
}

TEST_F(MonsterBombTest, TheOctopusFightsBackWithItsBombs) {
    // The first draw decides the opening pause of 5 to 9 s. The search finds a seed that makes it
    // 5.
    long seed = 1;
    for (;; ++seed) {
        srand48(seed);
        if (lrand48() % 5 == 0) break;
    }
    // The search has used up the first draw, so the generator is seeded again before the boss is
    // made.
    srand48(seed);
    Monster* boss = putMonster("octo", 5, 5);
    // The opening pause of 5 s and the attack strip (0.4 s): then the bombs.
    step(300 + 24 + 2);
    EXPECT_FALSE(boss->getIsHalted());
    EXPECT_FALSE(MapUtil::getInstance()->getBossBombs().empty());
}

class MonsterAgainstPlayerTest : public MonsterBombTest {
protected:
    Player* putPlayer(int col, int row) {
        auto* player = dynamic_cast<Player*>(put("hero", col, row));
        // An ASSERT cannot be used in a function that returns a value. The callers therefore check
        // the pointer themselves before using it.
        EXPECT_NE(player, nullptr);
        return player;
    }
};

TEST_F(MonsterAgainstPlayerTest, NoBombCanBeLaidOnABossBombsCell) {
    Player* player = putPlayer(5, 5);
    ASSERT_NE(player, nullptr);
    step();
    MonsterBomb* boss = putBossBomb(5, 5);
    // The same call succeeds two lines below once the boss bomb is gone, so the refusal comes from
    // the occupied cell and not from the stock.
    EXPECT_EQ(player->addBomb(Bomb::BombType::Normal), nullptr);
    layer->removeChild(boss);
    EXPECT_NE(player->addBomb(Bomb::BombType::Normal), nullptr);
}

TEST_F(MonsterAgainstPlayerTest, AnEffectOnThePlayersCellHurtsAtOnce) {
    struct Case {
        bool fire;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fire ? "fire" : "claws");
        useMapOf(kCells);
        layer->removeAllChildren();
        Player* player = putPlayer(5, 5);
        ASSERT_NE(player, nullptr);
        // The player cannot be hurt right after entering. The wait passes that time, and the
        // health is read only afterwards.
        step(60 * 3);
        const float hp = player->getHP();
        ASSERT_TRUE(player->getAttackable());
        // The claws are a kind of fire effect, so both cases can go through one pointer.
        MonsterFire* effect = c.fire ? MonsterFire::create() : MonsterDiCi::create();
        effect->setCol(5);
        effect->setRow(5);
        layer->addChild(effect);
        step();
        EXPECT_FLOAT_EQ(player->getHP(), hp - 20);
        // One cell away it does not touch.
        step(60 * 3);
        // The wait above outlasts the first effect, so only this one could change the health.
        // Column 7 leaves column 6 free between it and the player.
        MonsterFire* aside = MonsterFire::create();
        aside->setCol(7);
        aside->setRow(5);
        layer->addChild(aside);
        const float after = player->getHP();
        step();
        EXPECT_FLOAT_EQ(player->getHP(), after);
    }
}

}  // namespace
}  // namespace gametest

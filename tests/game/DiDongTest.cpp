// Holes and dens: the side-neighbour rule, the one-in-ten release, the bound on
// live monsters, where a den releases, and the spawned cells the catalogue lacks.

#include <algorithm>

#include "ObjectsFixture.h"
#include "game/objects/CommonTile.h"
#include "game/objects/DiDong.h"
#include "game/objects/Monster.h"
#include "game/objects/MonsterHome.h"

namespace gametest {
namespace {

class DiDongTest : public ObjectsTest {
protected:
    /// The player stands on (col, row) for a frame, then walks off to a far cell; then the
    /// spawner's animations play out.
    void walkAwayFrom(float col, float row) {
        // One frame on the cell and one frame away from it are both needed: spawners react to the
        // player leaving a cell, so each position has to be seen by an update. The last step then
        // gives the animations time to end and the release to happen.
        standOn(player, col, row);
        step(1);
        standOn(player, 12, 9);
        step(1);
        step(framesFor(0.9f));
    }
    /// The monsters released so far (on the layer), taken off the map.
    std::vector<fl::Vec2> collectReleased() {
        std::vector<fl::Vec2> cells;
        // Monsters are gathered first and removed in a second loop, because removeFromParent()
        // changes the child list that the first loop walks through.
        std::vector<Monster*> found;
        for (fl::Node* child : layer->getChildren()) {
            if (auto* m = dynamic_cast<Monster*>(child)) found.push_back(m);
        }
        for (Monster* m : found) {
            cells.emplace_back(static_cast<float>(m->getCol()), static_cast<float>(m->getRow()));
            EXPECT_EQ(m->getMapCell()->getCellType(), Monster::kTypeMonster);
            released.push_back(m->getMapCell()->getCellName());
            // Leaving the monster on the map's list would count it against the spawn bound in
            // later walks, so repeated walks would dry up.
            MapUtil::removeFromList(mapUtil->getMonsters(), m);
            m->removeFromParent();
        }
        return cells;
    }
    HitCountingPlayer* player = nullptr;
    std::vector<std::string> released;
};

TEST_F(DiDongTest, OnlyASideNeighbourWalkingAwayStirsTheHole) {
    // The cases cover the four side cells, three diagonals and one cell two steps away; only the
    // side cells should start an action.
    struct Case {
        int dx, dy;
        bool stirs;
    } cases[] = {{1, 0, true},  {-1, 0, true},  {0, 1, true},   {0, -1, true},
                 {1, 1, false}, {-1, 1, false}, {1, -1, false}, {2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        DiDong* hole = build<DiDong>("o-地洞", 5, 5);
        player = addPlayer(12, 9);
        step(1);
        standOn(player, static_cast<float>(5 + c.dx), static_cast<float>(5 + c.dy));
        step(1);
        // Arriving beside the hole starts nothing. The action is expected one frame after the
        // player has gone, which is why the count is read on both sides of the move.
        EXPECT_EQ(hole->getNumberOfRunningActions(), 0u);
        standOn(player, 12, 9);
        step(1);
        EXPECT_EQ(hole->getNumberOfRunningActions(), c.stirs ? 1u : 0u);
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
    }
}

TEST_F(DiDongTest, AHoleReleasesAMushroomOnTheLeftCellAboutOneTimeInTen) {
    // A fixed seed makes the 300 walks repeatable, so the range checked below cannot fail now and
    // then by chance.
    srand48(42);
    build<DiDong>("o-地洞", 5, 5);
    player = addPlayer(12, 9);
    constexpr int kWalks = 300;
    int count = 0;
    for (int i = 0; i < kWalks; ++i) {
        walkAwayFrom(6, 5);
        for (const fl::Vec2& at : collectReleased()) {
            // The mushroom appears on the cell the player has just left, here (6, 5), and not on
            // the hole's own cell (5, 5).
            EXPECT_EQ(at, fl::Vec2(6, 5));
            ++count;
        }
    }
    // Binomial(300, 0.1): mean 30, standard deviation 5.2; this allows 3.5 of them.
    EXPECT_GE(count, 12);
    EXPECT_LE(count, 48);
    for (const std::string& name : released) EXPECT_EQ(name, DiDong::kMonsterCell);
}

TEST_F(DiDongTest, NothingComesOutWhileTheLiveMonstersAreAtTheBound) {
    // Two monsters placed: the bound is six.
    std::vector<fl::RefPtr<Monster>> live;
    for (int i = 0; i < 2; ++i) {
        // These monsters are never added to the layer, so the vector's references keep them alive
        // and collectReleased() does not find them. They count only through the map's monster
        // list.
        live.emplace_back(Monster::create(cell("蘑菇怪")));
        MapUtil::addToList(mapUtil->getMonsters(), live.back().get());
    }
    srand48(7);
    DiDong* hole = build<DiDong>("o-地洞", 5, 5);
    player = addPlayer(12, 9);
    // The hole gets its first frame while just two monsters are listed, and the bound is read
    // after it. The four added later bring the list to 2 + 4 = 6, so the walks below release
    // nothing only if the bound stays at 6 instead of growing with the list.
    step(1);
    EXPECT_EQ(hole->getSpawnBound(), 6);
    for (int i = 0; i < 4; ++i) {
        live.emplace_back(Monster::create(cell("蘑菇怪")));
        MapUtil::addToList(mapUtil->getMonsters(), live.back().get());
    }
    for (int i = 0; i < 100; ++i) walkAwayFrom(4, 5);
    EXPECT_TRUE(collectReleased().empty());
    // With five monsters left there is room for one. Collecting after each walk takes a released
    // monster off the list again, so the room stays open for all 100 walks. At one release in ten,
    // the chance of seeing none is 0.9 to the power 100, about 0.00003.
    MapUtil::removeFromList(mapUtil->getMonsters(), live.back().get());
    size_t count = 0;
    for (int i = 0; i < 100; ++i) {
        walkAwayFrom(4, 5);
        count += collectReleased().size();
    }
    EXPECT_GT(count, 0u);
}

TEST_F(DiDongTest, NothingComesOutOnceTheGameIsOver) {
    srand48(3);
    build<DiDong>("o-地洞", 5, 5);
    build<MonsterHome>("o-冰窟", 9, 5);
    player = addPlayer(12, 9);
    gm->setIsGameOver(true);
    for (int i = 0; i < 100; ++i) {
        // Cell (5, 4) is a side neighbour of the hole and (9, 4) of the den, so each spawner has
        // 100 departures that could stir it.
        walkAwayFrom(5, 4);
        walkAwayFrom(9, 4);
    }
    EXPECT_TRUE(collectReleased().empty());
}

TEST_F(DiDongTest, ADenReleasesBelowThenAboveOntoFreeCellsOfTheMapOnly) {
    struct Case {
        int row;
        std::vector<int> blocked;
        std::vector<int> rows;  // rows released into, in order
    } cases[] = {
        {5, {}, {6, 4}},
        {5, {6}, {4}},
        {5, {4}, {6}},
        {5, {4, 6}, {}},
        // Next to the border rows it still releases into them; on the ring, never off the map.
        {1, {}, {2, 0}},
        {0, {}, {1}},
        {10, {}, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        for (int r : c.blocked) build<CommonTile>("o-石块", 5, r);
        MonsterHome* den = build<MonsterHome>("o-冰窟", 5, c.row);
        player = addPlayer(12, 9);
        // The player leaves from the cell left of the den, which keeps column 5, where the den
        // releases, free of the player.
        walkAwayFrom(4, static_cast<float>(c.row));
        std::vector<fl::Vec2> expected;
        for (int r : c.rows) expected.emplace_back(5, static_cast<float>(r));
        std::vector<fl::Vec2> cells = collectReleased();
        // The layer draws by row; the den released the lower cell first.
        std::sort(cells.begin(), cells.end(), [](const fl::Vec2& a, const fl::Vec2& b) { return a.y > b.y; });
        // Both lists run from the larger row to the smaller, so with the den on row 5 and nothing
        // blocked, (5, 6) is compared before (5, 4).
        EXPECT_EQ(cells, expected);
        for (const std::string& name : released) EXPECT_EQ(name, MonsterHome::kMonsterCell);
        released.clear();
        EXPECT_EQ(den->getNumberOfRunningActions(), 0u);
        // The blocking tiles go together with the den, so a cell blocked in one case is free in
        // the next: row 6 is blocked in the second case and receives a monster in the third.
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
    }
}

TEST_F(DiDongTest, ADenWithADiagonalPlayerReleasesNothing) {
    build<MonsterHome>("o-冰窟", 5, 5);
    player = addPlayer(12, 9);
    // Both cells touch the den at (5, 5) only by a corner, on opposite sides.
    walkAwayFrom(4, 4);
    walkAwayFrom(6, 6);
    EXPECT_TRUE(collectReleased().empty());
}

class DiDongBareCatalogueTest : public DiDongTest {
protected:
    const char* catalogueFolder() const override { return "objects-bare"; }
};

TEST_F(DiDongBareCatalogueTest, AMissingOrArgumentlessMonsterCellIsLoggedOnceAndTheSpawnerIdles) {
    srand48(42);
    DiDong* hole = build<DiDong>("o-地洞", 5, 5);
    MonsterHome* den = build<MonsterHome>("o-冰窟", 9, 5);
    player = addPlayer(12, 9);
    for (int i = 0; i < 100; ++i) {
        // Cell (6, 5) is beside the hole and (10, 5) beside the den, and neither is next to the
        // other spawner, so each walk stirs one of them.
        walkAwayFrom(6, 5);
        walkAwayFrom(10, 5);
    }
    EXPECT_TRUE(collectReleased().empty());
    EXPECT_TRUE(hole->getIsIdle());
    EXPECT_TRUE(den->getIsIdle());
    int holeLines = 0, denLines = 0;
    for (const std::string& line : _log) {
        // Adding the comparison result counts the log lines that name the cell. One line after 100
        // walks shows that the failure is not reported again on each departure.
        holeLines += line.find("蘑菇怪") != std::string::npos;
        denLines += line.find("飞鱼(怪)") != std::string::npos;
    }
    EXPECT_EQ(holeLines, 1);
    EXPECT_EQ(denLines, 1);
}

}  // namespace
}  // namespace gametest

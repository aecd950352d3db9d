// The map builder's type table for the doors, boxes, conveyors, traps, spawners and
// launchers: the class each type makes and the list it joins; and the per-cell index
// of the obstacle list, which must answer as a walk over the list does.

#include <functional>

#include "ObjectsFixture.h"
#include "game/objects/CommonTile.h"
#include "game/objects/DiCi.h"
#include "game/objects/DiDong.h"
#include "game/objects/FireWall.h"
#include "game/objects/GuiHuo.h"
#include "game/objects/LvDai.h"
#include "game/objects/ManEater.h"
#include "game/objects/MonsterHome.h"
#include "game/objects/ShuShou.h"
#include "game/objects/SnowBallMan.h"
#include "game/objects/SnowBallOrWorm.h"
#include "game/objects/TransferDoor.h"
#include "game/objects/WoodBox.h"

namespace gametest {
namespace {

// Both tests run on the fixture's fresh 15 x 11 map builder. The first asks the builder for one
// object per catalogue name and checks its class, type number and list membership. The second
// changes the obstacle list step by step and, after each change, compares the per-cell lookup with
// a scan of the same list.
class ObjectTypeTableTest : public ObjectsTest {};

// Instantiated per class to give the table a plain predicate; being a dynamic_cast, it also
// accepts classes derived from T.
template <class T>
bool is(MapObject* o) {
    return dynamic_cast<T*>(o) != nullptr;
}

TEST_F(ObjectTypeTableTest, EachTypeMakesItsClassAndJoinsItsList) {
    enum class List { None, Obstacles, Conveyors };
    struct Case {
        const char* name;
        int type;
        std::function<bool(MapObject*)> isClass;
        List list;
    } cases[] = {
        {"o-鬼火", 4, is<GuiHuo>, List::None},
        {"o-食人花-右", 7, is<ManEater>, List::Obstacles},
        {"o-传送带", 8, is<LvDai>, List::Conveyors},
        {"o-木箱", 9, is<WoodBox>, List::Obstacles},
        {"o-冰窟", 11, is<MonsterHome>, List::Obstacles},
        {"o-喷火口-右", 15, is<SnowBallMan>, List::Obstacles},
        {"o-火墙", 16, is<FireWall>, List::None},
        {"o-出口", 36, is<TransferDoor>, List::None},
        {"o-鬼手", 38, is<ShuShou>, List::None},
        {"o-地刺", 40, is<DiCi>, List::None},
        {"o-雪球-右", 42, is<SnowBallOrWorm>, List::None},
        {"o-地洞", 44, is<DiDong>, List::Obstacles},
        {"o-豌豆射手-上", 55, is<SnowBallMan>, List::Obstacles},
        {"bc-雪球人-左", 59, is<SnowBallMan>, List::Obstacles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds a reference for the whole iteration, since a List::None object joins neither list
        // checked below.
        fl::RefPtr<MapObject> object(mapUtil->getMapObject(c.name));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getType(), c.type);
        EXPECT_TRUE(c.isClass(object.get()));
        // Both lists are checked for every row, so the conveyor (type 8) must be in the conveyors
        // and also absent from the obstacles.
        EXPECT_EQ(MapUtil::listContains(mapUtil->getObstacles(), object.get()), c.list == List::Obstacles);
        EXPECT_EQ(MapUtil::listContains(mapUtil->getConveyors(), object.get()), c.list == List::Conveyors);
        mapUtil->getObstacles().clear();
        mapUtil->getConveyors().clear();
    }
}

TEST_F(ObjectTypeTableTest, TheObstacleIndexAnswersAsTheListDoesThroughEveryChange) {
    // A fixed seed repeats the same cells and removals on each run.
    srand48(99);
    std::vector<fl::RefPtr<MapObject>> made;
    // `made` keeps every obstacle referenced after it leaves the list, because the removal loop
    // may draw the same one twice.
    auto addObstacle = [&](int col, int row) {
        MapObject* o = MapObject::create(cell("o-石块"));
        o->setCol(col);
        o->setRow(row);
        made.emplace_back(o);
        MapUtil::addToList(mapUtil->getObstacles(), o);
    };
    // Pointers are compared, so where obstacles share a cell both lookups must pick the same one.
    // A failed ASSERT leaves only this lambda; the test goes on.
    auto agree = [&](const char* when) {
        SCOPED_TRACE(when);
        // Obstacles span columns -1 to 15 and rows -1 to 11; the scan goes one cell further on
        // each side.
        for (int r = -2; r < kRows + 2; ++r) {
            for (int c = -2; c < kCols + 2; ++c) {
                const fl::Vec2 at(static_cast<float>(c), static_cast<float>(r));
                ASSERT_EQ(mapUtil->getObstacleAt(at),
                          mapUtil->getMapObjectFromMapObjectVector(mapUtil->getObstacles(), at))
                    << c << "," << r;
            }
        }
        // Between cells only the list can answer, and it does.
        EXPECT_EQ(mapUtil->getObstacleAt(fl::Vec2(3.5f, 2)), nullptr);
    };
    // Cells shared by several obstacles, and a few off the map.
    for (int i = 0; i < 120; ++i)
        addObstacle(static_cast<int>(lrand48() % (kCols + 2)) - 1,
                    static_cast<int>(lrand48() % (kRows + 2)) - 1);
    agree("filled");
    for (int i = 0; i < 40; ++i)
        MapUtil::removeFromList(mapUtil->getObstacles(), made[lrand48() % made.size()].get());
    agree("after removals");
    // At most 40 of 120 were removed, so the list still has a front.
    MapObject* moved = mapUtil->getObstacles().front().get();
    moved->setCol(7);
    moved->setRow(7);
    // Changing col and row leaves the list itself untouched, so the builder has to be told.
    mapUtil->obstacleMoved();
    agree("after a move");
    mapUtil->setMapSize(fl::Size(9, 7));
    agree("on a smaller map");
    mapUtil->dispose();
    mapUtil = MapUtil::getInstance();
    mapUtil->setMapSize(fl::Size(kCols, kRows));
    agree("after a dispose");
    // agree() would also pass if both lookups found the same leftover obstacle; this requires an
    // empty cell.
    EXPECT_EQ(mapUtil->getObstacleAt(fl::Vec2(1, 1)), nullptr);
}

}  // namespace
}  // namespace gametest

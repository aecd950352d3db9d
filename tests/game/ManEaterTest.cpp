// Man-eating plants: the bite box of argument 0, one bite test per cycle, the idle of argument 1.

#include "ObjectsFixture.h"
#include "game/objects/ManEater.h"

namespace gametest {
namespace {

class ManEaterTest : public ObjectsTest {};

TEST_F(ManEaterTest, ThePlantBitesTheBoxItsFirstArgumentNamesOncePerCycle) {
    // Plants on (4, 4), two cells wide: facing right (anchor 0) they cover columns 4 and 5,
    // facing left (anchor 1) columns 3 and 4.
    struct Case {
        const char* name;
        int playerCol;
        bool bites;
    } cases[] = {{"o-食人花-右", 5, true},  {"o-食人花-右", 4, false}, {"o-食人花-左", 3, true},
                 {"o-食人花-左", 4, false}, {"o-食人花-整", 4, true},  {"o-食人花-整", 5, true},
                 {"o-食人花-整", 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.playerCol));
        build<ManEater>(c.name, 4, 4);
        HitCountingPlayer* p = addPlayer(c.playerCol, 4);
        step(framesFor(3) - 1);
        EXPECT_TRUE(p->hits.empty());
        step(2);
        EXPECT_EQ(p->hits.size(), c.bites ? 1u : 0u);
        // Bite and closing take 0.8 s, then 3 s of idling: the next bite.
        step(framesFor(0.8f + 3) - 3);
        EXPECT_EQ(p->hits.size(), c.bites ? 1u : 0u);
        step(4);
        EXPECT_EQ(p->hits.size(), c.bites ? 2u : 0u);
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
    }
}

TEST_F(ManEaterTest, APlantBitesNobodyOnceTheGameIsOver) {
    build<ManEater>("o-食人花-右", 4, 4);
    HitCountingPlayer* p = addPlayer(5, 4);
    gm->setIsGameOver(true);
    step(framesFor(8));
    EXPECT_TRUE(p->hits.empty());
}

}  // namespace
}  // namespace gametest

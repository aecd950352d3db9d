// Grabbing hands: the wait of argument 2, the feet box, the 4 s rest.

#include "ObjectsFixture.h"
#include "game/objects/ShuShou.h"

namespace gametest {
namespace {

class ShuShouTest : public ObjectsTest {};

TEST_F(ShuShouTest, AHandGrabsAfterItsWaitAndHurtsOnlyThePlayersFeet) {
    // The hand's cell spans y from its foot to 80 above; the player's box is 60 high from 10
    // above its feet, its feet the bottom 20 of that box. At -40 the body overlaps the cell and
    // the feet do not.
    struct Case {
        float dy;
        bool hurts;
    } cases[] = {{0, true}, {69, true}, {70, false}, {-29, true}, {-30, false}, {-40, false}, {-69, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        ShuShou* hand = build<ShuShou>("o-鬼手", 4, 4);
        HitCountingPlayer* p = addPlayer(4, 4);
        p->setPosition(hand->getPosition() + fl::Vec2(0, c.dy));
        step(framesFor(2) - 1);
        EXPECT_TRUE(p->hits.empty());
        step(framesFor(0.4f) + 1);
        EXPECT_EQ(!p->hits.empty(), c.hurts);
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
    }
}

TEST_F(ShuShouTest, AHandRestsFourSecondsBetweenGrabs) {
    build<ShuShou>("o-鬼手", 4, 4);
    HitCountingPlayer* p = addPlayer(4, 4);
    step(framesFor(2.0f + 0.4f) + 1);  // wait, grab
    const size_t first = p->hits.size();
    ASSERT_GT(first, 0u);
    step(framesFor(0.4f + 4.0f) - 2);  // down, rest
    EXPECT_EQ(p->hits.size(), first);
    step(4);
    EXPECT_GT(p->hits.size(), first);
}

}  // namespace
}  // namespace gametest

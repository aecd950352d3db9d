// Spikes: they hurt only while up, after their random pause, and not once the game is over.

#include "ObjectsFixture.h"
#include "game/objects/DiCi.h"

namespace gametest {
namespace {

class DiCiTest : public ObjectsTest {};

TEST_F(DiCiTest, SpikesHurtOnEveryFrameTheyAreUpAndOnlyThen) {
    for (long seed : {1L, 2L, 3L, 11L}) {
        SCOPED_TRACE(seed);
        // Drawing once and then seeding again tells the test what the spikes' first draw will
        // return, so the length of the pause is known. An extra lrand48() call between the second
        // seeding and that draw would break the prediction.
        srand48(seed);
        const int pause = static_cast<int>(lrand48() % 3 + 1);
        srand48(seed);
        DiCi* spikes = build<DiCi>("o-地刺", 4, 4);
        EXPECT_EQ(spikes->getLocalZOrder(), (4 - 10) * 10);
        HitCountingPlayer* p = addPlayer(4, 4);
        step(framesFor(static_cast<float>(pause)) - 1);
        EXPECT_TRUE(p->hits.empty());
        // Up for the 0.4 s of the rising animation.
        step(framesFor(0.4f) + 2);
        // At 60 frames a second 0.4 s is 24 frames with a hit on each, and the band allows two
        // either way.
        EXPECT_GE(p->hits.size(), 22u);
        EXPECT_LE(p->hits.size(), 26u);
        EXPECT_EQ(p->hits.front(), 33);
        const size_t up = p->hits.size();
        step(framesFor(0.4f));
        EXPECT_EQ(p->hits.size(), up);
        layer->removeAllChildren();
        gm->setPlayer(nullptr);
    }
}

TEST_F(DiCiTest, SpikesMissAPlayerBesideThemAndEveryoneOnceTheGameIsOver) {
    srand48(5);
    build<DiCi>("o-地刺", 4, 4);
    HitCountingPlayer* beside = addPlayer(5, 4);
    step(framesFor(8));
    EXPECT_TRUE(beside->hits.empty());
    standOn(beside, 4, 4);
    gm->setIsGameOver(true);
    step(framesFor(8));
    EXPECT_TRUE(beside->hits.empty());
    // The same player on the same cell is now hit, which shows that the flag alone kept the
    // earlier list empty.
    gm->setIsGameOver(false);
    step(framesFor(8));
    EXPECT_FALSE(beside->hits.empty());
}

}  // namespace
}  // namespace gametest

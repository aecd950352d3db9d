// Placed snowballs and worms: trips counted in frames, blocked trips, the pause and
// its non-digit text, hits on consecutive frames, trips that end at once without
// ever restarting in the frame they ended, and the worm's emerge, crawl and burrow.

#include "ObjectsFixture.h"
#include "game/objects/CommonTile.h"
#include "game/objects/SnowBallOrWorm.h"

namespace gametest {
namespace {

class SnowBallOrWormTest : public ObjectsTest {};

TEST_F(SnowBallOrWormTest, ATripLastsItsLengthTimesEightyFramesAndStartsAgainAfterThePause) {
    SnowBallOrWorm* ball = build<SnowBallOrWorm>("o-雪球-右", 3, 5);
    const fl::Vec2 start = ball->getPosition();
    EXPECT_EQ(ball->getStartPosition(), start);
    EXPECT_EQ(ball->getDirectionVector(), fl::Vec2(1, 0));
    EXPECT_EQ(ball->getTripLength(), 4);
    EXPECT_EQ(ball->getPause(), 2);
    step(319);
    EXPECT_NEAR(ball->getPositionX(), start.x + 319 * 1.2f, 1e-2);
    EXPECT_EQ(ball->getOpacity(), 255);
    step(1);
    EXPECT_EQ(ball->getTripsEnded(), 1);
    EXPECT_EQ(ball->getPosition(), start);
    EXPECT_EQ(ball->getOpacity(), 0);
    step(framesFor(2) - 1);
    EXPECT_EQ(ball->getOpacity(), 0);
    EXPECT_EQ(ball->getPosition(), start);
    step(3);
    EXPECT_EQ(ball->getOpacity(), 255);
    EXPECT_GT(ball->getPositionX(), start.x);
}

TEST_F(SnowBallOrWormTest, ABlockedSnowballVanishesWhereItMeetsTheObstacleAndReturnsAfterItsPause) {
    build<CommonTile>("o-石块", 5, 5);
    SnowBallOrWorm* ball = build<SnowBallOrWorm>("o-雪球-右", 3, 5);
    const fl::Vec2 start = ball->getPosition();
    // Its box (right edge 319 + 1.2 a frame) first overlaps column 5 (from x 400) on frame 68.
    step(67);
    EXPECT_EQ(ball->getTripsEnded(), 0);
    step(1);
    EXPECT_EQ(ball->getTripsEnded(), 1);
    EXPECT_EQ(ball->getPosition(), start);
    EXPECT_EQ(ball->getOpacity(), 0);
    step(framesFor(2) + 2);
    EXPECT_EQ(ball->getOpacity(), 255);
    EXPECT_GT(ball->getPositionX(), start.x);
    EXPECT_EQ(ball->getTripsEnded(), 1);
}

TEST_F(SnowBallOrWormTest, APlayerInThePathIsHitOnEveryFrameOfContact) {
    SnowBallOrWorm* ball = build<SnowBallOrWorm>("o-雪球-右", 3, 5);
    HitCountingPlayer* p = addPlayer(5, 5);
    // The ball's box reaches the player's (x from 410) on frame 76 and leaves it after frame 190.
    step(75);
    EXPECT_TRUE(p->hits.empty());
    step(1);
    EXPECT_EQ(p->hits.size(), 1u);
    step(10);
    EXPECT_EQ(p->hits.size(), 11u);
    step(200);
    EXPECT_EQ(p->hits.size(), 115u);
    EXPECT_EQ(ball->getTripsEnded(), 0);
}

TEST_F(SnowBallOrWormTest, NoHitCountsOnceTheGameIsOver) {
    build<SnowBallOrWorm>("o-雪球-右", 3, 5);
    HitCountingPlayer* p = addPlayer(5, 5);
    gm->setIsGameOver(true);
    step(320);
    EXPECT_TRUE(p->hits.empty());
}

TEST_F(SnowBallOrWormTest, APauseThatIsNoDigitIsNoPauseYetTheNextTripStartsOnALaterFrame) {
    SnowBallOrWorm* ball = build<SnowBallOrWorm>("o-雪球-停", 3, 5);
    EXPECT_EQ(ball->getPause(), 0);
    const fl::Vec2 start = ball->getPosition();
    step(320);
    EXPECT_EQ(ball->getTripsEnded(), 1);
    EXPECT_EQ(ball->getOpacity(), 0);
    step(3);
    EXPECT_EQ(ball->getOpacity(), 255);
    EXPECT_GT(ball->getPositionX(), start.x);
    EXPECT_EQ(ball->getTripsEnded(), 1);
}

TEST_F(SnowBallOrWormTest, TripsThatEndAtOnceEndAtMostOnceAFrame) {
    // A trip of 0 cells, a start on an obstacle, a trip argument that names no length; the
    // first two with a pause of 0, the last with 1 s.
    struct Case {
        const char* name;
        bool blockedStart;
        int tripsInASecond;
    } cases[] = {{"o-雪球-零", false, 10}, {"o-雪球-停", true, 10}, {"o-雪球-短", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.blockedStart) build<CommonTile>("o-石块", 3, 5);
        SnowBallOrWorm* ball = build<SnowBallOrWorm>(c.name, 3, 5);
        step(1);
        EXPECT_EQ(ball->getTripsEnded(), 1);
        step(59);
        EXPECT_GE(ball->getTripsEnded(), c.tripsInASecond);
        EXPECT_LE(ball->getTripsEnded(), 60);
        EXPECT_EQ(ball->getStartPosition(), ball->getPosition());
        layer->removeAllChildren();
    }
}

TEST_F(SnowBallOrWormTest, ANegativeTripLengthEndsAtOnce) {
    // As a launcher's argument could give it.
    SnowBallOrWorm* ball = SnowBallOrWorm::create(cell("o-雪球-右"));
    ball->setType(SnowBallOrWorm::kType);
    ball->setDirectionCode(3);
    ball->setTripLength(-2);
    ball->setCol(3);
    ball->setRow(5);
    layer->addChild(ball);
    step(1);
    EXPECT_EQ(ball->getTripsEnded(), 1);
    EXPECT_EQ(ball->getPosition(), ball->getStartPosition());
}

TEST_F(SnowBallOrWormTest, ATripArgumentTooShortIsLoggedAndTheSnowballStaysPut) {
    SnowBallOrWorm* ball = build<SnowBallOrWorm>("o-雪球-短", 3, 5);
    EXPECT_TRUE(logged("o-雪球-短"));
    EXPECT_EQ(ball->getDirectionVector(), fl::Vec2(0, 0));
    EXPECT_EQ(ball->getTripLength(), 0);
    EXPECT_EQ(ball->getPause(), 1);
}

TEST_F(SnowBallOrWormTest, AWormEmergesCrawlsAndBurrowsBackToItsStart) {
    SnowBallOrWorm* worm = build<SnowBallOrWorm>("o-虫子-右", 3, 5);
    ASSERT_TRUE(worm->isWorm());
    const fl::Vec2 start = worm->getPosition();
    // Emerging (0.4 s) it stays put.
    step(framesFor(0.4f) - 2);
    EXPECT_FALSE(worm->getMoving());
    EXPECT_EQ(worm->getPosition(), start);
    step(3);
    EXPECT_TRUE(worm->getMoving());
    EXPECT_NE(worm->getActionByTag(SnowBallOrWorm::kCrawlTag), nullptr);
    EXPECT_GT(worm->getPositionX(), start.x);
    // A trip of 2: 160 frames of crawling.
    step(160);
    EXPECT_EQ(worm->getTripsEnded(), 1);
    EXPECT_FALSE(worm->getMoving());
    EXPECT_EQ(worm->getActionByTag(SnowBallOrWorm::kCrawlTag), nullptr);
    // Burrowing (0.4 s), then hidden at its start.
    step(framesFor(0.4f) + 1);
    EXPECT_EQ(worm->getPosition(), start);
    // After its 1 s pause it emerges again and crawls off.
    step(framesFor(1.0f + 0.4f) + 8);
    EXPECT_TRUE(worm->getMoving());
    EXPECT_EQ(worm->getOpacity(), 255);
    EXPECT_GT(worm->getPositionX(), start.x);
}

}  // namespace
}  // namespace gametest

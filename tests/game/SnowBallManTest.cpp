// Launchers: the throwing cycle, where each kind's projectile starts and how it
// flies, projectiles leaving the map after their trip, and a missing projectile cell.

#include "ObjectsFixture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "game/objects/Bullet.h"
#include "game/objects/SnowBallMan.h"

namespace gametest {
namespace {

// Runs launchers frame by frame and checks when a projectile appears, where it starts, how far it
// flies and how it leaves the layer. Timing hangs on kThrowAt, with a few frames of margin on
// either side of the throw. Cases that follow a projectile past its removal hold it in a RefPtr,
// because the layer lets go of it. A derived fixture repeats the setup on a catalogue whose
// projectile cell is incomplete.
class SnowBallManTest : public ObjectsTest {
protected:
    // Idle (0.4 s), 3 s, throw animation (0.4 s), then the throw.
    static constexpr float kThrowAt = 3.8f;
};

TEST_F(SnowBallManTest, EachLauncherThrowsItsProjectileFromItsCellOnce) {
    // Rows count downwards while y grows upwards, so the upward launcher on (6, 5) starts its
    // bullet in row 4 with direction (0, 1).
    struct Case {
        const char* name;
        bool bullet;
        int col, row;  // where the projectile starts, launcher on (6, 5)
        fl::Vec2 direction;
        int trip;
        const char* flight;  // the bullet animation it shows, or null
    } cases[] = {
        {"o-喷火口-右", true, 7, 5, {1, 0}, 4, "penhuokou_zidan.png_1"},
        {"o-豌豆射手-上", true, 6, 4, {0, 1}, 5, "wandoujia_zidan.png_2"},
        {"bc-雪球人-左", false, 5, 5, {-1, 0}, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnowBallMan* launcher = build<SnowBallMan>(c.name, 6, 5);
        ASSERT_TRUE(MapUtil::listContains(mapUtil->getObstacles(), launcher));
        // Brackets the throw: nothing two frames before it is due, a projectile within the next
        // three.
        step(framesFor(kThrowAt) - 2);
        EXPECT_EQ(launcher->getLastProjectile(), nullptr);
        step(3);
        SnowBallOrWorm* shot = launcher->getLastProjectile();
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(dynamic_cast<Bullet*>(shot) != nullptr, c.bullet);
        EXPECT_EQ(shot->getParent(), layer);
        EXPECT_EQ(shot->getCol(), c.col);
        EXPECT_EQ(shot->getRow(), c.row);
        EXPECT_EQ(shot->getDirectionVector(), c.direction);
        EXPECT_EQ(shot->getTripLength(), c.trip);
        EXPECT_TRUE(shot->getSingleTrip());
        EXPECT_EQ(shot->getOpacity(), 255);
        EXPECT_TRUE(shot->isUpdateScheduled());
        if (c.flight) {
            fl::Animation* flight = fl::AnimationCache::getInstance()->getAnimation(c.flight);
            ASSERT_NE(flight, nullptr);
            step(1);
            EXPECT_TRUE(shot->isFrameDisplayed(flight->getFrame(0)));
        }
        layer->removeAllChildren();
    }
}

TEST_F(SnowBallManTest, AThrownProjectileLeavesTheMapAfterItsTrip) {
    SnowBallMan* launcher = build<SnowBallMan>("o-喷火口-右", 6, 5);
    step(framesFor(kThrowAt) + 1);
    fl::RefPtr<SnowBallOrWorm> shot(launcher->getLastProjectile());
    ASSERT_NE(shot, nullptr);
    // The trip is 4 cells at 80 frames a cell, 320 frames in all.
    step(4 * 80);
    EXPECT_EQ(shot->getTripsEnded(), 1);
    step(2);
    EXPECT_EQ(shot->getParent(), nullptr);
    // The launcher goes on throwing.
    step(framesFor(kThrowAt));
    // The RefPtr still holds the first projectile, so a new one cannot have been given the same
    // address and the comparison is sound.
    EXPECT_NE(launcher->getLastProjectile(), shot.get());
    EXPECT_EQ(launcher->getLastProjectile()->getParent(), layer);
}

TEST_F(SnowBallManTest, ASnowballThrownOntoTheLaunchersOwnCellEndsAtOnceAndLeaves) {
    SnowBallMan* launcher = build<SnowBallMan>("bc-雪球人-下", 6, 5);
    step(framesFor(kThrowAt) + 1);
    fl::RefPtr<SnowBallOrWorm> shot(launcher->getLastProjectile());
    ASSERT_NE(shot, nullptr);
    // The start is the launcher's own cell (6, 5), not a neighbouring one as in the table above.
    EXPECT_EQ(shot->getCol(), 6);
    EXPECT_EQ(shot->getRow(), 5);
    step(3);
    EXPECT_EQ(shot->getTripsEnded(), 1);
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(SnowBallManTest, ABulletHurtsThePlayerItFliesThroughUnlessTheGameIsOver) {
    build<SnowBallMan>("o-喷火口-右", 6, 5);
    // The bullet starts in column 7 and flies 4 cells, so a player in column 9 stands in its path.
    HitCountingPlayer* p = addPlayer(9, 5);
    step(framesFor(kThrowAt) + 4 * 80);
    EXPECT_FALSE(p->hits.empty());
    const size_t hits = p->hits.size();
    gm->setIsGameOver(true);
    step(framesFor(kThrowAt) + 4 * 80);
    EXPECT_EQ(p->hits.size(), hits);
}

class SnowBallManBareCatalogueTest : public SnowBallManTest {
protected:
    const char* catalogueFolder() const override { return "objects-bare"; }
};

TEST_F(SnowBallManBareCatalogueTest, AProjectileCellShortOfArgumentsIsLoggedOnceAndNothingIsThrown) {
    SnowBallMan* launcher = build<SnowBallMan>("o-喷火口-右", 6, 5);
    // Three cycles give the launcher time to try again, so a single log line shows that later
    // failures stay silent.
    step(framesFor(3 * kThrowAt) + 2);
    EXPECT_EQ(launcher->getLastProjectile(), nullptr);
    EXPECT_TRUE(launcher->getIsIdle());
    int lines = 0;
    for (const std::string& line : _log)
        lines += line.find(SnowBallMan::kProjectileCell) != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The one child is the launcher itself.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace gametest

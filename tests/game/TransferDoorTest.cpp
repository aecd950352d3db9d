// Exit doors: when they open, the centre-in-door rule, the win and its events,
// and a door that no longer reacts once the game is over.

#include "GameEvents.h"
#include "ObjectsFixture.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "game/objects/TransferDoor.h"

namespace gametest {
namespace {

class TransferDoorTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
        center->addObserver(
            this, [this](fl::Ref*) { ++results; }, GameEvents::kGameResult);
        center->addObserver(
            this, [this](fl::Ref*) { ++disables; }, GameEvents::kDisableBombButton);
    }
    TransferDoor* door(int col = 7, int row = 5) { return build<TransferDoor>("o-出口", col, row); }
    fl::SpriteFrame* openFrame(int index) const {
        return fl::AnimationCache::getInstance()->getAnimation("o-出口_4")->getFrame(index);
    }
    int results = 0;
    int disables = 0;
};

TEST_F(TransferDoorTest, OpensFromTheStartOnlyOnLevelFourOfTheGraveyardAndTheGlacier) {
    struct Case {
        const char* scene;
        int level;
        bool open;
    } cases[] = {{"cl", 4, false}, {"md", 4, true},        {"bc", 4, true},        {"md", 3, false},
                 {"bc", 5, false}, {"md_battle", 4, true}, {"cl_battle", 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.level));
        GameConfig::getInstance()->setSelectSceneName(c.scene);
        GameConfig::getInstance()->setSelectLevel(c.level);
        gm->setBombButtonDisabled(false);
        disables = 0;
        TransferDoor* d = door();
        EXPECT_EQ(d->getIsOpen(), c.open);
        EXPECT_EQ(d->isUpdateScheduled(), c.open);
        EXPECT_EQ(d->getLocalZOrder(), -1);
        // The flag lasts for a bomb button that enters after the door.
        EXPECT_EQ(gm->getBombButtonDisabled(), c.open);
        EXPECT_EQ(disables, c.open ? 1 : 0);
        d->removeFromParent();
    }
}

TEST_F(TransferDoorTest, OpensOnGamePassAndASecondPassNeitherRestartsNorDoublesIt) {
    TransferDoor* d = door();
    step(framesFor(1));
    EXPECT_FALSE(d->getIsOpen());
    EXPECT_FALSE(d->isUpdateScheduled());
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGamePass);
    EXPECT_TRUE(d->getIsOpen());
    EXPECT_TRUE(d->isUpdateScheduled());
    step(15);  // 0.25 s into the open animation: its third frame
    ASSERT_TRUE(d->isFrameDisplayed(openFrame(2)));
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGamePass);
    step(1);
    EXPECT_TRUE(d->isFrameDisplayed(openFrame(2)));
    EXPECT_EQ(d->getNumberOfRunningActions(), 1u);
}

TEST_F(TransferDoorTest, OnlyThePlayersBoxCentreInsideTheDoorWinsTheLevel) {
    // The door's box is 80 x 80 on its foot; the player's node box is 80 x 80 from its feet (its
    // centre 40 above them), its collision box 60 wide: at 60 points beside the door the collision
    // box overlaps the door, the centre does not.
    struct Case {
        float dx, dy;
        bool wins;
    } cases[] = {{0, 0, true},   {35, 0, true},   {-35, 0, true}, {60, 0, false}, {-60, 0, false},
                 {0, -35, true}, {0, -45, false}, {0, 35, true},  {0, 45, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        gm->setIsGameOver(false);
        gm->setGameResult(GameManager::GameResult::Playing);
        TransferDoor* d = door();
        HitCountingPlayer* p = addPlayer(3, 3);
        d->_enableTransfor(nullptr);
        p->setPosition(d->getPosition() + fl::Vec2(c.dx, c.dy));
        step(1);
        EXPECT_EQ(gm->getIsGameOver(), c.wins);
        EXPECT_EQ(gm->getGameResult(),
                  c.wins ? GameManager::GameResult::Won : GameManager::GameResult::Playing);
        d->removeFromParent();
        p->removeFromParent();
        gm->setPlayer(nullptr);
    }
}

TEST_F(TransferDoorTest, TheDoorSwallowsThePlayerThenPostsTheResultOnce) {
    TransferDoor* d = door();
    HitCountingPlayer* p = addPlayer(7, 5);
    p->scheduleUpdateWithPriority(Player::kUpdatePriority);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGamePass);
    step(1);
    EXPECT_TRUE(gm->getIsGameOver());
    EXPECT_EQ(gm->getGameResult(), GameManager::GameResult::Won);
    EXPECT_TRUE(logged("level won"));
    EXPECT_FALSE(d->isUpdateScheduled());
    EXPECT_FALSE(p->isUpdateScheduled());
    EXPECT_EQ(results, 0);
    step(framesFor(0.5f) + 1);
    EXPECT_EQ(results, 1);
    EXPECT_NEAR(p->getScale(), 0, 1e-4);
    EXPECT_NEAR(p->getPositionX(), d->getPositionX(), 1e-3);
    EXPECT_NEAR(p->getPositionY(), d->getPositionY() + 40, 1e-3);
    EXPECT_EQ(effectsPlayed(TransferDoor::kPassEffect), 1);
    step(framesFor(2));
    EXPECT_EQ(results, 1);
}

TEST_F(TransferDoorTest, AnOpenDoorIgnoresThePlayerOnceTheGameIsOver) {
    TransferDoor* d = door();
    addPlayer(7, 5);
    gm->setIsGameOver(true);
    gm->setGameResult(GameManager::GameResult::Lost);
    d->_enableTransfor(nullptr);
    step(framesFor(1));
    EXPECT_EQ(gm->getGameResult(), GameManager::GameResult::Lost);
    EXPECT_EQ(results, 0);
    // A revival ends the game over: the door takes the player again.
    gm->setIsGameOver(false);
    step(1);
    EXPECT_EQ(gm->getGameResult(), GameManager::GameResult::Won);
}

}  // namespace
}  // namespace gametest
